#!/usr/bin/env bash
# ListCols on a generated linear plot file of 20 lines x 50,000 points, against
# an awk program printing the same table from the same file; then the peak
# memory of ListCols for 5,000 and 50,000 points.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generate() {  # lines points file
  awk -v lines="$1" -v points="$2" 'BEGIN {
    printf "-1\r\nBenchmark series\r\nsample\r\n%d\r\n%d\r\n", lines, points
    srand(7)
    for (i = 0; i < lines; i++) for (j = 0; j < points; j++)
      printf "%.14E\r\n", (rand() - 0.5) * 1000
  }' > "$3"
}

# The same table by awk: widths 10, 4 decimals, five blanks after each value.
cat > "$work/table.awk" <<'AWK'
BEGIN { RS = "\r\n" }
NR <= 3 { print $0 "\r"; next }
NR == 4 { lines = $1; print $0 "\r"; next }
NR == 5 { points = $1; print $0 "\r"; next }
{ v[NR - 6] = $1 }
END {
  for (j = 0; j < points; j++) {
    row = ""
    for (i = 0; i < lines; i++) row = row sprintf("%10.4f     ", v[i * points + j])
    print row "\r"
  }
}
AWK

seconds() { local s=$(date +%s.%N); "$@" >/dev/null; echo "$(date +%s.%N) - $s" | bc; }

generate 20 50000 "$work/big.dat"
format=$(for i in $(seq 20); do printf '10 4 '; done)
ours=$(seconds sh -c "echo '$format' | '$bin/ListCols' '$work/big.dat' '$work/ours.txt'")
theirs=$(seconds sh -c "awk -f '$work/table.awk' '$work/big.dat' > '$work/awk.txt'")
tail -n +6 "$work/ours.txt" | tr -d '\r' | sed 's/ *$//' > "$work/a"
tail -n +6 "$work/awk.txt" | tr -d '\r' | sed 's/ *$//' > "$work/b"
cmp -s "$work/a" "$work/b" && same=yes || same=no
printf 'ListCols 20 x 50000: %.3f s, awk: %.3f s, awk/ListCols = %.1f (same table: %s)\n' \
  "$ours" "$theirs" "$(echo "$theirs / $ours" | bc -l)" "$same"

generate 20 5000 "$work/small.dat"
for f in small big; do
  kb=$( { echo "$format" | /usr/bin/time -f %M "$bin/ListCols" "$work/$f.dat" "$work/o.txt" >/dev/null; } 2>&1 )
  echo "ListCols peak memory, $f input: $kb KiB"
done
