#!/usr/bin/env bash
# The tool that renders a moment of play still draws one: the frozen player in a real level.
set -euo pipefail
BUILD="$2"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
export RIVERPUSH_DATA_DIR="$OUT/data" LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 640x1000x24" "$BUILD/tool_stage_shot" ice 0 1 "$OUT/ice.png" 360x640
"$BUILD/tool_check_screenshot" "$OUT/ice.png"
