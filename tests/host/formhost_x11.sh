#!/usr/bin/env bash
# Runs a Lua script through formhost in a real X11 window on a private Xvfb (started and stopped here).
# Usage: formhost_x11.sh FORMHOST SCRIPT [ARGS…]. Skips (exit 77) when Xvfb is not installed.
# QUILLON_XVFB_DPI, when set, is the server's resolution (else Xvfb's own default).
set -euo pipefail
formhost=$1
shift
command -v Xvfb >/dev/null || { echo "Xvfb missing: skipped"; exit 77; }
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 800x600x24 ${QUILLON_XVFB_DPI:+-dpi "$QUILLON_XVFB_DPI"} -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset QUILLON_BACKEND
"$formhost" --registry "$work/registry" --script "$@"
