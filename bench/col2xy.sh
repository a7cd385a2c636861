#!/usr/bin/env bash
# Col2Xy on generated tables of 200,000 rows of 6 columns and of 20,000 rows
# of 60 columns under a few heading lines, against an awk program that writes
# the same scatter sets from the same file (a pass for the width, one for the
# rows, one for the sets), Miller writing the same sets in one pass (when
# installed), and the I/O floor; then the peak memory of Col2Xy at 1x, 4x and
# 16x of 12,500 rows of 6 columns.
set -euo pipefail
bin=$1
source "$(dirname "$0")/ratios.bash"  # also makes $work

generate() {  # rows columns file
  awk -v rows="$1" -v cols="$2" 'BEGIN {
    printf "Generated measurements\r\n\r\n "
    for (j = 0; j < cols / 2; j++) printf "  angle    gain  "
    printf "\r\n"
    srand(11)
    for (i = 0; i < rows; i++) {
      for (j = 0; j < cols; j += 6)
        printf "%8.3f %12.6f %8.3f %12.6f %8.3f %14.8E ", rand() * 360, rand() * 50 - 25,
               rand() * 360, rand() * 1000, rand() * 360, rand() * 1e-3
      printf "\r\n"
    }
  }' > "$3"
}

# The input of the memory measure at a scale.
memory_case() {
  local rows=$((12500 * $1))
  generate "$rows" 6 "$work/m.txt"
  shape="$rows x 6" times=$1 command="'$bin/Col2Xy' '$work/m.txt' '$work/o.dat'"
}

# The same conversion by awk: the width pass, the row pass, then the sets in
# one pass, each value rounded to the 40 significant bits of a 6-byte real and
# written in the wide real form (a sign place, 15 digits, a 4-digit exponent).
# Set k goes to its own file; the files are joined after the pass.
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
pass == 3 && FNR == 1 {
  sets = int(width / 2)
  printf "%d\r\n", sets
  for (k = 1; k <= sets; k++) printf "%d\r\ny\r\nn\r\n", rows > (out k)
}
numbers() == width {
  for (k = 1; k <= sets; k++) printf "%s\r\n%s\r\n", wide($(2 * k - 1)), wide($(2 * k)) > (out k)
}
AWK
# The same sets by Miller, in one pass over the rows of the table's width
# (known here beforehand), each value in the wide form of a double; set k goes
# to its own file, the files are joined after the pass.
cat > "$work/sets.mlr" <<'MLR'
if (NF == @width && is_numeric($[[[1]]])) {
  for (k = 1; k <= @sets; k += 1) {
    print > @out . k, fmtnum($[[[2 * k - 1]]], "% .14le") . "\r\n" . fmtnum($[[[2 * k]]], "% .14le") . "\r"
  }
}
MLR

run() {  # rows columns
  local table=$work/table-$1-$2.txt sets=$(($2 / 2))
  generate "$1" "$2" "$table"
  local program="'$bin/Col2Xy' '$table' '$work/ours.dat'"
  sh -c "$program" >/dev/null
  local parts=$(for k in $(seq "$sets"); do printf "'%s' " "$work/set$k"; done)
  local awk_job="awk -v out='$work/set' -f '$work/sets.awk' '$table' '$table' '$table' > '$work/awk.dat' && cat $parts >> '$work/awk.dat'"
  sh -c "$awk_job"
  cmp -s "$work/ours.dat" "$work/awk.dat" && same=yes || same=no
  compare_with_peers "Col2Xy $1 x $2" "$program" "$table" "$work/ours.dat" awk "$awk_job" \
    mlr "mlr --inidx --ifs ' ' --repifs put -q -s width=$2 -s sets=$sets -s out='$work/m' \
      -f '$work/sets.mlr' '$table' && cat $(for k in $(seq "$sets"); do printf "'%s' " "$work/m$k"; done) > '$work/mlr.dat'" \
    lean "$(lean_command "$bin" lean_col2xy "$table" "$work/ours.dat")"
  echo "  (same sets as awk: $same)"
}

run 200000 6
run 20000 60

peak_memory_at Col2Xy 1 4 16
