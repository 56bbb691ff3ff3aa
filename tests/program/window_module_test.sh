#!/usr/bin/env bash
# The window front end is loaded only for a window: the program and whatever it loads for a
# headless run, a replay, a check or its version hold none of the window's libraries, a window run finds
# the module beside the program's tree, and a copy of the program without the module (or with a
# broken or foreign one) says which file it could not load and still plays headless.
#   window_module_test.sh PATH/TO/sniper
set -uo pipefail
sniper=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_STATE_HOME=$tmp/state XDG_CONFIG_HOME=$tmp/config
unset SNIPER_DATA_DIR DISPLAY WAYLAND_DISPLAY
export ASAN_OPTIONS=detect_leaks=0
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
window_libs='file=[^ ]*(SDL|libGL|libOpenGL|libEGL|libX|libxcb|asound|pulse|epoxy|wayland|libdrm|window\.so)'

# loaded PROGRAM ARGS...: every shared object the dynamic loader opens for the run, dlopen too.
loaded() { LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -E 'file=' ; }

"$sniper" run --headless --frames 30 --scene demo --data-dir "$tmp/rec" --record "$tmp/run.replay" \
  >/dev/null 2>&1 || fail "a headless run cannot record a replay"
for args in "--version" "run --help" "check" "run --headless --frames 1 --scene demo" \
  "replay $tmp/run.replay"; do
  # shellcheck disable=SC2086
  hits=$(loaded "$sniper" $args | grep -E "$window_libs")
  [[ -z $hits ]] || fail "sniper $args loads window libraries: $(echo "$hits" | head -3)"
done

# Without a display the module is loaded, then the front end says there is no display.
[[ $(loaded "$sniper" run --scene demo --frames 1) =~ file=[^\ ]*/lib/sniper/window\.so ]] ||
  fail "a window run does not load the window module"
"$sniper" run --scene demo --frames 1 >/dev/null 2>"$tmp/err"
grep -q "no display" "$tmp/err" || fail "a window run without a display: $(cat "$tmp/err")"

# A copy of the program on its own: no module beside it, a file that is no module, a shared
# library that is not the window's, then modules of another build: one that says which, one
# from before modules said so.
mkdir -p "$tmp/copy/bin" "$tmp/copy/lib/sniper"
cp "$sniper" "$tmp/copy/bin/sniper"
module=$tmp/copy/lib/sniper/window.so
export SNIPER_ASSETS_DIR=${SNIPER_ASSETS_DIR:-$(dirname "$0")/../../assets}
foreign=$(ldd "$sniper" | awk '/libstb/ { print $3 }')
stub() {  # stub FILE [IDENTITY]: a module whose entry would fail the run, of the build IDENTITY
  local source=$tmp/stub.cpp
  echo 'extern "C" int sniper_window_run() { return 99; }' >"$source"
  [[ -n ${2-} ]] && echo "extern \"C\" const char* sniper_window_identity() { return \"$2\"; }" >>"$source"
  ${CXX:-c++} -shared -fPIC -o "$1" "$source"
}
for case in missing broken foreign other unnamed; do
  expected="cannot load the window front end '$module': .+; run it with --headless"
  case $case in
    broken) echo "not a module" >"$module" ;;
    foreign)
      [[ -f $foreign ]] || continue
      cp "$foreign" "$module"
      expected="the window front end '$module' is broken: .*sniper_window_run.*; run it with --headless" ;;
    other | unnamed)
      if [[ $case == other ]]; then stub "$module" "sniper 0.0.1; another compiler"; else stub "$module"; fi ||
        { fail "cannot build a stub module"; continue; }
      says="sniper 0.0.1; another compiler"
      [[ $case == unnamed ]] && says="it does not say which"
      expected="the window front end '$module' is from another build \\($says, the program is sniper [0-9.]+; .+\\); run it with --headless" ;;
  esac
  "$tmp/copy/bin/sniper" run --scene demo --frames 1 >/dev/null 2>"$tmp/err"
  code=$?
  [[ $code == 1 ]] || fail "a window run with a $case module exits $code"
  grep -qE "$expected" "$tmp/err" || fail "a $case module is not said: $(cat "$tmp/err")"
  [[ $(wc -l <"$tmp/err") == 1 ]] || fail "the error of a $case module is not one line"
  "$tmp/copy/bin/sniper" run --headless --frames 1 --scene demo --data-dir "$tmp/d" >"$tmp/out" 2>&1 ||
    fail "a headless run with a $case module fails: $(tail -3 "$tmp/out")"
done

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "the window module loads only for a window"
