#!/usr/bin/env bash
# Builds everything with the sanitizers on and runs the whole test suite, then
# the tests that run programs or use temporary folders (ctest label odd_env)
# once more with TEMP, TMP and TMPDIR naming a fresh folder with a space in its
# name: they must pass there too and leave it as empty as they found it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QX_TEST_BUILD_DIR:-build-test}
cmake -S . -B "$build" -DQX_SANITIZE=ON -DQX_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)" -LE odd_env
odd=$(mktemp -d "$PWD/odd temp.XXXXXX")
# Open to every user and sticky, as a system's temporary folder is: some
# tests run a program as a user without privileges in a folder below it.
chmod 1777 "$odd"
status=0
TEMP="$odd" TMP="$odd" TMPDIR="$odd" ctest --output-on-failure -j "$(nproc)" -L odd_env || status=$?
left=$(find "$odd" -mindepth 1 -maxdepth 1 | head -n 20)
if [ -n "$left" ]; then
    echo "The tests left files in their temporary folder $odd:" >&2
    echo "$left" >&2
    status=1
else
    rmdir "$odd"
fi
exit "$status"
