#!/usr/bin/env bash
# Makes the Debian package from a build and tries it as a clean machine would: unpacks it into
# a temporary root (no root rights needed), then runs the installed program from another folder
# with nothing of the source or build tree in reach: its version, a headless mission, and its
# window module.
#   scripts/package_test.sh [BUILD_DIR, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/sniper_*.deb)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp/root"
prefix=$tmp/root/usr
for f in bin/sniper lib/sniper/window.so share/sniper/build_list.json share/man/man6/sniper.6.gz \
  share/applications/net.sniperauthors.Sniper.desktop \
  share/metainfo/net.sniperauthors.Sniper.metainfo.xml \
  share/icons/hicolor/48x48/apps/net.sniperauthors.Sniper.png share/doc/sniper/LICENSE; do
  [[ -e $prefix/$f ]] || { echo "package_test: the package lacks $f" >&2; exit 1; }
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/net.sniperauthors.Sniper.metainfo.xml" >/dev/null
fi
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_STATE_HOME=$tmp/state XDG_CONFIG_HOME=$tmp/config
unset SNIPER_ASSETS_DIR SNIPER_DATA_DIR
export ASAN_OPTIONS=detect_leaks=0
cd "$tmp"
"$prefix/bin/sniper" --version
"$prefix/bin/sniper" run --headless --scene demo_bank_01_QV38 --autoplay --frames 2400 --seed 3 |
  grep -q "Bot: ends the run" || { echo "package_test: the installed mission did not end" >&2; exit 1; }
# The installed program finds its window module: with no display, the front end itself answers.
(unset DISPLAY WAYLAND_DISPLAY; "$prefix/bin/sniper" run --frames 1 2>&1 >/dev/null || true) |
  grep -q "no display" || { echo "package_test: the installed program finds no window module" >&2; exit 1; }
echo "package_test: $(basename "$deb") installs and plays a mission"
