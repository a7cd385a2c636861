#!/usr/bin/env bash
# Img_Pack /s over a generated tree of 2,000 screen pictures (20 directories
# of 100, the four screen sizes in turn, plot-like content: long stretches of
# zero bytes between strokes), against gzip -1 -k on the same files.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/tree" <<'PY'
import os, random, sys
root = sys.argv[1]
random.seed(7)
sizes = [16384, 32766, 38399, 38559]
for d in range(20):
    folder = os.path.join(root, "D%02d" % d)
    os.makedirs(folder)
    for i in range(100):
        size = sizes[(d * 100 + i) % 4]
        picture = bytearray(size)
        pos = random.randint(20, 1500)
        while pos < size:
            stroke = random.randint(1, 40)
            picture[pos:pos + stroke] = bytes(random.randint(1, 255) for _ in range(min(stroke, size - pos)))
            pos += stroke + random.randint(20, 1500)
        with open(os.path.join(folder, "P%04d.PIC" % i), "wb") as out:
            out.write(picture)
PY

seconds() { local s=$(date +%s.%N); "$@" >/dev/null || return 1; echo "$(date +%s.%N) - $s" | bc; }
total() { find "$work/tree" -name "$1" -printf '%s\n' | awk '{ s += $1 } END { print s }'; }

ours=$(seconds sh -c "cd '$work/tree' && '$bin/Img_Pack' '*' /s /o")
theirs=$(seconds sh -c "cd '$work/tree' && find . -name '*.PIC' -print0 | xargs -0 gzip -1 -k")
count=$(find "$work/tree" -name '*.cmp' | wc -l)
[ "$count" -eq 2000 ] || { echo "Img_Pack wrote $count compressed pictures, not 2000"; exit 1; }
printf 'Img_Pack /s, %d pictures (%d bytes -> %d): %.3f s; gzip -1 -k (-> %d bytes): %.3f s; gzip/Img_Pack = %.1f\n' \
  "$count" "$(total '*.PIC')" "$(total '*.cmp')" "$ours" "$(total '*.gz')" "$theirs" \
  "$(echo "$theirs / $ours" | bc -l)"
