#!/usr/bin/env bash
# The store under SIGKILL at length: a writer process killed at random moments, TRIALS times
# (default 1000), each time checking that the store reads back the last confirmed write or the
# one in flight, never a broken file. Runs on the debug build (sanitizers on).
#   scripts/kill_test.sh [TRIALS]
set -euo pipefail
cd "$(dirname "$0")/.."
trials="${1:-1000}"
cmake --preset debug >/dev/null
cmake --build --preset debug --target platform_tests
start=$(date +%s)
SNIPER_KILL_TRIALS="$trials" build/debug/tests/platform_tests \
  --gtest_filter='PrefStoreTest.AKilledWriterLeavesTheLastConfirmedOrTheInFlightWrite'
echo "kill test: $trials trials passed in $(($(date +%s) - start)) s"
