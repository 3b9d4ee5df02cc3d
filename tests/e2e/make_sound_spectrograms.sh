#!/bin/bash
# Remakes the sound's spectrograms in doc/ from three flights heard through
# SDL's disk driver: the race's hands-off launch past F1's eye
# (sound-pass.png up to 24 kHz: the highs opening and closing with the
# distance; sound-pass-low.png up to 2 kHz: the Doppler sweep of the
# harmonics), a throttle run on the nose, keys 5 4 3 2 1 and 5, up to 3 kHz
# (sound-throttle.png), and a dive into the ground at full throttle seen from
# F1 (sound-crash.png).
# Needs sox. Usage: make_sound_spectrograms.sh [BUILD_DIR], BUILD_DIR
# configured with cmake (default: build in the project folder).
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$root/build}")
source "$here/harness.sh"
source "$here/checks.sh"
command -v sox >/dev/null || e2e_fail "sox is not installed"
cmake --build "$build" --target zephyr zephyr_data >/dev/null || e2e_fail "the build failed"
binary=$build/zephyr data=$build/data
sound=$E2E_WORK_DIR/sound.raw

# Flies in FOLDER with the keys that STEPS presses, then draws the sound from
# the launch on as PICTURE with TITLE, up to TOP Hz.
fly_and_draw() {
    local folder=$1 steps=$2 picture=$3 title=$4 top=$5
    rm -f "$sound"
    (cd "$folder" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$sound exec "$binary") >"$E2E_STDOUT" 2>"$E2E_STDERR" &
    E2E_PROGRAM_PID=$!
    e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
    e2e_wait_flying_pace 30 || e2e_fail "no frame rate of ten or more in the title"
    "$steps"
    e2e_quit_by_escape
    # The file from half a second before the motor's first sound.
    start=$(od -An -v -f -w4 "$sound" | awk '$1 > 0.003 || $1 < -0.003 { printf "%.2f", NR / 48000 - 0.5; exit }')
    draw "$picture" "$title" "$top" "$start"
}
draw() {
    sox -t raw -r 48000 -e float -b 32 -c 1 "$sound" -n trim "${4:-0}" rate "$((2 * $3))" \
        spectrogram -x 1000 -y 513 -z 90 -t "$2" -c "Zephyr, SDL's disk driver" -o "$root/doc/$1" ||
        e2e_fail "sox could not draw $1"
    echo "doc/$1"
}

pass_steps() {
    e2e_hold_key F1 0.2
    e2e_hold_key l 0.2
    sleep 9
}
throttle_steps() {
    e2e_hold_key F3 0.2
    e2e_key_down 5 && e2e_key_down l && sleep 0.2 && e2e_key_up l && e2e_key_up 5
    local key
    for key in 4 3 2 1 5; do
        sleep 1.5
        e2e_hold_key "$key" 0.2
    done
    sleep 1.5
}
crash_steps() {
    e2e_hold_key F1 0.2
    e2e_key_down 5 && e2e_key_down l && sleep 0.2 && e2e_key_up l && e2e_key_up 5
    sleep 0.8
    e2e_hold_key Up 4 # nose down, into the ground
    sleep 2
}

e2e_start_display
fly_and_draw "$data/race" pass_steps sound-pass.png "A hands-off pass: the race launch past F1's eye at 68 ft" 24000
draw sound-pass-low.png "The same pass up to 2 kHz: the harmonics sweep down as it passes" 2000 "$start"
fly_and_draw "$data" throttle_steps sound-throttle.png "Keys 5 4 3 2 1 5 on the nose, 1.5 s each" 3000
fly_and_draw "$data" crash_steps sound-crash.png "Full throttle into the ground, seen from F1" 24000
