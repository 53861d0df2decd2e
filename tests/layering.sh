#!/usr/bin/env bash
# The engine knows no game: no file under platform/ may include from SCRIPTS/, scenes/, app/ or tools/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bad=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?(SCRIPTS|scenes|app|tools)/' \
  "$ROOT/platform" --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' || true)
if [[ -n "$bad" ]]; then
  echo "platform/ includes game or program code; move the dependency into the game and hand it over at start-up:"
  echo "${bad//$ROOT\//}"
  exit 1
fi
echo "layering: platform/ includes nothing of the game"
