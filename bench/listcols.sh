#!/usr/bin/env bash
# ListCols on generated linear plot files of 20 lines x 50,000 points and of
# 50,000 lines x 20 points, against an awk program printing the same table
# from the same file, Miller's format-values printing the same numbers from a
# table already in rows (when Miller is installed; 20 columns only) and the
# I/O floor; then the peak memory of ListCols at 1x, 4x and 16x of 20 lines x
# 3,125 points and of 3,125 lines x 20 points.
set -euo pipefail
bin=$1
source "$(dirname "$0")/ratios.bash"  # also makes $work

generate() { linear_plot_file "$1" "$2" "%.14E" "$3"; }  # lines points file

# The input of the memory measure at a scale: 20 lines of a growing number of
# points, or (with grow=lines) a growing number of lines of 20 points.
memory_case() {
  local n=$((3125 * $1))
  if [ "${grow:-points}" = lines ]; then
    generate "$n" 20 "$work/m.dat"
    shape="$n x 20"
  else
    generate 20 "$n" "$work/m.dat"
    shape="20 x $n"
  fi
  times=$1 command="'$bin/ListCols' '$work/m.dat' '$work/o.txt' < '$work/format'"
}

# The body of a plot file as a table of rows, one column per line.
transpose() {  # plot file, table file
  awk 'BEGIN { RS = "\r\n" }
    NR == 4 { lines = $1 } NR == 5 { points = $1 } NR > 5 { v[NR - 6] = $1 }
    END {
      for (j = 0; j < points; j++) {
        printf "%s", v[j]
        for (i = 1; i < lines; i++) printf " %s", v[i * points + j]
        printf "\n"
      }
    }' "$1" > "$2"
}

# The same table by awk: every value in a field of width w with d decimals,
# five blanks after each value.
cat > "$work/table.awk" <<'AWK'
BEGIN { RS = "\r\n"; f = "%" w "." d "f     " }
NR <= 3 { print $0 "\r"; next }
NR == 4 { lines = $1; print $0 "\r"; next }
NR == 5 { points = $1; print $0 "\r"; next }
{ v[NR - 6] = $1 }
END {
  for (j = 0; j < points; j++) {
    for (i = 0; i < lines; i++) printf f, v[i * points + j]
    printf "\r\n"
  }
}
AWK

run() {  # lines points width decimals
  local lines=$1 points=$2 w=$3 d=$4
  local input=$work/in-$lines-$points.dat
  generate "$lines" "$points" "$input"
  local format=$(for i in $(seq "$((lines < 1024 ? lines : 1024))"); do printf '%d %d ' "$w" "$d"; done)
  echo "$format" > "$work/format"
  local program="'$bin/ListCols' '$input' '$work/ours.txt' < '$work/format'"
  sh -c "$program" >/dev/null
  awk -v w="$w" -v d="$d" -f "$work/table.awk" "$input" > "$work/awk.txt"
  tail -n +6 "$work/ours.txt" | tr -d '\r' | sed 's/ *$//' > "$work/a"
  tail -n +6 "$work/awk.txt" | tr -d '\r' | sed 's/ *$//' > "$work/b"
  cmp -s "$work/a" "$work/b" && same=yes || same=no
  # Miller reads no row of 50,000 numbers (it gives no output for it).
  local miller=
  if has_miller && [ "$lines" -le 1000 ]; then
    transpose "$input" "$work/rows.txt"
    miller="mlr --inidx --ifs ' ' --onidx --ofs '     ' format-values -n -f '%$w.${d}lf' \
      '$work/rows.txt' > '$work/mlr.txt'"
  fi
  compare_with_peers "ListCols $lines x $points" "$program" "$input" "$work/ours.txt" \
    awk "awk -v w=$w -v d=$d -f '$work/table.awk' '$input' > '$work/awk.txt'" mlr "$miller" \
    lean "$(lean_command "$bin" lean_listcols "$input" "$work/ours.txt" "$w" "$d")"
  echo "  (same table as awk: $same)"
}

run 20 50000 10 4
run 50000 20 8 3

peak_memory_at ListCols 1 4 16
grow=lines peak_memory_at ListCols 1 4 16
