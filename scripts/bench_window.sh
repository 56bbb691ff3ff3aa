#!/usr/bin/env bash
# Frames per second of the demo scene in a 1280x720 window under a virtual X server (software
# rendering), plain and with blur, grayscale and vignette switched on from their buttons; then
# the gameplay scene as the autoplayer plays it, in each of its three environments.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --workflow --preset release >/dev/null
sniper=build/release/app/sniper
frames=${FRAMES:-600}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
printf '2 click 150 102\n3 click 150 156\n4 click 150 210\n' >"$data/effects.txt"
run() {
  local scene=$1
  shift
  rm -rf "${data:?}/$scene"
  mkdir -p "$data/$scene"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
    "$sniper" run --scene "$scene" --frames "$frames" --mute --stats --data-dir "$data/$scene" \
    --width 1280 --height 720 "$@" |
    grep -E '^(Frame time|Frames per second)'
}
echo "demo scene:"
run demo
echo "demo scene with every image effect:"
run demo --input "$data/effects.txt"
for mission in "0 Arabic city" "1 forest" "2 indoor city"; do
  echo "gameplay scene (demo_bank_01_QV38, mission ${mission%% *}, the ${mission#* }, autoplay):"
  run demo_bank_01_QV38 --autoplay --mission "${mission%% *}"
done
