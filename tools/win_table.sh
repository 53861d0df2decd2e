#!/bin/sh
# Plays every level with the bot for one seed and prints the table of wins:
#   level: W/L, seconds, counted/placed
# then the number of wins. Usage: tools/win_table.sh [SEED] [JOBS] [GAME]
# (defaults: seed 1, 4 levels at a time, build/riverpush).
seed=${1:-1}
jobs=${2:-4}
game=${3:-build/riverpush}
if [ ! -x "$game" ]; then
  echo "win_table: no game at $game (build it first)" >&2
  exit 2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
seq 0 69 | xargs -P "$jobs" -I{} sh -c "'$game' --bot --level {} --seed $seed > '$out/{}.json' 2> /dev/null"
wins=0
for n in $(seq 0 69); do
  line=$(cat "$out/$n.json" 2> /dev/null)
  case "$line" in
    *'"victory"'*) r=W; wins=$((wins + 1)) ;;
    *'"defeat"'*) r=L ;;
    *) echo "$n: no result"; continue ;;
  esac
  secs=$(echo "$line" | sed 's/.*"seconds": \([0-9.]*\).*/\1/')
  counted=$(echo "$line" | sed 's/.*"counted": \([0-9]*\).*/\1/')
  placed=$(echo "$line" | sed 's/.*"placed": \([0-9]*\).*/\1/')
  echo "$n: $r, $secs s, $counted/$placed"
done
echo "wins: $wins of 70 (seed $seed)"
