#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the "fuzz" preset) and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target scene_loader_fuzz pref_store_fuzz
corpus="build/fuzz/corpus"
mkdir -p "$corpus/scene" "$corpus/prefs"
cp assets/scenes/*.scene.json "$corpus/scene/" 2>/dev/null || true
status=0
for target in scene_loader_fuzz:scene pref_store_fuzz:prefs; do
  exe="${target%%:*}"
  dir="$corpus/${target##*:}"
  echo "== $exe for ${seconds}s"
  if ! "build/fuzz/fuzz/$exe" "$dir" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="build/fuzz/$exe-" -print_final_stats=1; then
    echo "$exe found a problem; the input is kept under build/fuzz/" >&2
    status=1
  fi
done
exit $status
