#!/bin/sh
# Captures the program's window under Xvfb with the Qt backend, for looking
# at by eye: scripts build first (cmake --preset default), then
#   tests/screens/capture.sh [folder]      (default: build/screens)
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-"$here/build/screens"}
mkdir -p "$out"
VORNAK_SCREENS="$out" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1400x1000x24" "$here/build/bin/screens_qt_tests"
echo "captures in $out"
ls "$out"
