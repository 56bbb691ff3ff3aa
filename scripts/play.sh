#!/usr/bin/env bash
# Sets up the machine, builds the Release preset and plays: in a window when there is a
# display, otherwise a headless run that prints a mission being played. Until the weapons are
# in, the autoplay bot plays the mission; SCENE and SEED pick another scene or run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --workflow --preset release >/dev/null
sniper=build/release/app/sniper
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && "$sniper" run --frames 1 --mute >/dev/null 2>&1; then
  exec "$sniper" run --scene "${SCENE:-demo_bank_01_QV38}" --autoplay "$@"
fi
echo "No display here: playing headless." >&2
exec "$sniper" run --headless --scene "${SCENE:-demo_bank_01_QV38}" --autoplay --frames 7200 \
  --seed "${SEED:-1}" "$@"
