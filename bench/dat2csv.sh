#!/usr/bin/env bash
# Dat2Csv on a generated linear plot file of 20 lines x 200,000 points (values
# of four decimals), written as the tidy table line,index,value and, with /w,
# as the wide table index,line 1,...; against an awk program writing the same
# rows from the same file, Miller (when installed) writing the wide table
# from ListCols' table of the same values, and the I/O floor; then the peak
# memory of Dat2Csv, tidy and wide, at 1x, 4x and 16x of 20 lines x 12,500
# points (the wide table holds up to 2^20 values at a time).
set -euo pipefail
bin=$1
source "$(dirname "$0")/ratios.bash"  # also makes $work

generate() { linear_plot_file "$1" "$2" "%.4f" "$3"; }  # lines points file

# The input of the memory measure at a scale, with the options in $options.
memory_case() {
  local points=$((12500 * $1))
  generate 20 "$points" "$work/m.dat"
  shape="20 x $points" times=$1 command="'$bin/Dat2Csv' '$work/m.dat' '$work/m.csv' $options"
}

# The tidy table by awk: every value read back exactly (%.17g).
cat > "$work/tidy.awk" <<'AWK'
BEGIN { RS = "\r\n" }
NR == 4 { lines = $1 }
NR == 5 { points = $1; printf "line,index,value\r\n" }
NR > 5 { i = NR - 6; printf "%d,%d,%.17g\r\n", int(i / points) + 1, i % points + 1, $1 }
AWK
# The wide table by awk: the whole body held, then one row an index.
cat > "$work/wide.awk" <<'AWK'
BEGIN { RS = "\r\n" }
NR == 4 { lines = $1 }
NR == 5 { points = $1 }
NR > 5 { v[NR - 6] = $1 }
END {
  printf "index"
  for (i = 1; i <= lines; i++) printf ",line %d", i
  printf "\r\n"
  for (j = 0; j < points; j++) {
    printf "%d", j + 1
    for (i = 0; i < lines; i++) printf ",%.17g", v[i * points + j]
    printf "\r\n"
  }
}
AWK

# Rows that differ between two tables of numbers, compared as numbers.
differing() {  # table table
  paste -d, "$1" "$2" | awk -F, -v n="$3" 'NR > 1 {
    for (i = 1; i <= n; i++) if ($i + 0 != $(i + n) + 0) { bad++; break }
  } END { print bad + 0 }'
}

input=$work/in.dat
generate 20 200000 "$input"

program="'$bin/Dat2Csv' '$input' '$work/tidy.csv'"
sh -c "$program"
awk -f "$work/tidy.awk" "$input" > "$work/tidy-awk.csv"
compare_with_peers "Dat2Csv 20 x 200000, tidy" "$program" "$input" "$work/tidy.csv" \
  awk "awk -f '$work/tidy.awk' '$input' > '$work/tidy-awk.csv'"
echo "  (rows differing from awk's: $(differing "$work/tidy.csv" "$work/tidy-awk.csv" 3))"

# Miller reads ListCols' table, whose fields are blank-padded: its nidx
# reader splits such lines, its CSV reader does not.
miller=
if has_miller; then
  for i in $(seq 20); do printf '12 4 '; done > "$work/format"
  "$bin/ListCols" "$input" "$work/table.txt" < "$work/format" >/dev/null
  tail -n +6 "$work/table.txt" > "$work/rows.txt"
  miller="mlr --inidx --ifs ' ' --repifs --ocsv --ors crlf cat -n -N index \
    then rename -r '^([0-9]+)\$,line \\1' '$work/rows.txt' > '$work/wide-mlr.csv'"
fi
program="'$bin/Dat2Csv' '$input' '$work/wide.csv' /w"
sh -c "$program"
awk -f "$work/wide.awk" "$input" > "$work/wide-awk.csv"
compare_with_peers "Dat2Csv 20 x 200000, wide (/w)" "$program" "$input" "$work/wide.csv" \
  awk "awk -f '$work/wide.awk' '$input' > '$work/wide-awk.csv'" mlr "$miller"
echo "  (rows differing from awk's: $(differing "$work/wide.csv" "$work/wide-awk.csv" 21))"
if [ -n "$miller" ]; then
  echo "  (rows differing from Miller's: $(differing "$work/wide.csv" "$work/wide-mlr.csv" 21))"
fi

options=
peak_memory_at "Dat2Csv tidy" 1 4 16
options=/w
peak_memory_at "Dat2Csv wide" 1 4 16
