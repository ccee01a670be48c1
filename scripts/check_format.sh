#!/usr/bin/env bash
# Fails, naming each file and line, when a C++ file of the tree is not in the
# .clang-format style. Every tracked .cpp and .h is checked; the build
# folders' generated sources are not tracked, so nothing else is skipped.
# Usage: check_format.sh [ROOT]
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
cf=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$cf" ]; then
  echo "clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -z -- '*.cpp' '*.h'; }
else
  list() { find . \( -name 'build*' -o -name '.git' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0; }
fi
n=$(list | tr -cd '\0' | wc -c)
if ! list | xargs -0 -P "$(nproc)" -n 64 "$cf" --dry-run --Werror; then
  echo "C++ files out of the .clang-format style: run clang-format -i on the files named above" >&2
  exit 1
fi
echo "format holds: $n C++ files"
