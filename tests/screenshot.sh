#!/usr/bin/env bash
# Renders both scenes under Xvfb with the software renderer and checks the pictures are drawn.
set -euo pipefail
BIN="$1"
BUILD="$2"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
export RIVERPUSH_DATA_DIR="$OUT/data" LIBGL_ALWAYS_SOFTWARE=1
CHECK="$BUILD/tool_check_screenshot"
xvfb-run -a -s "-screen 0 640x1000x24" "$BIN" --screenshot "$OUT/menu.png" --frames 5 --size 360x640 --seed 1
"$CHECK" "$OUT/menu.png" 0.2 0.15 0.8 0.35
# The level: the HUD's top bar (level, gems, goal bar, time) must show.
xvfb-run -a -s "-screen 0 640x1000x24" "$BIN" --screenshot "$OUT/level.png" --level 0 --frames 5 --size 360x640 --seed 1
"$CHECK" "$OUT/level.png" 0.0 0.0 1.0 0.12
# A picture that cannot be written is one line and a failed run.
set +e
xvfb-run -a -s "-screen 0 640x1000x24" "$BIN" --screenshot /dev/full --frames 1 --size 360x640 --seed 1 2>"$OUT/err"
rc=$?
set -e
[[ $rc -ne 0 ]] || { echo "a screenshot to /dev/full exited 0"; exit 1; }
grep -q "cannot write /dev/full" "$OUT/err" || { echo "no line on the failed write"; cat "$OUT/err"; exit 1; }
