#!/usr/bin/env bash
# Formats the tracked C++ sources with the project's .clang-format (Debian 12's clang-format 14).
# Usage: scripts/format.sh          rewrite the files in place
#        scripts/format.sh --check  change nothing; list what is off and exit 1 if anything is
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format: clang-format is not installed (apt-get install clang-format)" >&2; exit 2; }
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run -Werror "${files[@]}"
  echo "format: ${#files[@]} files as .clang-format writes them"
else
  clang-format -i "${files[@]}"
fi
