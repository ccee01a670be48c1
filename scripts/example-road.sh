#!/usr/bin/env bash
# The road of the README's example, on programs already built: makes the
# tour model, translates it to NX (draft smart) and back to CATIA V4
# (draft), printing each road's screen output and completion code, then
# where the outputs and progress files are. Ends with 0 when both roads end
# with 0. scripts/run-example.sh builds the programs and runs it; the test
# suite runs it on its own build.
# Usage: example-road.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
build=$1
# The build lays its programs out as an installation: BUILD_DIR/install/bin.
bin="$build/install/bin"
out=${2:-${QX_EXAMPLE_DIR:-$(mktemp -d)}}
mkdir -p "$out/to_nx" "$out/to_v4"
"$build/tools/make_example_model" --tour "$out/example.model"

# Runs one road (called after ||, so that a failing road does not end the script).
road() {
  local name=$1
  shift
  echo "==== $name"
  "$@"
  local code=$?
  echo "==== $name: completion code $code"
  return $code
}

# CATIA V4 -> NX: the drafts too (draft), the CSG histories as NX features (smart).
to_nx=0
QXC_TEMP_DIR="$out/to_nx" road "CATIA V4 -> NX (v4read_vo2406)" \
  "$bin/v4read_vo2406" "$out/example.model" "$out/example.prt" draft smart || to_nx=$?
# NX -> CATIA V4: the drawings too (draft); smart is not used on this road.
to_v4=0
QXC_TEMP_DIR="$out/to_v4" road "NX -> CATIA V4 (vo2406_v4write)" \
  "$bin/vo2406_v4write" "$out/example.prt" "$out/example_back.model" "EXAMPLE BACK" draft || to_v4=$?

echo
echo "model:          $out/example.model"
echo "NX part:        $out/example.prt        (progress file $(ls "$out"/to_nx/qxcprogress*.log 2>/dev/null || echo none))"
echo "back in V4:     $out/example_back.model (progress file $(ls "$out"/to_v4/qxcprogress*.log 2>/dev/null || echo none))"
echo "completion codes: CATIA V4 -> NX $to_nx, NX -> CATIA V4 $to_v4"
[ "$to_nx" -eq 0 ] && [ "$to_v4" -eq 0 ]
