#!/bin/bash
# The launcher in an installed layout, with a stand-in program that reports
# the folder it was started in and the arguments it got: --race picks the
# race folder and is taken out, everything else reaches the program in order,
# the program's exit status is the launcher's, and a moved or linked
# installation still finds its files.
# Usage: launcher_test.sh LAUNCHER LAUNCHER_DIR PROGRAM_DIR SHARE_DIR RACE_DIR
set -uo pipefail
launcher=$1 launcher_dir=$2 program_dir=$3 share_dir=$4 race_dir=$5
work=$(mktemp -d /tmp/zephyr-launcher.XXXXXX)
trap 'rm -rf -- "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# An installed layout under PREFIX with the stand-in program.
make_prefix() {
    local prefix=$1
    mkdir -p "$prefix/$launcher_dir" "$prefix/$program_dir" "$prefix/$share_dir" "$prefix/$race_dir"
    cp "$launcher" "$prefix/$launcher_dir/zephyr"
    chmod +x "$prefix/$launcher_dir/zephyr"
    cat >"$prefix/$program_dir/zephyr" <<'EOF'
#!/bin/sh
pwd -P
for argument do echo "[$argument]"; done
exit "${STAND_IN_STATUS:-0}"
EOF
    chmod +x "$prefix/$program_dir/zephyr"
}

prefix=$work/prefix
make_prefix "$prefix"
share=$(cd "$prefix/$share_dir" && pwd -P)
race=$(cd "$prefix/$race_dir" && pwd -P)

# name | arguments given, comma-separated | folder | arguments the program
# gets (a lone comma: one empty argument)
cases=(
    "no arguments||share|"
    "race alone|--race|race|"
    "race before an option|--race,--joysticks|race|--joysticks"
    "race after an option|--calibrate,--race|race|--calibrate"
    "race given twice|--race,--version,--race|race|--version"
    "version|--version|share|--version"
    "unknown option left to the program|--bogus,-x|share|--bogus,-x"
    "argument with spaces|a b,  c|share|a b,  c"
    "empty argument|,--race|race|,"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name given folder expected <<<"$row"
    IFS=',' read -r -a arguments <<<"$given"
    [ -n "$given" ] || arguments=()
    IFS=',' read -r -a wanted <<<"$expected"
    [ -n "$expected" ] || wanted=()
    case $folder in share) folder=$share ;; race) folder=$race ;; esac
    want=$folder
    for argument in "${wanted[@]}"; do want+=$'\n'"[$argument]"; done
    got=$("$prefix/$launcher_dir/zephyr" "${arguments[@]}" 2>&1)
    status=$?
    [ "$status" -eq 0 ] || fail "$name: exit status $status"
    [ "$got" = "$want" ] || fail "$name: the program got"$'\n'"$got"$'\n'"instead of"$'\n'"$want"
done

# The program's exit status comes back unchanged.
for status in 0 1 2; do
    STAND_IN_STATUS=$status "$prefix/$launcher_dir/zephyr" >/dev/null 2>&1
    got=$?
    [ "$got" -eq "$status" ] || fail "exit status $status came back as $got"
done

# --help shows the launcher's --race, then the program's own help.
help=$("$prefix/$launcher_dir/zephyr" --help)
first=$(echo "$help" | head -n1)
echo "$first" | grep -q -- '--race' || fail "help starts with \"$first\", not the --race line"
tail=$(echo "$help" | tail -n2)
[ "$tail" = "$share"$'\n'"[--help]" ] || fail "help does not end with the program's help: \"$tail\""

# Started through a link elsewhere, and from a moved installation.
mkdir "$work/bin"
ln -s "$prefix/$launcher_dir/zephyr" "$work/bin/zephyr"
got=$(cd / && "$work/bin/zephyr" --race | head -n1)
[ "$got" = "$race" ] || fail "through a link the program started in $got"
mv "$prefix" "$work/moved"
moved=$(cd "$work/moved/$share_dir" && pwd -P)
got=$(cd / && "$work/moved/$launcher_dir/zephyr" | head -n1)
[ "$got" = "$moved" ] || fail "moved, the program started in $got"

# A missing program is reported, with the status a shell gives a missing command.
rm "$work/moved/$program_dir/zephyr"
message=$("$work/moved/$launcher_dir/zephyr" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 127 ] || fail "without the program the exit status is $status"
echo "$message" | grep -q 'incomplete' || fail "without the program the message is \"$message\""

[ "$failures" -eq 0 ] || exit 1
echo "PASS: ${#cases[@]} argument cases, exit statuses, help, a link and a moved installation"
