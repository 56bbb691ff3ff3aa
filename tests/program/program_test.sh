#!/usr/bin/env bash
# The program as a user meets it: exit codes, where errors go, the version, finding its assets
# from anywhere, and where the log lives. Every folder the program may touch is a temporary one.
#   program_test.sh PATH/TO/sniper
set -uo pipefail
sniper=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_STATE_HOME=$tmp/state XDG_CONFIG_HOME=$tmp/config
unset SNIPER_DATA_DIR SNIPER_ASSETS_DIR
export ASAN_OPTIONS=detect_leaks=0
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect CODE STDOUT-PATTERN STDERR-PATTERN -- ARGS...: the exit code, and a grep pattern for
# each stream ("" for an empty one).
expect() {
  local code=$1 outp=$2 errp=$3
  shift 4
  "$sniper" "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  [[ $got == "$code" ]] || fail "sniper $* exits $got, not $code: $(head -c 300 "$tmp/err")"
  if [[ -z $outp ]]; then [[ ! -s $tmp/out ]] || fail "sniper $* prints on stdout"
  else grep -qE -- "$outp" "$tmp/out" || fail "sniper $*: stdout lacks /$outp/"; fi
  if [[ -z $errp ]]; then [[ ! -s $tmp/err ]] || fail "sniper $* prints on stderr: $(cat "$tmp/err")"
  else
    grep -qE -- "$errp" "$tmp/err" || fail "sniper $*: stderr lacks /$errp/: $(cat "$tmp/err")"
    [[ $(wc -l <"$tmp/err") == 1 ]] || fail "sniper $*: the error is not one line"
  fi
}

cd "$tmp"  # the program runs from any folder
expect 0 '^sniper [0-9]+\.[0-9]+\.[0-9]+$' '' -- --version
grep -qE '^commit [0-9a-f]+(-dirty)?$|^commit unknown$' "$tmp/out" || fail "--version names no commit"
expect 0 'SNIPER_ASSETS_DIR' '' -- --help
expect 0 '^Options of run:' '' -- run --help
expect 0 '^sniper check' '' -- check --help
expect 2 '' "unknown command 'fly'" -- fly
expect 2 '' "unknown option '--wat' for 'run'" -- run --wat
expect 0 'checked [0-9]+ scenes' '' -- check
mkdir -p "$tmp/empty"
SNIPER_ASSETS_DIR=$tmp/empty expect 1 '' "holds no build_list.json" -- check
SNIPER_ASSETS_DIR=$tmp/empty expect 1 '' "SNIPER_ASSETS_DIR names '.*empty', which holds no build_list.json" \
  -- run --headless --frames 1
[[ ! -e $tmp/data/sniper/prefs.json ]] || fail "a run without assets wrote progress"

# No data folder named: the log goes to the state folder, one stamped start line per run.
expect 0 'Ran 2 frames' '' -- run --headless --frames 2 --scene demo
expect 0 'Ran 2 frames' '' -- run --headless --frames 2 --scene demo --seed 7
log=$tmp/state/sniper/sniper.log
[[ -f $log ]] || fail "no log in \$XDG_STATE_HOME/sniper"
[[ $(grep -cE '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+Z D Run started: sniper [0-9.]+ \(.*\), headless' "$log") == 2 ]] ||
  fail "the log lacks a stamped start line per run: $(cat "$log")"
grep -q "seed 7" "$log" || fail "the start line does not give the seed"
[[ ! -e $tmp/data/sniper/sniper.log ]] || fail "the log is in the data folder too"

# A named data folder keeps the run to itself.
rm -rf "$tmp/state" "$tmp/config"
expect 0 'Ran 2 frames' '' -- run --headless --frames 2 --scene demo --data-dir "$tmp/own"
[[ -f $tmp/own/sniper.log ]] || fail "--data-dir run has no log in its folder"
[[ ! -e $tmp/state ]] || fail "--data-dir run touched the state folder"
[[ ! -e $tmp/config ]] || fail "--data-dir run touched the settings folder"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "program behaves"
