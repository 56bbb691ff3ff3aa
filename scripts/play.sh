#!/usr/bin/env bash
# Sets up the machine, builds the Release preset and plays: in a window when there is a
# display (from the start screen through the main menu; SCENE starts in another scene, played by
# the autoplay bot), otherwise a headless run that prints a mission played by the bot; SEED
# picks another run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --workflow --preset release >/dev/null
sniper=build/release/app/sniper
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && "$sniper" run --frames 1 --mute >/dev/null 2>&1; then
  if [[ -n "${SCENE:-}" ]]; then exec "$sniper" run --scene "$SCENE" --autoplay "$@"; fi
  exec "$sniper" run "$@"
fi
echo "No display here: playing headless." >&2
exec "$sniper" run --headless --scene "${SCENE:-demo_bank_01_QV38}" --autoplay --frames 7200 \
  --seed "${SEED:-1}" "$@"
