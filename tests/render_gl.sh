#!/usr/bin/env bash
# GL checks of the renderer on a virtual display: $1 = game binary (unused here), $2 = build folder.
set -euo pipefail
build="$2"
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run missing" >&2
  exit 1
fi
RIVERPUSH_GL_TESTS=1 xvfb-run -a -s "-screen 0 640x480x24" "$build/render_test" --gtest_filter='RenderGl.*'
