#!/usr/bin/env bash
# Builds the translators (no tests) and runs the whole road on a model the
# repo generates: wireframe, surfaces, CSG solids with their exact solids
# (one a box with a round hole) and a draft, from CATIA V4 to NX with
# v4read_vo2406 and back to CATIA V4 with vo2406_v4write
# (scripts/example-road.sh). Each road's screen output (its summary table)
# and completion code are printed, then where the outputs and progress files
# are. Ends with 0 when both roads end with 0.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QX_BUILD_DIR:-build}
cmake -S . -B "$build" -DQX_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
exec bash scripts/example-road.sh "$build"
