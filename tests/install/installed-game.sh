#!/bin/sh
# tests/install/installed-game.sh BUILD_DIR: installs the build into a scratch prefix and runs the
# installed game headless from another folder; it must reach the home on the prefix's assets alone.
set -eu
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for file in bin/kelvora bin/kelvora-sim bin/kelvora-content share/kelvora/art/index.json \
            share/kelvora/art/pictures.pack share/kelvora/GameData/modelList.json share/kelvora/Sounds/tap.wav \
            share/applications/io.kelvora.Kelvora.desktop share/metainfo/io.kelvora.Kelvora.metainfo.xml \
            share/icons/hicolor/48x48/apps/kelvora.png share/icons/hicolor/256x256/apps/kelvora.png; do
  [ -e "$tmp/prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$tmp/prefix/share/metainfo/io.kelvora.Kelvora.metainfo.xml"
fi

cd "$tmp"
out=$(env -u KELVORA_ASSETS "$tmp/prefix/bin/kelvora" --headless --frames 400 --data-dir "$tmp/data" 2>&1) || {
  echo "$out"; exit 1; }
echo "$out" | grep -q "home shown" || { echo "$out"; echo "the installed game did not reach the home"; exit 1; }
if echo "$out" | grep -E "\[error\]|packed art"; then echo "the installed game missed assets"; exit 1; fi
"$tmp/prefix/bin/kelvora-content" | grep -q "tables clean"

# KELVORA_ASSETS wins over the folder beside the executable.
out=$(KELVORA_ASSETS="$tmp/nowhere" "$tmp/prefix/bin/kelvora" --headless --frames 10 --data-dir "$tmp/data" 2>&1) || true
echo "$out" | grep -q "$tmp/nowhere" || { echo "$out"; echo "KELVORA_ASSETS was not used"; exit 1; }
echo "installed game reached the home from $tmp"
