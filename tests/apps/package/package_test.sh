#!/usr/bin/env bash
# Packs the built game as a Debian package, unpacks it into a temporary root (dpkg -x) and
# checks what a player's system gets: the binary, assets under share, the menu entry, the
# icons, valid AppStream data, the manual page, and a headless run of the unpacked binary
# that finds its own assets (never the source tree's) and writes its log to the data folder.
#   package_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$(ls "$work"/out/*.deb 2>/dev/null | head -1)"
[ -n "$deb" ] || fail "no .deb made"

info="$(dpkg-deb -f "$deb" Package Version Section Depends)"
grep -q "^Package: drive-and-park$" <<<"$info" || fail "package name: $info"
grep -q "^Section: games$" <<<"$info" || fail "section: $info"
grep -q "libsdl2" <<<"$info" || fail "the SDL2 library is not a dependency: $info"
grep -q "fonts-dejavu-core" <<<"$info" || fail "the font is not a dependency: $info"

root="$work/root"
dpkg -x "$deb" "$root"
id=com.studio.drivinggame
for f in usr/bin/drive-and-park usr/share/drivinggame/assets/scenes/buildlist.json \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/man/man6/drive-and-park.6.gz; do
  [ -e "$root/$f" ] || fail "missing /$f"
done
for size in 16 32 48 64 128 256; do
  [ -e "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}x${size} icon"
done
grep -q "^Exec=/usr/bin/drive-and-park$" "$root/usr/share/applications/$id.desktop" ||
  fail "menu entry: $(grep ^Exec "$root/usr/share/applications/$id.desktop")"
# (scripts/install-deps installs both validators.)
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log" >&2; fail "AppStream data does not validate"; }
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "menu entry does not validate"
zcat "$root/usr/share/man/man6/drive-and-park.6.gz" | grep -q "^\.TH DRIVE-AND-PARK 6" || fail "manual page"
# Every option of --help is in the manual page.
bin="$root/usr/bin/drive-and-park"
unset GAME_ASSETS_DIR GAME_DATA_DIR XDG_DATA_HOME
export HOME="$work/home"
mkdir -p "$HOME"
for opt in $("$bin" --help | grep -oE '^  --[a-z-]+' | tr -d ' '); do
  zcat "$root/usr/share/man/man6/drive-and-park.6.gz" | grep -q -- "$(sed 's/-/\\\\-/g' <<<"$opt")" ||
    fail "the manual page does not describe $opt"
done

# The unpacked game reads its own assets...
"$bin" --help | grep -qx "  $root/usr/share/drivinggame/assets" ||
  fail "assets not looked for beside the binary: $("$bin" --help | tail -2)"
# ...and plays a first launch from them, headless.
cat >"$work/first-launch.script" <<'SCRIPT'
frames 2
expect scene Consent
press ConsentScript.Yes
wait 1
expect scene SplashScreen
wait 5
expect scene MainMenu
SCRIPT
"$bin" --headless --data-dir "$work/data" --script "$work/first-launch.script" >"$work/run.log" 2>&1 ||
  { cat "$work/run.log" >&2; fail "the unpacked game did not play the script"; }
grep -q "script passed" "$work/run.log" || fail "no 'script passed' line"
[ -s "$work/data/logs/drive-and-park.log" ] || fail "no log file in the data folder"
# A copy of the binary outside any install or build tree finds no assets and says where it looked.
cp "$bin" "$work/copied-game"
if "$work/copied-game" --headless --data-dir "$work/data2" >"$work/copy.log" 2>&1; then
  fail "a copied binary ran without its assets"
fi
grep -q "GAME_ASSETS_DIR" "$work/copy.log" || { cat "$work/copy.log" >&2; fail "the copied binary's error does not say how to name the assets"; }
echo "package test: $(basename "$deb") is whole and plays"
