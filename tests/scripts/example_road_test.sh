#!/usr/bin/env bash
# The README's example road (scripts/example-road.sh, which
# scripts/run-example.sh runs after its build) on the test build's programs,
# twice: with TEMP, TMP and TMPDIR unset, and with them naming a folder of
# the user's whose name holds a space. Both roads must end with code 0 and
# print their success boxes, and the road must leave nothing in that folder.
# Usage: example_road_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/example road.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
check() {
  local what=$1 out=$2 code=$3
  if [ "$code" -ne 0 ]; then
    echo "$what: the example road ended with $code"
    cat "$out"
    status=1
  fi
  for box in "Siemens NX(2406) file successfully created" "CATIA file successfully created" \
             "completion codes: CATIA V4 -> NX 0, NX -> CATIA V4 0"; do
    if ! grep -qF "$box" "$out"; then
      echo "$what: the screen does not say \"$box\""
      status=1
    fi
  done
}
env -u TEMP -u TMP -u TMPDIR bash "$src/scripts/example-road.sh" "$build" "$work/unset" >"$work/unset.txt" 2>&1
check "TEMP unset" "$work/unset.txt" $?
users="$work/user temp"
mkdir -p "$users"
TEMP="$users" TMP="$users" TMPDIR="$users" bash "$src/scripts/example-road.sh" "$build" "$work/set" \
  >"$work/set.txt" 2>&1
check "TEMP set" "$work/set.txt" $?
left=$(find "$users" -mindepth 1 | head -n 5)
if [ -n "$left" ]; then
  echo "the road left files in TEMP: $left"
  status=1
fi
exit $status
