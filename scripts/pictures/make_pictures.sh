#!/usr/bin/env bash
# Rebuilds the splash and consent pictures in assets/zorvane_sniper/ from make_pictures.cpp.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../assets/zorvane_sniper"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O2 -o "$tmp/make_pictures" "$here/make_pictures.cpp" -lstb
"$tmp/make_pictures" "$out"
