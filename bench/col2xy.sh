#!/usr/bin/env bash
# Col2Xy on a generated table of 200,000 rows of 6 columns under a few heading
# lines, against an awk program that writes the same three scatter sets from
# the same file, reading it as often as Col2Xy does; then the peak memory of
# Col2Xy for 20,000 and 200,000 rows.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generate() {  # rows file
  awk -v rows="$1" 'BEGIN {
    printf "Generated measurements\r\n\r\n  angle    gain     angle    gain     angle    gain\r\n"
    srand(11)
    for (i = 0; i < rows; i++)
      printf "%8.3f %12.6f %8.3f %12.6f %8.3f %14.8E\r\n", rand() * 360, rand() * 50 - 25,
             rand() * 360, rand() * 1000, rand() * 360, rand() * 1e-3
  }' > "$2"
}

# The same conversion by awk: the width pass, the row pass, then one pass per
# set, each value rounded to the 40 significant bits of a 6-byte real and
# written in the wide real form (a sign place, 15 digits, a 4-digit exponent).
# The file is named once per pass on the command line.
cat > "$work/sets.awk" <<'AWK'
BEGIN { RS = "\r\n" }
function numbers(   i) {
  for (i = 1; i <= NF; i++) if ($i !~ /^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/) return i - 1
  return NF
}
function real6(v,   a, k) {
  if (v == 0) return 0
  a = v < 0 ? -v : v
  k = 39 - int(log(a) / log(2))
  while (a * 2 ^ k >= 2 ^ 40) k--
  while (a * 2 ^ k < 2 ^ 39) k++
  a = int(a * 2 ^ k + 0.5) / 2 ^ k
  return v < 0 ? -a : a
}
function wide(v,   s, e) {
  v = real6(v)
  s = sprintf("%.14E", v)
  e = substr(s, index(s, "E") + 1)
  return sprintf("%s%sE%s%04d", (v < 0 ? "" : " "), substr(s, 1, index(s, "E") - 1),
                 substr(e, 1, 1), substr(e, 2) + 0)
}
FNR == 1 { pass++ }
pass == 1 { n = numbers(); if (n > width) width = n; next }
pass == 2 { if (numbers() == width) rows++; next }
pass == 3 && FNR == 1 { printf "%d\r\n", int(width / 2) }
numbers() == width {
  if (FNR == 1 || !started[pass]) { started[pass] = 1; printf "%d\r\ny\r\nn\r\n", rows }
  x = 2 * (pass - 2) - 1
  printf "%s\r\n%s\r\n", wide($x), wide($(x + 1))
}
AWK

seconds() { local s=$(date +%s.%N); "$@" >/dev/null; echo "$(date +%s.%N) - $s" | bc; }

table=$work/table.txt
generate 200000 "$table"
ours=$(seconds "$bin/Col2Xy" "$table" "$work/ours.dat")
theirs=$(seconds sh -c "awk -f '$work/sets.awk' '$table' '$table' '$table' '$table' '$table' > '$work/awk.dat'")
cmp -s "$work/ours.dat" "$work/awk.dat" && same=yes || same=no
printf 'Col2Xy 200000 x 6: %.3f s, awk: %.3f s, awk/Col2Xy = %.1f (same sets: %s)\n' \
  "$ours" "$theirs" "$(echo "$theirs / $ours" | bc -l)" "$same"

generate 20000 "$work/small.txt"
for f in small.txt table.txt; do
  kb=$( { /usr/bin/time -f %M "$bin/Col2Xy" "$work/$f" "$work/o.dat" >/dev/null; } 2>&1 )
  echo "Col2Xy peak memory, $(wc -l < "$work/$f") lines: $kb KiB"
done
