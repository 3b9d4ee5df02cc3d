# shellcheck shell=sh disable=SC2154 # root is the sourcing script's
# Sourced by the run scripts: building a fuzz target and running it for a
# while, the one way every target is fuzzed.

# fuzz_work NAME [FOLDER]: prints the work folder (FOLDER, else a new one)
# with NAME_corpus/'s seeds copied in.
fuzz_work() {
    fuzz_folder=${2:-$(mktemp -d "${TMPDIR:-/tmp}/$1_fuzz.XXXXXX")}
    mkdir -p "$fuzz_folder/corpus" "$fuzz_folder/findings"
    cp "$root/tests/fuzz/$1_corpus/"* "$fuzz_folder/corpus/"
    echo "$fuzz_folder"
}

# run_fuzz NAME SECONDS WORK "LIBFUZZER OPTIONS" SOURCE...: builds
# tests/fuzz/NAME_fuzz.cpp with the sources under libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer (float-cast-overflow named, so that a float
# turned into an integer it cannot be is a finding whatever clang's default
# set) and runs it on WORK/corpus. Returns the
# fuzzer's status: non-zero on a finding, whose input is left in WORK/findings.
run_fuzz() {
    fuzz_name=$1 fuzz_seconds=$2 fuzz_folder=$3 fuzz_options=$4
    shift 4
    clang++ -std=c++17 -g -O1 -Wall -Wextra -ffp-contract=off \
        -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow \
        -fno-omit-frame-pointer \
        -I "$root" "$root/tests/fuzz/${fuzz_name}_fuzz.cpp" "$@" -o "$fuzz_folder/${fuzz_name}_fuzz" || return
    fuzz_status=0
    # shellcheck disable=SC2086 # the options are words of their own
    "$fuzz_folder/${fuzz_name}_fuzz" -max_total_time="$fuzz_seconds" $fuzz_options -print_final_stats=1 \
        -artifact_prefix="$fuzz_folder/findings/" "$fuzz_folder/corpus" >"$fuzz_folder/fuzz.log" 2>&1 || fuzz_status=$?
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$fuzz_folder/fuzz.log" || true
    if [ "$fuzz_status" -ne 0 ]; then
        tail -n 60 "$fuzz_folder/fuzz.log" >&2
        echo "$fuzz_name fuzz: finding, exit $fuzz_status; inputs in $fuzz_folder/findings" >&2
    fi
    return "$fuzz_status"
}
