#!/bin/bash
# Listens to a free flight through SDL's disk audio driver, which writes what
# would be played to a file: launched at full throttle, then key 3, then key 1
# until the model comes down. The file holds the motor's note falling from key
# 5 to key 3, silence after key 1, the verdict's sound at the verdict's moment
# and, once M is pressed, nothing more. With --no-sound the whole file is
# silent. Where no sound device opens, one line on standard error says why and
# the program flies as ever.
# Usage: sound.sh BINARY DATA_DIR SOUND_TRACK
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1") data=$2 sound_track=$3
[ -f "$data/Zephyr.ini" ] || e2e_fail "no data folder at $data"

VERDICT_AREA=260x19+305+53 # the crash or landing message at (310, 50) or (330, 50)
WINDOW=0.05                # s of sound a line of the track stands for
SILENT=0.003               # RMS below which a stretch is silent; the motor at its far floor is 0.01
LOUD=0.02                  # RMS of an event sound, well above anything left in the air
SLACK=0.25                 # s the file's clock may be off the wall clock: a buffer, the driver's pace
# The event sound's onset against the verdict seen on screen: the file's pace
# is taken as even from the launch to the end, and a loaded sanitizer build's
# stall between them (frames of a tenth of a second) puts its clock off the
# wall's by more than a buffer (0.6 s seen once at load 14). Still within the second that would hear
# the sound of another moment.
EVENT_SLACK=0.8
sound=$E2E_WORK_DIR/sound.raw
track=$E2E_WORK_DIR/track.txt

# Starts the program with ARGUMENTS, its sound going to the file.
start_listening() {
    rm -f "$sound"
    (cd "$data" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$sound exec "$binary" "$@") \
        >"$E2E_STDOUT" 2>"$E2E_STDERR" &
    E2E_PROGRAM_PID=$!
    e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
    e2e_wait_flying_pace 30 || e2e_fail "no frame rate of ten or more in the title"
}

# Seconds since the launch key went down.
launched=
since_launch() { awk -v now="$EPOCHREALTIME" -v from="$launched" 'BEGIN { printf "%.3f", now - from }'; }

# Over the track's lines that start from FROM to TO seconds (file time): the
# largest RMS ("loudest"), the largest sample ("peak"), the median pitch of the
# lines louder than SILENT ("pitch"), the start of the first line louder than
# LOUD ("onset") or of the first line quieter than SILENT ("hush"). Empty when
# no line is in the range.
measure() {
    local what=$1 from=$2 to=$3
    if [ "$what" = pitch ]; then
        awk -v from="$from" -v to="$to" -v silent="$SILENT" '$1 >= from && $1 <= to && $2 > silent { print $4 }' \
            "$track" | sort -n | awk '{ pitch[NR] = $1 } END { if (NR) print pitch[int((NR + 1) / 2)] }'
        return
    fi
    awk -v what="$what" -v from="$from" -v to="$to" -v loud="$LOUD" -v silent="$SILENT" '
        $1 >= from && $1 <= to {
            n++
            if ($2 > loudest) loudest = $2
            if ($3 > peak) peak = $3
            if (onset == "" && $2 > loud) onset = $1
            if (hush == "" && $2 < silent) hush = $1
        }
        END {
            if (!n) exit
            if (what == "loudest") print loudest + 0
            if (what == "peak") print peak + 0
            if (what == "onset") print onset
            if (what == "hush") print hush
        }' "$track"
}
less_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

e2e_start_display

# ---- A flight, heard ----------------------------------------------------------
start_listening
e2e_key_down 5 && e2e_key_down l || e2e_fail "L and 5 could not be pressed"
launched=$EPOCHREALTIME
sleep 0.3
e2e_key_up l
e2e_key_up 5
sleep 1.5
e2e_key_down 3 || e2e_fail "3 could not be pressed"
key3=$(since_launch)
sleep 0.2
e2e_key_up 3
sleep 1.5
e2e_key_down 1 || e2e_fail "1 could not be pressed"
key1=$(since_launch)
sleep 0.2
e2e_key_up 1

# The verdict showed after the last look without it began and before the look
# that saw it ended.
over=$E2E_WORK_DIR/over.ppm
deadline=$(e2e_deadline 20)
looked=$(since_launch) verdict_after= verdict_by=
while [ -z "$verdict_by" ]; do
    e2e_before "$deadline" || e2e_fail "no verdict within 20 s of key 1"
    e2e_program_running || e2e_fail "the program exited before the verdict"
    look=$(since_launch)
    e2e_grab "$over" || e2e_fail "no screenshot"
    if [ "$(e2e_text_pixels "$over" "$VERDICT_AREA")" -gt 0 ]; then
        verdict_after=$looked verdict_by=$(since_launch)
    fi
    looked=$look
done
sleep 1.5 # the crash sound lasts 1.2 s, a touchdown's 0.35 s
e2e_key m || e2e_fail "M could not be pressed"
muted=$(since_launch)
# A new flight at full throttle: heard if M had not switched the sound off.
e2e_key_down r && sleep 0.2 && e2e_key_up r || e2e_fail "R could not be pressed"
e2e_key_down 5 && sleep 1 && e2e_key_up 5 || e2e_fail "5 could not be pressed"
e2e_quit_by_escape
ended=$(since_launch)

"$sound_track" "$sound" "$WINDOW" >"$track" || e2e_fail "the sound file could not be read"
# The file's clock starts when start-up opened the device; the motor's first
# sound marks the launch in it, and its end the program's. On a busy machine
# the disk driver writes a little slower than the wall clock runs, so times
# from the launch are stretched by the file's pace between those two marks.
start=$(awk -v silent="$SILENT" '$2 > silent { print $1; exit }' "$track")
[ -n "$start" ] || e2e_fail "the whole file is silent"
pace=$(awk -v s="$start" -v e="$ended" -v w="$WINDOW" '{ last = $1 } END { printf "%.4f", (last + w - s) / e }' "$track")
at() { awk -v s="$start" -v p="$pace" -v t="$1" -v d="${2:-0}" 'BEGIN { printf "%.3f", s + p * t + d }'; }
wall() { awk -v s="$start" -v p="$pace" -v t="$1" 'BEGIN { printf "%.3f", (t - s) / p }'; }

pitch5=$(measure pitch "$(at 0.4)" "$(at "$key3" -0.1)")
pitch3=$(measure pitch "$(at "$key3" 0.5)" "$(at "$key1" -0.1)")
[ -n "$pitch5" ] && [ -n "$pitch3" ] || e2e_fail "no motor heard at keys 5 and 3 (start $start s)"
less_than "$pitch3" "$(awk -v p="$pitch5" 'BEGIN { print 0.9 * p }')" ||
    e2e_fail "the motor's note did not fall from key 5 ($pitch5 Hz) to key 3 ($pitch3 Hz)"

# Key 1 silences the motor within a fraction of a second, and nothing sounds
# until the event.
hush=$(measure hush "$(at "$key1")" 1e9)
[ -n "$hush" ] || e2e_fail "never silent after key 1"
less_than "$(wall "$hush")" "$(awk -v k="$key1" -v s="$SLACK" 'BEGIN { print k + 0.3 + s }')" ||
    e2e_fail "the motor sounded on until $(wall "$hush") s, key 1 was at $key1 s"
onset=$(measure onset "$hush" 1e9)
[ -n "$onset" ] || e2e_fail "no event sound after key 1"
quiet=$(measure loudest "$hush" "$(awk -v o="$onset" -v w="$WINDOW" 'BEGIN { print o - w }')")
less_than "${quiet:-0}" "$SILENT" || e2e_fail "not silent between key 1 and the event: RMS $quiet"

heard=$(wall "$onset")
awk -v h="$heard" -v a="$verdict_after" -v b="$verdict_by" -v slack="$EVENT_SLACK" 'BEGIN { exit !(h > a - slack && h < b + slack) }' ||
    e2e_fail "the event sound at $heard s, the verdict between $verdict_after and $verdict_by s after the launch"

# From M on, or from the end of the crash sound (1.2 s of the file's own time
# from the verdict) when a slow machine's file had not reached it by M. M
# acts from the frame after its key, and the record reaches the file one
# buffer later: a loaded sanitizer build's frames take a tenth of a second.
quiet_from=$(awk -v m="$(at "$muted" 0.4)" -v v="$(at "$verdict_by" 1.25)" 'BEGIN { print (v > m ? v : m) }')
after_m=$(measure peak "$quiet_from" 1e9)
[ -n "$after_m" ] || e2e_fail "the file ends at M"
[ "$after_m" = 0 ] || e2e_fail "sound after M: peak $after_m"
[ -n "$(measure peak "$(at "$muted" 1)" 1e9)" ] || e2e_fail "the file does not cover the flight after M"
echo "flight: motor $pitch5 Hz at key 5, $pitch3 Hz at key 3; silent from $(wall "$hush") s (key 1 at $key1 s)" \
     "to the event at $heard s, the verdict between $verdict_after and $verdict_by s; silent after M;" \
     "the file's pace $pace"

# ---- --no-sound -----------------------------------------------------------------
start_listening --no-sound
e2e_key_down 5 && e2e_key_down l || e2e_fail "--no-sound: L and 5 could not be pressed"
sleep 1.5
e2e_key_up l
e2e_key_up 5
e2e_quit_by_escape
"$sound_track" "$sound" "$WINDOW" >"$track" || e2e_fail "--no-sound: the sound file could not be read"
[ "$(measure peak 1 1e9)" = 0 ] || e2e_fail "--no-sound: the file is not silent, or shorter than a second"

# ---- No sound device --------------------------------------------------------------
# name | environment of the program
: >"$E2E_WORK_DIR/no-cards.conf" # an ALSA set-up that knows no card, as on a server
cases=(
    "no such driver|SDL_AUDIODRIVER=no-such-driver"
    "ALSA without a card|SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=$E2E_WORK_DIR/no-cards.conf"
    "a device that does not open|SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$E2E_WORK_DIR/no-folder/sound.raw"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name program_env <<<"$entry"
    (cd "$data" && exec env $program_env "$binary") >"$E2E_STDOUT" 2>"$E2E_STDERR" &
    E2E_PROGRAM_PID=$!
    e2e_answer_box Options Escape 20 || e2e_fail "$name: the full-screen question was not answered No"
    e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "$name: no frame rate in the title"
    [ "$E2E_ERROR_BOX_COUNT" -eq 0 ] || e2e_fail "$name: an error box"
    e2e_hold_key l 0.3 || e2e_fail "$name: L could not be pressed"
    e2e_quit_by_escape "$name"
    ours=$(grep -c '^zephyr:' "$E2E_STDERR")
    [ "$ours" -eq 1 ] || e2e_fail "$name: $ours lines of ours on standard error, not one"
    line=$(grep '^zephyr:' "$E2E_STDERR")
    echo "$line" | grep -Eq '^zephyr: flying without sound: .+' || e2e_fail "$name: the line gives no reason: $line"
    echo "$name: $line"
done
echo "PASS: heard the flight, the verdict and M; --no-sound silent; no device, one line"
