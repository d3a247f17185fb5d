#!/usr/bin/env bash
# Renders the README's pictures into docs/screenshots from a neutral home and
# project path, so that no folder of the machine that renders them shows in a
# picture: the home is ROOT/.local/share/panelcraft and the project
# ROOT/displays/DEMOA.lmx (a bundled demonstration), ROOT being /home/engineer
# unless PANELCRAFT_SCREENSHOT_ROOT names another folder. ROOT must not exist:
# it is made for the run and removed after it. Needs a build (scripts/build.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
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
export QT_QPA_PLATFORM=offscreen PANELCRAFT_DATA_DIR=$build/data XDG_RUNTIME_DIR=$scratch
"$build/src/gui/panelcraft" --home "$root/.local/share/panelcraft" --screenshots "$scratch/shots" --open "$project"
# The designer with the project's first page, zoomed, and its pickers.
PANELCRAFT_SCREENSHOT_DIR=$scratch/shots PANELCRAFT_SCREENSHOT_PROJECT=$project \
  "$build/tests/ui/ui_tests" designerScreenshots >/dev/null
for picture in "$top"/docs/screenshots/*.png; do
  cp "$scratch/shots/$(basename "$picture")" "$picture"
done
echo "docs/screenshots rendered from $project"
