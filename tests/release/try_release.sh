#!/bin/bash
# Tries the README's two commands on a clean Debian release as a new user
# would: a minimal root made with debootstrap, a user with sudo in it, a fresh
# clone of this repository's HEAD in that user's home. Then
#   1. scripts/fly.sh installs, builds and flies on this machine's X server
#      (Xvfb, the box answered No, Escape ends the flight with status 0);
#   2. scripts/fly.sh again, with no sudo and no network, flies the same way;
#   3. `sudo cmake --install build` puts the program under /usr/local and it
#      shows its version;
#   4. scripts/test.sh runs on two cores (taskset -c 0,1);
#   5. the package it made installs with apt and the installed game flies.
# Each step's time and result go to standard output and RESULTS (default
# ROOT.results). The mounts it makes in the root are undone on exit; the root
# stays, so a second run skips debootstrap. Not run by the test command: it
# needs root, the Debian mirror and about half an hour.
# Usage (as root): tests/release/try_release.sh RELEASE ROOT [RESULTS]
#   e.g. tests/release/try_release.sh trixie /work/trixie-root/root
source "$(dirname "$0")/../e2e/harness.sh"
[ $# -ge 2 ] || e2e_fail "usage: try_release.sh RELEASE ROOT [RESULTS]"
release=$1
root=$(realpath -m "$2")
results=${3:-$root.results}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" -eq 0 ] || e2e_fail "try_release.sh makes a root with debootstrap and chroots into it: run it as root"
# The mirror this machine's own apt uses.
mirror=$(grep -rhoE '(URIs:|^deb) +https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null |
    grep -oE 'https?://[^ ]+' | head -n1)
mirror=${mirror:-http://deb.debian.org/debian}
user=pilot
home=/home/$user
clone=$home/zephyr

mounts=()
try_cleanup() {
    local index
    for ((index = ${#mounts[@]} - 1; index >= 0; index--)); do
        umount -l "${mounts[index]}" 2>/dev/null
    done
    e2e_cleanup
}
trap try_cleanup EXIT

# Binds the host's PATH at the same place in the root.
bind() {
    mkdir -p "$root$1"
    mount --bind "$1" "$root$1" || e2e_fail "cannot bind $1 into $root"
    mounts+=("$root$1")
}

# Runs COMMAND in the root as the user, in the clone, on the host's display;
# with OUTSIDE (such as unshare --net) around the chroot.
as_user() {
    local command=$1
    shift
    "$@" chroot --userspec="$user:$user" "$root" env -i HOME="$home" USER="$user" PATH=/usr/games:/usr/bin:/bin:/usr/sbin:/sbin \
        LANG=C.UTF-8 DISPLAY="$DISPLAY" bash -c "cd $clone && $command"
}

# Records STEP's RESULT and seconds since START.
record() {
    local line
    line=$(printf '%-40s %-6s %5d s' "$1" "$2" $(($(date +%s) - $3)))
    echo "$line" | tee -a "$results"
}

echo "== $release in $root ($(date -u '+%Y-%m-%d %H:%M UTC'), $(git -C "$source_dir" rev-parse --short HEAD))" | tee -a "$results"
start=$(date +%s)
if [ -f "$root/etc/os-release" ]; then
    record "debootstrap --variant=minbase" kept "$start"
else
    debootstrap --variant=minbase "$release" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
        e2e_fail "debootstrap failed: see $root.debootstrap.log"
    record "debootstrap --variant=minbase" ok "$start"
fi

bind /proc
bind /sys
bind /dev
bind /dev/pts
bind /tmp/.X11-unix
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The new user's machine: sudo for them, and a fresh clone.
start=$(date +%s)
chroot "$root" bash -c "command -v sudo >/dev/null || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >/dev/null; }
    id $user >/dev/null 2>&1 || useradd --create-home --shell /bin/bash $user
    echo '$user ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/$user" || e2e_fail "no user with sudo in the root"
rm -rf "$root$clone"
git clone --quiet "$source_dir" "$root$clone" || e2e_fail "cannot clone $source_dir"
chroot "$root" chown -R "$user:$user" "$clone"
record "user with sudo, fresh clone" ok "$start"

e2e_start_display

# Starts COMMAND as the user (with OUTSIDE around the chroot), answers the
# question, waits up to TIMEOUT for the first frames and ends the flight with
# Escape.
fly() {
    local command=$1 timeout=$2
    shift 2
    ( as_user "$command" "$@" ) >"$E2E_STDOUT" 2>"$E2E_STDERR" &
    E2E_PROGRAM_PID=$!
    e2e_answer_box Options Escape "$timeout" || return 1
    e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || return 1
    [ "$E2E_ERROR_BOX_COUNT" -eq 0 ] || { echo "$E2E_ERROR_BOX_COUNT error boxes" >&2; return 1; }
    e2e_key Escape || return 1
    e2e_wait_exit 10
}

start=$(date +%s)
if fly scripts/fly.sh 1800; then record "scripts/fly.sh, first start" ok "$start"; else
    record "scripts/fly.sh, first start" FAILED "$start"; e2e_fail "fly.sh: $(tail -n 20 "$E2E_STDERR")"; fi
warnings=$(grep -ci 'warning' "$E2E_STDERR")
echo "    compiler and build warnings: $warnings" | tee -a "$results"

# No sudo and no network: a second start installs nothing.
start=$(date +%s)
mv "$root/usr/bin/sudo" "$root/usr/bin/sudo.away"
if fly scripts/fly.sh 60 unshare --net; then result=ok; else result=FAILED; fi
mv "$root/usr/bin/sudo.away" "$root/usr/bin/sudo"
record "scripts/fly.sh again, no sudo" "$result" "$start"

start=$(date +%s)
if as_user "sudo cmake --install build >/dev/null && /usr/local/games/zephyr --version" >"$E2E_STDOUT" 2>"$E2E_STDERR" &&
    [ -f "$root/usr/local/share/man/man6/zephyr.6.gz" ]; then
    record "sudo cmake --install build" ok "$start"
else
    record "sudo cmake --install build" FAILED "$start"
    cat "$E2E_STDERR"
fi

e2e_stop_display
start=$(date +%s)
if as_user "taskset -c 0,1 scripts/test.sh" >"$root.test.log" 2>&1; then result=ok; else result=FAILED; fi
record "taskset -c 0,1 scripts/test.sh" "$result" "$start"
[ "$result" = ok ] || tail -n 40 "$root.test.log"

# The package the test command made, installed as a user installs it.
start=$(date +%s)
e2e_start_display
package=$(ls "$root$clone"/zephyr_*_amd64.deb 2>/dev/null | head -n1)
result=FAILED
if [ -n "$package" ] && chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${package#"$root"}" >/dev/null &&
    fly "cd / && zephyr" 30; then
    result=ok
fi
record "apt install ./zephyr_*.deb, flown" "$result" "$start"
echo "    package $(du -k "$package" 2>/dev/null | cut -f1) KiB, Installed-Size $(dpkg-deb --field "$package" Installed-Size 2>/dev/null) KiB" |
    tee -a "$results"
