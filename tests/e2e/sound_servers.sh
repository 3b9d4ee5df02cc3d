#!/bin/bash
# The sound through a desktop's sound server, a private PipeWire with its
# session manager and its PulseAudio service, for each of SDL's two drivers
# for them: the stream is named "Zephyr" in the server's list (what a mixer
# shows), and when the server goes away mid-flight the program says so in its
# one line and flies on, silent, to an orderly exit.
# Usage: sound_servers.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1") data=$2
[ -f "$data/Zephyr.ini" ] || e2e_fail "no data folder at $data"
for tool in pipewire wireplumber pipewire-pulse pw-cli dbus-daemon; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is not installed"
done

GONE_LINE='zephyr: the sound device went away; flying on without sound'
runtime=$E2E_WORK_DIR/runtime # the servers' sockets, and nobody else's
mkdir -m 700 "$runtime"
server_pids=()
stop_servers() {
    local pid
    for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${server_pids[@]}"; do wait "$pid" 2>/dev/null; done
    server_pids=()
}
trap 'stop_servers; e2e_cleanup' EXIT

# PipeWire, a session bus for WirePlumber, WirePlumber, the PulseAudio service
# and a sink that plays into nothing; sets pipewire_pid and pulse_pid.
start_servers() {
    local bus deadline
    (export XDG_RUNTIME_DIR=$runtime; exec pipewire) >>"$E2E_WORK_DIR/servers.log" 2>&1 &
    pipewire_pid=$!
    server_pids+=("$pipewire_pid")
    deadline=$(e2e_deadline 10)
    until XDG_RUNTIME_DIR=$runtime pw-cli info 0 >/dev/null 2>&1; do
        e2e_before "$deadline" || e2e_fail "no PipeWire within 10 s"
        sleep 0.1
    done
    read -r bus bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ')
    [ -n "$bus_pid" ] || e2e_fail "no session bus"
    server_pids+=("$bus_pid")
    (export XDG_RUNTIME_DIR=$runtime DBUS_SESSION_BUS_ADDRESS=$bus; exec wireplumber) >>"$E2E_WORK_DIR/servers.log" 2>&1 &
    server_pids+=($!)
    (export XDG_RUNTIME_DIR=$runtime; exec pipewire-pulse) >>"$E2E_WORK_DIR/servers.log" 2>&1 &
    pulse_pid=$!
    server_pids+=("$pulse_pid")
    XDG_RUNTIME_DIR=$runtime pw-cli create-node adapter '{ factory.name=support.null-audio-sink
        node.name=zephyr-test-sink media.class=Audio/Sink object.linger=true audio.position=[MONO] }' \
        >/dev/null || e2e_fail "no sink could be made"
    deadline=$(e2e_deadline 10)
    until [ -S "$runtime/pulse/native" ]; do
        e2e_before "$deadline" || e2e_fail "no PulseAudio service within 10 s"
        sleep 0.1
    done
}

e2e_start_display

# name | SDL's driver | which server goes away
cases=(
    "PipeWire's own driver|pipewire|pipewire"
    "the PulseAudio driver|pulseaudio|pulse"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name driver gone <<<"$entry"
    start_servers
    (cd "$data" && XDG_RUNTIME_DIR=$runtime SDL_AUDIODRIVER=$driver exec "$binary") >"$E2E_STDOUT" 2>"$E2E_STDERR" &
    E2E_PROGRAM_PID=$!
    e2e_answer_box Options Escape 20 || e2e_fail "$name: the full-screen question was not answered No"
    e2e_wait_title '^Current Frames Per Second: [0-9]+$' 30 || e2e_fail "$name: no frame rate in the title"
    e2e_key_down 5 && e2e_key_down l || e2e_fail "$name: L and 5 could not be pressed"
    sleep 0.3
    e2e_key_up l
    e2e_key_up 5

    deadline=$(e2e_deadline 10)
    until XDG_RUNTIME_DIR=$runtime pw-cli ls Node 2>/dev/null | grep -q 'application.name = "Zephyr"'; do
        e2e_before "$deadline" || e2e_fail "$name: no stream of \"Zephyr\" in the server's list: $(XDG_RUNTIME_DIR=$runtime pw-cli ls Node | grep application.name)"
        sleep 0.2
    done

    server=$pipewire_pid
    [ "$gone" = pulse ] && server=$pulse_pid
    kill "$server"
    deadline=$(e2e_deadline 10)
    until grep -qxF "$GONE_LINE" "$E2E_STDERR"; do
        e2e_before "$deadline" || e2e_fail "$name: no line within 10 s of the server going away"
        e2e_program_running || e2e_fail "$name: the program ended with the server"
        sleep 0.2
    done
    # The flight goes on: the title still counts frames a while later.
    sleep 1
    e2e_wait_title '^Current Frames Per Second: [0-9]+$' 10 || e2e_fail "$name: no frame rate after the server went away"
    e2e_quit_by_escape "$name"
    ours=$(grep -c '^zephyr:' "$E2E_STDERR")
    [ "$ours" -eq 1 ] || e2e_fail "$name: $ours lines of ours on standard error, not one"
    stop_servers
    echo "$name: named Zephyr in the server's list; the server went away: \"$GONE_LINE\"; flew on"
done
echo "PASS: both drivers named the stream Zephyr and said once that the server went away"
