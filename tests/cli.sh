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

# Numbers past the 64-bit range, sizes no GL context should be asked for, and a pair that has no picture.
for bad in "--bogus" "--level 70" "--level -1" "--level x" "--frames" "--seed abc" "--size 10x10" "--bot" "--powerups" \
    "--frames 9223372036854775808" "--seed 9999999999999999999" "--seed -9223372036854775809" \
    "--level 99999999999999999999" "--dump-level 9223372036854775808" "--frames +-5" \
    "--size 9223372036854775808x640" "--size 360x18446744073709551616" "--size 8192x8192" "--size 4097x640" \
    "--headless --screenshot shot.png"; do
  # shellcheck disable=SC2086
  expect_exit 2 $bad
  [[ $(wc -l <"$OUT/err") -eq 1 ]] || { echo "'$bad' should print one line"; cat "$OUT/err"; exit 1; }
  grep -q -- "${bad%% *}" "$OUT/err" || { echo "'$bad': the error does not name the option"; exit 1; }
done

# A FIFO in the data folder would block the start for ever: the run goes on instead (with one line
# for the log and for the analytics events, which are not kept elsewhere; the caches are made afresh).
for name in riverpush.log analytics-events.log clips.cache sprites.cache; do
  rm -rf "$OUT/fifo"
  mkdir -p "$OUT/fifo"
  mkfifo "$OUT/fifo/$name"
  set +e
  timeout 60 "$BIN" --headless --frames 5 --data-dir "$OUT/fifo" >"$OUT/out" 2>"$OUT/err"
  rc=$?
  set -e
  [[ $rc -eq 0 ]] || { echo "a FIFO $name: exit $rc"; cat "$OUT/err"; exit 1; }
  if [[ $name == riverpush.log ]]; then
    grep -q "riverpush.log is not a plain file" "$OUT/err" || { echo "a FIFO log: no line"; cat "$OUT/err"; exit 1; }
  elif [[ $name == analytics-events.log ]]; then
    grep -q "analytics-events.log is not a plain file" "$OUT/err" || { echo "a FIFO event file: no line"; cat "$OUT/err"; exit 1; }
  fi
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
