#!/usr/bin/env bash
# Fails when a C++ file differs from the style of .clang-format, and names each such file.
#   scripts/check_format.sh              every tracked .cpp and .h file
#   scripts/check_format.sh FILES...     only these files
#   scripts/check_format.sh --fix [...]  rewrites the files in place instead
set -euo pipefail
cd "$(dirname "$0")/.."
fix=false
if [[ "${1:-}" == "--fix" ]]; then
  fix=true
  shift
fi
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed" >&2; exit 2; }
if (($# > 0)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
if $fix; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi
bad=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror --style=file "$f" >/dev/null 2>&1; then
    echo "check_format: $f is not formatted (scripts/check_format.sh --fix $f)"
    bad=$((bad + 1))
  fi
done
if ((bad > 0)); then
  echo "check_format: $bad of ${#files[@]} files differ from .clang-format" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files formatted"
