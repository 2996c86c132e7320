#!/usr/bin/env bash
# A long window run under Xvfb with random mouse input over every entry,
# sampling the app's resident memory.
#   bench/window/soak.sh APP MINUTES OUT.csv
# Every 60 s a full-screen ad's close button is clicked, the hub is brought
# back (the bar's home button) and the next entry opened from its hub card;
# in between, random clicks and drags land anywhere in the window (the bar
# too). OUT.csv gets "seconds,rss_kB" every 5 s.
set -euo pipefail
app=$1 minutes=$2 out=$3
# Xvfb picks a display no one else uses and writes its number.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$displayfile" > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
display=:$(cat "$displayfile")
data=$(mktemp -d)
trap 'kill $xvfb 2> /dev/null || true; kill $pid 2> /dev/null || true' EXIT
sleep 1
export DISPLAY=$display
"$app" --data-dir "$data" > "$data/stdout.txt" 2>&1 &
pid=$!
sleep 2
win=$(xdotool search --sync --pid "$pid" | head -1)
# Hub cards (window pixels, 540 x 960): ball sort, colour sort, block puzzle.
cards=("95 330" "267 330" "440 330")
echo "seconds,rss_kB" > "$out"
start=$(date +%s)
next_sample=0 next_entry=0 entry=0
while :; do
  now=$(($(date +%s) - start))
  [ "$now" -ge $((minutes * 60)) ] && break
  if ! kill -0 "$pid" 2> /dev/null; then
    echo "the app ended at ${now}s" >&2
    exit 1
  fi
  if [ "$now" -ge "$next_sample" ]; then
    echo "$now,$(awk '/VmRSS/ { print $2 }' /proc/$pid/status)" >> "$out"
    next_sample=$((now + 5))
  fi
  if [ "$now" -ge "$next_entry" ]; then
    # A full-screen ad's close button, home (the bar's button; nothing in
    # the hub), then the next card.
    xdotool mousemove --window "$win" 491 48 click 1; sleep 0.5
    xdotool mousemove --window "$win" 36 48 click 1; sleep 2.5
    xdotool mousemove --window "$win" 270 600 click 1; sleep 0.5
    xdotool mousemove --window "$win" ${cards[$((entry % 3))]} click 1; sleep 2.5
    entry=$((entry + 1))
    next_entry=$((now + 60))
    continue
  fi
  x=$((RANDOM % 540)) y=$((RANDOM % 960))
  if [ $((RANDOM % 4)) -eq 0 ]; then
    xdotool mousemove --window "$win" $x $y mousedown 1 \
      mousemove --window "$win" $((RANDOM % 540)) $((RANDOM % 960)) mouseup 1
  else
    xdotool mousemove --window "$win" $x $y click 1
  fi
  sleep 0.$((1 + RANDOM % 3))
done
echo "hub cards clicked: $entry; entries opened (from the hub's analytics events):" >&2
grep -o '"name":"\(Game\|Toys\)_[^"]*"' "$data/analytics.jsonl" | sort | uniq -c >&2 || true
awk -F, 'NR > 1 { if (min == "" || $2 < min) min = $2; if ($2 > max) max = $2; last = $2 }
  END { printf "rss: min %.1f MB, max %.1f MB, last %.1f MB\n", min / 1024, max / 1024, last / 1024 }' "$out"
grep -c '\[error\]' "$data/log.txt" | sed 's/^/errors logged: /' || true
