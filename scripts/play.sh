#!/usr/bin/env bash
# Sets up the machine, builds the Release preset and plays: in a window when there is a
# display, otherwise a headless run that prints a mission being played.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --workflow --preset release >/dev/null
sniper=build/release/app/sniper
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && "$sniper" run --frames 1 --mute >/dev/null 2>&1; then
  exec "$sniper" run "$@"
fi
echo "No display here: playing headless." >&2
exec "$sniper" run --headless --scene "${SCENE:-code_demo}" --frames 7200 --seed "${SEED:-1}" "$@"
