#!/usr/bin/env bash
# Put_Label leaving the form at once on a plot file whose body is 1,000,000
# lines (about 40 MB), so the time is the header and the body copy, against
# cut -c1-255 copying the same lines; then the peak memory of Put_Label for a
# body of 100,000 and of 1,000,000 lines.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generate() {  # lines file
  awk -v n="$1" 'BEGIN {
    printf "-4\r\n1\r\n1.5\r\n2.5\r\nbenchmark label\r\n1\r\n%d\r\n", n
    srand(7)
    for (i = 0; i < n; i++) printf "%.14E %.14E\r\n", rand() * 1000, rand() - 0.5
  }' > "$2"
}

seconds() { local s=$(date +%s.%N); "$@" >/dev/null; echo "$(date +%s.%N) - $s" | bc; }

generate 1000000 "$work/big.dat"
generate 100000 "$work/small.dat"
ours=$(seconds sh -c "printf '\030' | '$bin/Put_Label' '$work/big.dat' '$work/ours.dat'")
theirs=$(seconds sh -c "cut -c1-255 '$work/big.dat' > '$work/cut.dat'")
cmp -s <(tail -n +8 "$work/ours.dat") <(tail -n +8 "$work/cut.dat") && same=yes || same=no
printf 'Put_Label body of 1000000 lines: %.3f s, cut: %.3f s, cut/Put_Label = %.2f (same body: %s)\n' \
  "$ours" "$theirs" "$(echo "$theirs / $ours" | bc -l)" "$same"

for f in small big; do
  kb=$( { printf '\030' | /usr/bin/time -f %M "$bin/Put_Label" "$work/$f.dat" "$work/o.dat" >/dev/null; } 2>&1 )
  echo "Put_Label peak memory, $f input: $kb KiB"
done
