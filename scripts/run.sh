#!/usr/bin/env bash
# The run command: installs what is missing, builds, and starts Panelcraft.
# Without a display (no $DISPLAY or $WAYLAND_DISPLAY) it says so and shows the
# command-line tool at work in a scratch home instead: a new project, a page,
# its ROM image, the page drawn by the virtual display and the project's
# summary.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build=${PANELCRAFT_BUILD_DIR:-$top/build}
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/src/gui/panelcraft" "$@"
fi
echo "No display (\$DISPLAY and \$WAYLAND_DISPLAY are not set): panelcraft needs one."
echo "Here is the command-line tool at work instead."
echo
cli="$build/src/cli/panelcraft-cli"
home=$(mktemp -d /tmp/panelcraft-demo.XXXXXX)
# Echoes each command as it could be pasted into a shell: a word with
# anything but letters, digits and _./:=+,- is single-quoted.
quoted() {
  local word out=""
  for word in "$@"; do
    if [[ $word =~ ^[A-Za-z0-9_./:=+,-]+$ ]]; then
      out+=" $word"
    else
      out+=" '${word//\'/\'\\\'\'}'"
    fi
  done
  printf '%s' "$out"
}
run() { echo "\$ panelcraft-cli$(quoted "$@")"; "$cli" --home "$home" "$@"; echo; }
run project new Demo --file "$home/demo.lmx"
run store put page0 Start
run store put pgcn0 "CLS(0);DS16(10,10,'Panelcraft 你好',15);BOX(0,0,100,100,1);CIRF(50,60,20,4);"
run rom build -o "$home/rom.bin"
run rom info "$home/rom.bin"
run render 1 -o "$home/page1.png"
run project save
run project info
echo "scratch home: $home (page 1 drawn in page1.png)"
