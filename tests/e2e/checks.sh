# Checks that several whole-program tests make, sourced by them. The Escape
# check needs harness.sh sourced first; the option checks need no display.

# Escape ends the program in an orderly way: exit status 0 within 10 s.
#   e2e_quit_by_escape [WHAT]   WHAT, when given, starts every failure message
e2e_quit_by_escape() {
    local what=${1:+$1: } status
    e2e_key Escape || e2e_fail "${what}Escape could not be sent"
    e2e_wait_exit 10
    status=$?
    [ "$status" -eq 0 ] || e2e_fail "${what}exit status $status after Escape"
}

# --help exits 0 and names every option; --version exits 0 and prints
# "zephyr VERSION". COMMAND runs the program with the option given after it,
# writing its standard output; FAIL is called with each failure's message.
#   e2e_check_options FAIL VERSION COMMAND...
e2e_check_options() {
    local fail=$1 version=$2 help printed option
    shift 2
    help=$("$@" --help) || "$fail" "--help: exit status not 0"
    for option in --help --version --joysticks --calibrate --race --no-sound; do
        grep -q -- "$option" <<<"$help" || "$fail" "--help does not name $option"
    done
    printed=$("$@" --version) || "$fail" "--version: exit status not 0"
    [ "$printed" = "zephyr $version" ] || "$fail" "--version printed \"$printed\", not \"zephyr $version\""
}
