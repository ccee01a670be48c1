#!/usr/bin/env bash
# Builds the translators (no tests) and translates a small model that the repo
# generates, printing where the progress file is.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QX_BUILD_DIR:-build}
cmake -S . -B "$build" -DQX_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/apps/v4read_vo2406" ]; then
  out=$(mktemp -d)
  export QXC_TEMP_DIR="$out"
  if [ -x "$build/tools/make_example_model" ]; then
    "$build/tools/make_example_model" "$out/example.model"
  else
    # No model generator yet: a small file of zeros (taken as a model file
    # that cannot be opened, so the run ends with code 1).
    head -c 400 /dev/zero >"$out/example.model"
  fi
  set +e
  "$build/apps/v4read_vo2406" "$out/example.model" "$out/example.prt"
  code=$?
  set -e
  echo "completion code: $code"
  echo "progress file:   $(ls "$out"/qxcprogress*.log 2>/dev/null || echo "(none)")"
else
  echo "built; the translator main is not part of the build yet"
fi
