#!/usr/bin/env bash
# Soak: plays every mission ROUNDS times (default 5) headless on the debug build (AddressSanitizer
# and UndefinedBehaviorSanitizer) with random input (aim, scope, fire, thermal, pause, clicks
# anywhere), one data folder per mission kept across its rounds, and reports sanitizer findings
# and each run's peak memory, so that a leak shows as memory that grows round after round.
#   scripts/soak.sh [ROUNDS] [FRAMES per run, default 7200]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-5}"
frames="${2:-7200}"
cmake --preset debug >/dev/null
cmake --build --preset debug --target sniper
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sniper=build/debug/app/sniper
failures=0
runs=0
for mission in 0 1 2 3 4 5 6 7 8 9; do
  peaks=()
  for round in $(seq 1 "$rounds"); do
    seed=$((mission * 1000 + round))
    script="$work/input-$mission-$round.txt"
    awk -v seed="$seed" -v frames="$frames" 'BEGIN {
      srand(seed)
      split("MouseLeft MouseRight Z T F M C Escape Space LeftShift Q E", keys, " ")
      for (f = 1; f < frames; f += 1 + int(rand() * 20)) {
        r = rand()
        if (r < 0.45) printf "%d axis %s %.3f\n", f, (rand() < 0.5 ? "MX" : "MY"), rand() * 40 - 20
        else if (r < 0.8) printf "%d key %s %s\n", f, keys[1 + int(rand() * 12)], (rand() < 0.5 ? "down" : "up")
        else printf "%d click %d %d\n", f, int(rand() * 1280), int(rand() * 720)
      }
    }' > "$script"
    log="$work/run-$mission-$round.log"
    status=0
    /usr/bin/time -f "%M" -o "$work/rss" "$sniper" run --headless --scene demo_bank_01_QV38 \
      --mission "$mission" --seed "$seed" --frames "$frames" --input "$script" \
      --data-dir "$work/data-$mission" >"$log" 2>&1 || status=$?
    runs=$((runs + 1))
    peaks+=("$(tail -n 1 "$work/rss")")
    if ((status != 0)) || grep -qE "AddressSanitizer|runtime error|LeakSanitizer" "$log"; then
      failures=$((failures + 1))
      cp "$log" "build/soak-failure-$mission-$round.log"
      echo "mission $mission round $round: exit $status; log kept as build/soak-failure-$mission-$round.log"
    fi
  done
  echo "mission $mission: peak memory per round (kB): ${peaks[*]}"
done
echo "soak: $runs runs of $frames frames, $failures with a failure or a sanitizer report"
((failures == 0))
