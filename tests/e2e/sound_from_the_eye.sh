#!/bin/bash
# Hears one hands-off flight through SDL's disk driver while the view changes
# between the nose (F3), whose eye rides with the model, and F1's fixed eye:
# the race's launch, at full throttle straight for F1's eye, past it at 68 ft
# and away. Switching views changes nothing in the flight, so the pitch's
# step at a switch is the Doppler shift: up while the model comes, down
# while it goes; a switch there and one back cancel the airspeed's own drift.
# Far from F1's eye the highs have fallen away: the share of the sound above
# 2 kHz is a fraction of the nose's just after, and of F1's near the pass.
# At Escape the stream fades out, with no step at its end.
# Usage: sound_from_the_eye.sh BINARY DATA_DIR SOUND_TRACK
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1") data=$2 sound_track=$3
[ -f "$data/Zephyr.ini" ] || e2e_fail "no data folder at $data"

WINDOW=0.05 # s of sound a line of the track stands for
SILENT=0.003
sound=$E2E_WORK_DIR/sound.raw
track=$E2E_WORK_DIR/track.txt

e2e_start_display
race=$data/race # the race's settings: the launch flies straight at F1's eye
[ -d "$race" ] || e2e_fail "no race folder in $data"

# One flight, heard, with its track written; the flight's own checks (the
# question, the pace, the keys, the exit) fail the test at once.
fly() {
rm -f "$sound"
(cd "$race" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$sound exec "$binary") >"$E2E_STDOUT" 2>"$E2E_STDERR" &
E2E_PROGRAM_PID=$!
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_flying_pace 30 || e2e_fail "no frame rate of ten or more in the title"
e2e_hold_key F3 0.2 || e2e_fail "F3 could not be pressed"

launched=
since_launch() { awk -v now="$EPOCHREALTIME" -v from="$launched" 'BEGIN { printf "%.3f", now - from }'; }
# At TIME s after the launch, presses the view key KEY and notes the moment as NAME.
switch_at() {
    e2e_sleep_until "$(awk -v from="$launched" -v t="$1" 'BEGIN { printf "%.3f", from + t }')"
    e2e_key_down "$2" || e2e_fail "$2 could not be pressed"
    printf -v "$3" '%s' "$(since_launch)"
    sleep 0.15
    e2e_key_up "$2"
}

# The schedule runs from the moment the motor is heard in the file, which the
# driver writes as it plays: on a loaded machine the key's way to the
# program's frame may take longer than the schedule's steps.
e2e_key_down l || e2e_fail "L could not be pressed"
deadline=$(e2e_deadline 10)
until tail -c 4800 "$sound" 2>/dev/null | od -An -v -f | awk -v silent="$SILENT" '
        { for (i = 1; i <= NF; i++) { sum += $i * $i; n++ } } END { exit !(n && sqrt(sum / n) > silent) }'; do
    e2e_before "$deadline" || e2e_fail "no motor heard within 10 s of L"
    sleep 0.02
done
launched=$EPOCHREALTIME
e2e_key_up l
# F1 and the nose by turns, 0.4 s each, through the coming, the pass and the
# going; then F1 far off and the nose to end.
for ((turn = 0; turn < 18; turn++)); do
    if ((turn % 2 == 0)); then switch_at "$(awk -v n="$turn" 'BEGIN { print 0.4 * n }')" F1 unused
    else switch_at "$(awk -v n="$turn" 'BEGIN { print 0.4 * n }')" F3 unused; fi
done
switch_at 8.0 F1 far     # some 190 ft off
switch_at 8.8 F3 nose
e2e_sleep_until "$(awk -v from="$launched" 'BEGIN { printf "%.3f", from + 9.6 }')"
e2e_quit_by_escape
ended=$(since_launch)

"$sound_track" "$sound" "$WINDOW" >"$track" || e2e_fail "the sound file could not be read"
}
at() { awk -v s="$start" -v p="$pace" -v t="$1" -v d="${2:-0}" 'BEGIN { printf "%.3f", s + p * t + d }'; }

# Each line of the track is heard from F1 or from the nose, which the share
# above 2 kHz tells apart: about 0.3 on the nose, 0.15 or less from F1 beyond
# 60 ft. A line next to one of the other kind may hold the switch: left out.
# For each F1 line between FROM and TO s after the launch, its pitch over the
# nose's at that moment, drawn between the nearest nose lines on either side
# (within 0.7 s); the median of those factors and their number.
BRIGHT_MIDDLE=0.2
doppler_factor() {
    awk -v a="$(at "$1")" -v b="$(at "$2")" -v middle="$BRIGHT_MIDDLE" -v silent="$SILENT" '
        $2 > silent { n++; t[n] = $1; p[n] = $4; nose[n] = $5 > middle }
        END {
            for (i = 2; i < n; i++) clean[i] = nose[i - 1] == nose[i] && nose[i + 1] == nose[i]
            for (i = 2; i < n; i++) {
                if (!clean[i] || nose[i] || t[i] < a || t[i] > b) continue
                for (j = i - 1; j > 1 && !(clean[j] && nose[j]); j--) ;
                for (k = i + 1; k < n && !(clean[k] && nose[k]); k++) ;
                if (!(clean[j] && nose[j] && clean[k] && nose[k]) || t[k] - t[j] > 1.4) continue
                own = p[j] + (p[k] - p[j]) * (t[i] - t[j]) / (t[k] - t[j])
                f[++m] = p[i] / own
            }
            if (!m) exit
            for (x = 1; x <= m; x++) for (y = x + 1; y <= m; y++) if (f[y] < f[x]) { s = f[x]; f[x] = f[y]; f[y] = s }
            printf "%.4f %d\n", f[int((m + 1) / 2)], m
        }' "$track"
}
within() { awk -v v="$1" -v low="$2" -v high="$3" 'BEGIN { exit !(v > low && v < high) }'; }
# From the launch to 1.8 s the model comes at 27 to 33 ft/s: c / (c - v) with
# c = 1125 ft/s is 2.5 to 3 % up. From 4 s on it goes at 20 to 28 ft/s, nearly
# straight away: 1.7 to 2.4 % down, less where a loaded machine's coarse
# frames flew it otherwise.
# The shift and the dulling in the last flight's track: $problem empty when
# they are as the laws say, else what is wrong.
measure() {
problem=
start=$(awk -v silent="$SILENT" '$2 > silent { print $1; exit }' "$track")
[ -n "$start" ] || { problem="the whole file is silent"; return; }
# The file's clock is stretched against the wall clock by the driver's pace,
# as in sound.sh: the launch and the end mark both ends.
pace=$(awk -v s="$start" -v e="$ended" -v w="$WINDOW" '{ last = $1 } END { printf "%.4f", (last + w - s) / e }' "$track")
read -r up up_lines < <(doppler_factor 0.2 1.8)
read -r down down_lines < <(doppler_factor 4 7)
[ -n "$up" ] && [ -n "$down" ] || { problem="no F1 lines between nose lines (start $start s, pace $pace)"; return; }
within "$up" 1.01 1.045 || { problem="coming: F1's pitch over the nose's $up (median of $up_lines lines), not up by 1 to 4.5 %"; return; }
within "$down" 0.96 0.995 || { problem="going: F1's pitch over the nose's $down (median of $down_lines lines), not down by 0.5 to 4 %"; return; }

# The median of column COLUMN over the lines from FROM to TO s after the
# launch, in file time.
median() {
    awk -v c="$1" -v a="$(at "$2")" -v b="$(at "$3")" -v w="$WINDOW" -v silent="$SILENT" \
        '$1 >= a && $1 + w <= b && $2 > silent { print $c }' "$track" |
        sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'
}
# The median share above 2 kHz of the lines from FROM to TO s after the
# launch heard from KIND ("F1" or "nose").
brightness() {
    awk -v a="$(at "$1")" -v b="$(at "$2")" -v kind="$3" -v middle="$BRIGHT_MIDDLE" -v silent="$SILENT" '
        $1 >= a && $1 <= b && $2 > silent && ((kind == "F1") == ($5 < middle)) { print $5 }' "$track" |
        sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'
}
bright_near=$(brightness 2 3.5 F1)   # near the pass, 68 to 80 ft off
bright_far=$(brightness 8 9 F1)      # some 190 ft off
bright_nose=$(brightness 8.6 9.6 nose)
for value in bright_near bright_far bright_nose; do
    [ -n "${!value}" ] || { problem="no sound heard for $value"; return; }
done
dulled=$(ratio "$bright_far" "$bright_nose") fallen=$(ratio "$bright_far" "$bright_near")
within "$dulled" 0 0.3 || { problem="190 ft from F1's eye $bright_far of the power above 2 kHz, on the nose $bright_nose"; return; }
within "$fallen" 0 0.6 || problem="190 ft from F1's eye $bright_far of the power above 2 kHz, near it $bright_near"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a / b }'; }

# The key's way to the frame and the frames' pace set where the model is at
# each switch; on a loaded machine one flight can be flown too coarsely for
# the schedule, so up to three are heard before the laws are called broken.
FLIGHTS=3
for ((flight = 1; flight <= FLIGHTS; flight++)); do
    fly
    measure
    [ -z "$problem" ] && break
    echo "flight $flight of $FLIGHTS: $problem" >&2
    [ "$flight" -lt "$FLIGHTS" ] || e2e_fail "$problem"
done

# The end of the file: the stream faded, then silence, and no sample steps
# further than the motor moves by itself.
tail_steps=$(od -An -v -f -w4 "$sound" | awk -v rate=48000 '
    { s[NR] = $1 }
    END {
        n = NR; quiet = 0.04 * rate; fade = 0.1 * rate
        for (i = n - quiet + 1; i <= n; i++) if (s[i] != 0) loud = 1
        for (i = n - fade - rate; i < n - fade; i++) { d = s[i] - s[i - 1]; if (d < 0) d = -d; if (d > before) before = d }
        for (i = n - fade; i <= n; i++) { d = s[i] - s[i - 1]; if (d < 0) d = -d; if (d > after) after = d }
        printf "%d %.5f %.5f\n", loud, before, after
    }')
read -r loud_end before_steps end_steps <<<"$tail_steps"
[ "$loud_end" = 0 ] || e2e_fail "sound in the file's last 40 ms"
awk -v a="$end_steps" -v b="$before_steps" 'BEGIN { exit !(a <= 1.2 * b && b > 0) }' ||
    e2e_fail "a step of $end_steps at the end, the motor's own steps at most $before_steps"

echo "PASS: coming, F1's pitch over the nose's $up ($up_lines lines); going, $down ($down_lines lines);" \
     "above 2 kHz: $bright_near near F1's eye, $bright_far 190 ft off, $bright_nose on the nose;" \
     "faded at Escape (steps $end_steps against $before_steps); the file's pace $pace"
