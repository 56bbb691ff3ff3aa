#!/usr/bin/env bash
# Usage: scripts/record_input_script.sh SNIPER MISSION SEED OUT
#
# Writes an input script (OUT) that plays a mission of the gameplay scene to its end dialog with
# no bot. The autoplay bot plays the mission once with the run recorded; what its hands did (the
# aim axes, the scope, fire and skip keys, frame by frame) becomes the script, with a click on
# PLAY where the bot pressed it, and a quit where the bot ended the run. The same build, mission
# and seed then play the same game from the script alone. Record it again when the mission's
# layout or the enemies' moves change.
set -euo pipefail
[[ $# -eq 4 ]] || { sed -n 2p "$0"; exit 2; }
sniper=$1 mission=$2 seed=$3 out=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$sniper" run --headless --scene demo_bank_01_QV38 --mission "$mission" --seed "$seed" \
  --autoplay --frames 20000 --data-dir "$work/data" --record "$work/run.replay" >"$work/out.txt"
play=$(sed -n 's/^\[frame \([0-9]*\)\] D Bot: presses Play$/\1/p' "$work/out.txt" | head -1)
end=$(sed -n 's/^\[frame \([0-9]*\)\] D Bot: ends the run$/\1/p' "$work/out.txt" | head -1)
[[ -n $play && -n $end ]] || { echo "the bot never pressed Play or never ended the run" >&2; exit 1; }

{
  echo "# Mission $mission of the gameplay scene, seed $seed, played to its end dialog by hand:"
  echo "# PLAY is clicked, then the mouse aims, Z raises the scope, the left button fires and"
  echo "# Space skips the kill cameras. Written by scripts/record_input_script.sh."
  # The bot presses PLAY from inside a frame; a click of the button's middle (a 1280x720
  # screen) at the start of the same frame starts the same game.
  echo "$play click 640 652"
  sed -n 's/^in\t//p' "$work/run.replay"
  echo "$end quit"
} >"$out"
echo "wrote $out: mission $mission, seed $seed, PLAY at frame $play, the end at frame $end"
