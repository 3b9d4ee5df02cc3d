#!/bin/bash
# The README's two commands in its order, on a copy of the project:
#   - scripts/fly.sh builds and flies (Escape ends it with 0) without asking
#     for root or the network when every package is there: sudo and apt-get
#     fail here;
#   - `cmake --install build` after it installs every file, the manual page
#     included;
#   - scripts/test.sh after it reaches tests in both of its plain ctest calls,
#     which fail on finding none. Its builds are left out (the copy's test.sh
#     sees a cmake that skips --build) and it is stopped after those calls.
# Usage: readme_commands.sh SOURCE_DIR
source "$(dirname "$0")/harness.sh"
source_dir=$(realpath "$1")
copy=$E2E_WORK_DIR/zephyr
shims=$E2E_WORK_DIR/shims
no_builds=$E2E_WORK_DIR/no-builds
calls=$E2E_WORK_DIR/calls.txt

mkdir -p "$copy" "$shims" "$no_builds"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    (cd "$source_dir" && tar --null -T - -cf -) | tar -xf - -C "$copy" || e2e_fail "cannot copy $source_dir"

for tool in sudo apt-get; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$tool" "$calls" >"$shims/$tool"
done
real_cmake=$(command -v cmake) real_ctest=$(command -v ctest)
cat >"$no_builds/cmake" <<EOF
#!/bin/sh
[ "\$1" = --build ] && exit 0
exec "$real_cmake" "\$@"
EOF
# Each ctest call: where, with what, and how many tests it would find.
cat >"$no_builds/ctest" <<EOF
#!/bin/bash
labels=()
for argument; do case \$argument in -L|-LE) labels+=("\$argument") ;; -*) ;; *) [ \${#labels[@]} -eq 0 ] || labels+=("\$argument") ;; esac; done
found=\$("$real_ctest" -N "\${labels[@]}" | sed -n 's/^Total Tests: //p')
echo "ctest \$PWD \$found \$*" >>"$calls"
[ "\$(grep -c '^ctest ' "$calls")" -lt 2 ] || exit 99
EOF
chmod +x "$shims"/* "$no_builds"/*

export XDG_CONFIG_HOME=$E2E_WORK_DIR/config
e2e_start_display
(cd "$copy" && PATH=$shims:$PATH exec scripts/fly.sh) >"$E2E_STDOUT" 2>"$E2E_STDERR" &
E2E_PROGRAM_PID=$!
e2e_answer_box Options Escape 400 || e2e_fail "fly.sh: the full-screen question was not answered"
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "fly.sh: no frame rate in the title"
[ "$E2E_ERROR_BOX_COUNT" -eq 0 ] || e2e_fail "fly.sh: $E2E_ERROR_BOX_COUNT error boxes"
e2e_key Escape || e2e_fail "Escape could not be sent"
e2e_wait_exit 10
status=$?
[ "$status" -eq 0 ] || e2e_fail "fly.sh: exit status $status after Escape"
[ ! -s "$calls" ] || e2e_fail "fly.sh with every package installed called: $(cat "$calls")"

installed=$E2E_WORK_DIR/installed
cmake --install "$copy/build" --prefix "$installed" >"$E2E_STDOUT" 2>"$E2E_STDERR" ||
    e2e_fail "cmake --install build after fly.sh failed"
[ -s "$installed/share/man/man6/zephyr.6.gz" ] || e2e_fail "cmake --install build put no manual page"
[ "$("$installed/games/zephyr" --version)" = "$("$copy/build/zephyr" --version)" ] ||
    e2e_fail "the installed launcher does not start the program"

(cd "$copy" && PATH=$no_builds:$shims:$PATH exec scripts/test.sh) >"$E2E_STDOUT" 2>"$E2E_STDERR"
status=$?
[ "$status" -eq 99 ] || e2e_fail "test.sh ended with $status before its plain ctest calls: $(tail -n 5 "$E2E_STDERR")"
grep -v '^ctest ' "$calls" && e2e_fail "test.sh with every package installed called the above"
while read -r _ folder found arguments; do
    [ "$found" -gt 0 ] || e2e_fail "test.sh's ctest $arguments in $folder finds no test"
    [[ " $arguments " == *" --no-tests=error "* ]] || e2e_fail "test.sh's ctest $arguments does not fail on finding none"
done <"$calls"
echo "PASS: fly.sh flew and installed with nothing to install; test.sh after it found tests: $(cut -d' ' -f3 "$calls" | paste -sd' ')"
