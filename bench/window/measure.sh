#!/usr/bin/env bash
# Measures the app in a window under Xvfb: start-up to the first frame shown,
# then the CPU use and resident memory while a scene is left alone.
#   bench/window/measure.sh APP SCRIPT [SECONDS_TO_SAMPLE]
# SCRIPT drives the app to the scene (see still_*.txt); sampling starts when
# the script has ended and lasts SECONDS_TO_SAMPLE (default 10).
set -euo pipefail
app=$1 script=$2 sample=${3:-10}
here=$(cd "$(dirname "$0")" && pwd)
shim=$(mktemp -d)/first_frame_shim.so
gcc -O2 -shared -fPIC "$here/first_frame_shim.c" -o "$shim" -ldl
# Xvfb picks a display no one else uses and writes its number.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$displayfile" > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
display=:$(cat "$displayfile")
trap 'kill $xvfb 2> /dev/null || true' EXIT
data=$(mktemp -d)
# The script's own length: sum of its waits (frames are few).
script_s=$(awk '$1 == "wait" { s += $2 } END { print s + 1 }' "$script")
start=$(date +%s.%N)
DISPLAY=$display LD_PRELOAD=$shim "$app" --script "$script" --seconds $((${script_s%.*} + sample + 5)) \
  --data-dir "$data" 2> "$data/stderr.txt" &
pid=$!
sleep "$script_s"
read -r u1 s1 < <(awk '{ print $14, $15 }' /proc/$pid/stat)
t1=$(date +%s.%N)
sleep "$sample"
read -r u2 s2 < <(awk '{ print $14, $15 }' /proc/$pid/stat)
t2=$(date +%s.%N)
rss=$(awk '/VmRSS/ { print $2 }' /proc/$pid/status)
hz=$(getconf CLK_TCK)
wait $pid || true
first=$(awk '/^first-frame/ { print $2 }' "$data/stderr.txt")
awk -v u1="$u1" -v s1="$s1" -v u2="$u2" -v s2="$s2" -v t1="$t1" -v t2="$t2" -v hz="$hz" \
    -v start="$start" -v first="$first" -v rss="$rss" 'BEGIN {
  printf "cpu %.1f%% of a core, rss %.1f MB, first frame %.0f ms after start\n",
    100 * ((u2 + s2) - (u1 + s1)) / hz / (t2 - t1), rss / 1024, (first - start) * 1000 }'
rm -rf "$data"
