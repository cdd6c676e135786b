#!/usr/bin/env bash
# Runs a command with a private X display (Xvfb) for window tests, then stops the display.
# JUCE only uses window-manager atoms that already exist, and a bare Xvfb has none, so they are created
# first; without them JUCE's first window dies with BadAtom.
set -euo pipefail
display_number=${KORVO_DISPLAY_NUMBER:-97}
while [ -e "/tmp/.X${display_number}-lock" ]; do display_number=$((display_number + 1)); done
Xvfb ":$display_number" -screen 0 2560x1600x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=":$display_number"
for _ in $(seq 50); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING _NET_WM_NAME _NET_WM_STATE \
  _NET_WM_STATE_ABOVE _NET_WM_STATE_FULLSCREEN _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL \
  _NET_WM_WINDOW_TYPE_DIALOG _NET_ACTIVE_WINDOW _NET_FRAME_EXTENTS _NET_WM_ICON _NET_WM_PID \
  _MOTIF_WM_HINTS XdndAware XdndEnter XdndLeave XdndPosition XdndStatus XdndDrop XdndFinished \
  XdndSelection XdndTypeList XdndActionList XdndActionCopy XdndActionPrivate XdndActionDescription \
  JXSelectionWindowProperty CLIPBOARD TARGETS UTF8_STRING _NET_SUPPORTED _NET_WM_STATE_HIDDEN \
  _NET_WM_WINDOW_OPACITY _NET_WM_USER_TIME _NET_WM_STATE_SKIP_TASKBAR; do
  xprop -root -f "KORVO_$atom" 32a -set "KORVO_$atom" "$atom" >/dev/null 2>&1 || true
done
"$@"
