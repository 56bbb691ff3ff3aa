#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the "fuzz" preset) and runs each for a bounded time,
# starting from the corpus kept in fuzz/corpus (copied, so that new findings stay in build/).
#   scripts/fuzz.sh [SECONDS per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
targets=(scene_loader_fuzz:scene pref_store_fuzz:prefs input_script_fuzz:input push_message_fuzz:push)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]%%:*}"
work="build/fuzz/corpus"
mkdir -p "$work"
cp -r fuzz/corpus/. "$work/"
cp assets/scenes/*.scene.json "$work/scene/" 2>/dev/null || true
status=0
for target in "${targets[@]}"; do
  exe="${target%%:*}"
  dir="$work/${target##*:}"
  echo "== $exe for ${seconds}s"
  if ! "build/fuzz/fuzz/$exe" "$dir" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="build/fuzz/$exe-" -print_final_stats=1 \
      >"build/fuzz/$exe.log" 2>&1; then
    tail -n 40 "build/fuzz/$exe.log" >&2
    echo "$exe found a problem; the input is kept under build/fuzz/" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "build/fuzz/$exe.log" | tail -n 2
  fi
done
exit $status
