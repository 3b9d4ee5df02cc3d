#!/bin/bash
# The launcher in an installed layout, with a stand-in program that reports
# the folder it was started in and the arguments it got: --race picks the
# race folder and is taken out, --site NAME a site's folder (and --race its
# race folder), the last site is taken from zephyr.conf, --sites lists them,
# everything else reaches the program in order, the program's exit status is
# the launcher's, and a moved or linked installation still finds its files.
# Usage: launcher_test.sh LAUNCHER LAUNCHER_DIR PROGRAM_DIR SHARE_DIR RACE_DIR
set -uo pipefail
launcher=$1 launcher_dir=$2 program_dir=$3 share_dir=$4 race_dir=$5
work=$(mktemp -d /tmp/zephyr-launcher.XXXXXX)
trap 'rm -rf -- "$work"' EXIT
failures=0
# The pilot's own zephyr.conf, whatever site it remembers, stays out of it.
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/zephyr"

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
[ -z "${STAND_IN_SHOWS_SITE:-}" ] || echo "site ${ZEPHYR_SITE-(none)}"
[ -z "${STAND_IN_SHOWS_SHARE:-}" ] || echo "share ${ZEPHYR_SHARE-(none)}"
exit "${STAND_IN_STATUS:-0}"
EOF
    chmod +x "$prefix/$program_dir/zephyr"
    echo "about the delivered field" >"$prefix/$share_dir/Site.txt"
    for site in slope woods; do
        mkdir -p "$prefix/$share_dir/sites/$site/race"
        : >"$prefix/$share_dir/sites/$site/Terrain.raw"
        printf 'name %s\nabout the %s site\n' "$site" "$site" >"$prefix/$share_dir/sites/$site/Site.txt"
    done
    # A folder without a height map is no site.
    mkdir -p "$prefix/$share_dir/sites/empty"
}

prefix=$work/prefix
make_prefix "$prefix"
share=$(cd "$prefix/$share_dir" && pwd -P)
race=$(cd "$prefix/$race_dir" && pwd -P)
slope=$share/sites/slope
mkdir -p "$work/own/race"
own=$(cd "$work/own" && pwd -P)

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
    "a site|--site,slope|slope|"
    "a site's race|--race,--site,slope,--version|slope/race|--version"
    "the field by name|--site,field,-x|share|-x"
    "a folder of one's own|--site,$work/own|own|"
    "a folder of one's own, its race|--site,$work/own,--race|own/race|"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name given folder expected <<<"$row"
    IFS=',' read -r -a arguments <<<"$given"
    [ -n "$given" ] || arguments=()
    IFS=',' read -r -a wanted <<<"$expected"
    [ -n "$expected" ] || wanted=()
    case $folder in
    share) folder=$share ;;
    race) folder=$race ;;
    slope*) folder=$slope${folder#slope} ;;
    own*) folder=$own${folder#own} ;;
    esac
    want=$folder
    for argument in "${wanted[@]}"; do want+=$'\n'"[$argument]"; done
    got=$("$prefix/$launcher_dir/zephyr" "${arguments[@]}" 2>&1)
    status=$?
    [ "$status" -eq 0 ] || fail "$name: exit status $status"
    [ "$got" = "$want" ] || fail "$name: the program got"$'\n'"$got"$'\n'"instead of"$'\n'"$want"
done

# A site that is not there, or no name after --site: a line and status 2,
# and the program is not started.
for given in "--site nowhere" "--site empty" "--site .." "--site" "--race --site $work"; do
    # shellcheck disable=SC2086 # the words of the case
    message=$("$prefix/$launcher_dir/zephyr" $given 2>&1)
    status=$?
    [ "$status" -eq 2 ] || fail "$given: exit status $status"
    echo "$message" | grep -q "^zephyr: " || fail "$given: the message is \"$message\""
    [ "$(echo "$message" | wc -l)" -eq 1 ] || fail "$given: more than the one line: $message"
done

# --sites lists the field and every site with its line, and starts nothing.
listed=$("$prefix/$launcher_dir/zephyr" --sites)
want=$(printf '%-10s %s\n' field "the delivered field" slope "the slope site" woods "the woods site")
[ "$listed" = "$want" ] || fail "--sites listed"$'\n'"$listed"$'\n'"instead of"$'\n'"$want"

# The program is told the site to remember; with no --site the one
# zephyr.conf remembers is flown, and one that is gone gives way to the field.
conf=$XDG_CONFIG_HOME/zephyr/zephyr.conf
got=$(STAND_IN_SHOWS_SITE=1 "$prefix/$launcher_dir/zephyr" --site slope | tail -n1)
[ "$got" = "site slope" ] || fail "--site slope told the program \"$got\""
got=$(STAND_IN_SHOWS_SITE=1 "$prefix/$launcher_dir/zephyr" --site "$work/own/" | tail -n1)
[ "$got" = "site $own" ] || fail "a folder of one's own told the program \"$got\""
got=$(ZEPHYR_SITE=stale STAND_IN_SHOWS_SITE=1 "$prefix/$launcher_dir/zephyr" | tail -n1)
[ "$got" = "site (none)" ] || fail "without --site the program was told \"$got\""
# The menu finds the sites from the field's folder, whichever site is flown.
got=$(STAND_IN_SHOWS_SHARE=1 "$prefix/$launcher_dir/zephyr" --site slope --race | tail -n1)
[ "$got" = "share $share" ] || fail "the program was told the sites' folder as \"$got\""
printf '# remembered\nsound = on\n  site =  slope  \n' >"$conf"
got=$(STAND_IN_SHOWS_SITE=1 "$prefix/$launcher_dir/zephyr" --race)
[ "$got" = "$slope/race"$'\n'"site (none)" ] || fail "the remembered site's race started as"$'\n'"$got"
got=$("$prefix/$launcher_dir/zephyr" --site woods | head -n1)
[ "$got" = "$share/sites/woods" ] || fail "--site woods over a remembered slope started in $got"
printf 'site = gone\n' >"$conf"
got=$("$prefix/$launcher_dir/zephyr" 2>"$work/gone.txt" | head -n1)
[ "$got" = "$share" ] || fail "a remembered site that is gone started in $got"
grep -q '"gone" remembered in zephyr.conf is not there' "$work/gone.txt" || fail "a gone site is not said: $(cat "$work/gone.txt")"
rm "$conf"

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
echo "PASS: ${#cases[@]} argument cases, missing sites, the list of sites, the remembered site, exit statuses, help, a link and a moved installation"
