#!/usr/bin/env bash
# Renders the README's pictures into docs/screenshots from a neutral home and
# project path, so that no folder of the machine that renders them shows in a
# picture: the home is ROOT/.local/share/panelcraft and the project
# ROOT/displays/DEMOA.lmx (a bundled demonstration), ROOT being /home/engineer
# unless PANELCRAFT_SCREENSHOT_ROOT names another folder. ROOT must not exist:
# it is made for the run and removed after it. Needs a build (scripts/build.sh).
#
#   scripts/screenshots.sh             Chinese, 1x: docs/screenshots
#   scripts/screenshots.sh --lang en   English: docs/screenshots/en
#   scripts/screenshots.sh --scale 2   a high-DPI screen at 2x: docs/screenshots/2x
# Only the pictures already in the target folder are replaced (an empty
# folder takes them all).
set -euo pipefail
lang=zh
scale=1
while [ $# -gt 0 ]; do
  case $1 in
    --lang) lang=$2; shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    *) echo "usage: $0 [--lang zh|en] [--scale FACTOR]" >&2; exit 2 ;;
  esac
done
top=$(cd "$(dirname "$0")/.." && pwd)
target=$top/docs/screenshots
[ "$lang" != zh ] && target=$target/$lang
[ "$scale" != 1 ] && target=$target/${scale}x
mkdir -p "$target"
build=${PANELCRAFT_BUILD_DIR:-$top/build}
root=${PANELCRAFT_SCREENSHOT_ROOT:-/home/engineer}
if [ -e "$root" ]; then
  echo "$root exists; name a folder that does not with PANELCRAFT_SCREENSHOT_ROOT" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$root" "$scratch"' EXIT
mkdir -p "$root/displays"
cp "$build/data/demos/DEMOA.lmx" "$root/displays/DEMOA.lmx"
project=$root/displays/DEMOA.lmx
export QT_QPA_PLATFORM=offscreen PANELCRAFT_DATA_DIR=$build/data XDG_RUNTIME_DIR=$scratch QT_SCALE_FACTOR=$scale
"$build/src/gui/panelcraft" --home "$root/.local/share/panelcraft" --lang "$lang" --screenshots "$scratch/shots" \
  --open "$project"
# The designer with the project's first page, zoomed, and its pickers.
PANELCRAFT_SCREENSHOT_DIR=$scratch/shots PANELCRAFT_SCREENSHOT_PROJECT=$project PANELCRAFT_SCREENSHOT_LANG=$lang \
  "$build/tests/ui/ui_tests" designerScreenshots >/dev/null
# The emulated display's window with the demonstration's first page, its link
# in the home's link folder.
PANELCRAFT_SCREENSHOT_DIR=$scratch/shots PANELCRAFT_SCREENSHOT_HOME=$root/.local/share/panelcraft \
  PANELCRAFT_SCREENSHOT_LANG=$lang "$build/tests/ui/emu_window_tests" windowScreenshot >/dev/null
if compgen -G "$target/*.png" >/dev/null; then
  for picture in "$target"/*.png; do
    cp "$scratch/shots/$(basename "$picture")" "$picture"
  done
else
  cp "$scratch/shots"/*.png "$target/"
fi
echo "${target#"$top"/} rendered from $project"
