#!/usr/bin/env bash
# The command line: bad options, the headless run and its scene dump.
set -euo pipefail
BIN="$1"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
export RIVERPUSH_DATA_DIR="$OUT/data"

expect_exit() {
  local want="$1"; shift
  set +e
  "$BIN" "$@" >"$OUT/out" 2>"$OUT/err"
  local got=$?
  set -e
  if [[ "$got" != "$want" ]]; then
    echo "riverpush $* exited $got, expected $want"; cat "$OUT/err"; exit 1
  fi
}

for bad in "--bogus" "--level 70" "--level -1" "--level x" "--frames" "--seed abc" "--size 10x10" "--bot" "--powerups"; do
  # shellcheck disable=SC2086
  expect_exit 2 $bad
  [[ $(wc -l <"$OUT/err") -eq 1 ]] || { echo "'$bad' should print one line"; cat "$OUT/err"; exit 1; }
  grep -q -- "${bad%% *}" "$OUT/err" || { echo "'$bad': the error does not name the option"; exit 1; }
done

expect_exit 0 --headless --frames 30 --dump-scene "$OUT/menu.json"
grep -q '"scene": 0' "$OUT/menu.json"
expect_exit 0 --headless --level 3 --seed 5 --frames 60 --dump-scene -
python3 - "$OUT/out" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["scene"] == 1 and d["frame"] == 60 and abs(d["time"] - 1.0) < 1e-6, d.get("scene")
names = {o["path"] for o in d["objects"]}
for o in d["objects"]:
    assert set(o) >= {"id", "name", "path", "tag", "layer", "active", "position", "rotation", "scale", "components"}
    assert all(0 <= a < 360 for a in o["rotation"]), o["rotation"]
assert any(p.startswith("HUD") for p in names)
PY
# The bot stops at --frames, dumps the scene where it stopped and prints the step times.
expect_exit 0 --bot --level 0 --seed 1 --frames 90 --dump-scene "$OUT/bot.json" --profile
grep -q '"result": "unfinished"' "$OUT/out" || { echo "bot: $(cat "$OUT/out")"; exit 1; }
grep -q 'frame steps over 90 frames' "$OUT/err" || { echo "bot --profile:"; cat "$OUT/err"; exit 1; }
python3 - "$OUT/bot.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["scene"] == 1 and d["frame"] == 90, (d["scene"], d["frame"])
PY

# The boxes and gems of a level, with their fields; the player's gem template is set.
expect_exit 0 --headless --level 17 --seed 1 --frames 1 --dump-scene "$OUT/l17.json"
python3 - "$OUT/l17.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
comps = [c for o in d["objects"] for c in o["components"]]
cajas = [c for c in comps if c["type"] == "PowerUp"]
gemas = [c for c in comps if c["type"] == "Gemas"]
assert cajas and all(c["fields"] == {} for c in cajas), cajas
assert gemas and all(list(c["fields"]) == ["rb", "liftForce", "spinForce", "inwardForce", "gravedad"] for c in gemas), gemas
assert all(c["fields"]["rb"] and c["fields"]["gravedad"] is False for c in gemas)
jugador = next(c for c in comps if c["type"] == "Jugador")
assert jugador["fields"]["gema"], jugador
PY

# Headless, the bot takes the level's box and the scene is written after its outcome: the first box
# ever bursts into five falling gems.
expect_exit 0 --headless --level 17 --seed 1 --powerups --dump-scene "$OUT/caja"
grep -q '"box": 1, "outcome": 7' "$OUT/out" || { echo "no box taken"; cat "$OUT/out"; exit 1; }
python3 - "$OUT/caja-1.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
caidas = [c for o in d["objects"] for c in o["components"] if c["type"] == "Gemas" and c["fields"]["gravedad"]]
assert len(caidas) >= 5, len(caidas)
PY
echo "cli ok"
