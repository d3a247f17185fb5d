#!/usr/bin/env bash
# Runs a command as a native Wayland client of its own headless Weston: a
# private runtime folder and socket, Qt's Wayland platform plugin, the
# compositor ended with the command. Its exit status is the command's.
set -euo pipefail
runtime=$(mktemp -d "${TMPDIR:-/tmp}/weston.XXXXXX")
chmod 700 "$runtime"
socket=wayland-panelcraft
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  >"$runtime/weston.log" 2>&1 &
weston=$!
trap 'kill $weston 2>/dev/null || true; wait $weston 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 200); do
  [ -S "$runtime/$socket" ] && break
  kill -0 $weston 2>/dev/null || break
  sleep 0.05
done
if [ ! -S "$runtime/$socket" ]; then
  echo "weston did not start:" >&2
  cat "$runtime/weston.log" >&2
  exit 1
fi
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
