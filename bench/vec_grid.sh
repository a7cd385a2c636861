#!/usr/bin/env bash
# Vec_Grid on generated complex matrices of 500 x 500 and 125,000 x 1 on the
# linear scale, against an awk program doing the same arithmetic in two passes
# and writing the same arrows with printf, Miller doing the same (when
# installed), and against the I/O floor; then the peak memory of Vec_Grid at
# 1x, 4x and 16x of a 125 x 125 matrix.
set -euo pipefail
bin=$1
source "$(dirname "$0")/ratios.bash"  # also makes $work

generate() {  # rows columns file
  awk -v rows="$1" -v cols="$2" 'BEGIN {
    srand(5)
    printf "-1\r\nBenchmark matrix\r\nsample\r\n%d\r\n%d\r\n", 2 * rows, cols
    for (i = 0; i < 2 * rows * cols; i++) printf "%.8f\r\n", rand() * 2 - 1
  }' > "$3"
}

# The input of the memory measure at a scale.
memory_case() {
  local n=$((125 * $1))
  generate "$n" "$n" "$work/m.dat"
  shape="$n x $n" times=$(($1 * $1)) command="'$bin/Vec_Grid' '$work/m.dat' '$work/o.dat'"
}

# The same arrows by awk: the first reading of the file finds the largest
# magnitude, the second writes the curves.
cat > "$work/arrows.awk" <<'AWK'
BEGIN { RS = "\r\n" }
FNR <= 3 { if (NR > FNR) print $0 "\r"; next }
FNR == 4 { lines = $1; next }
FNR == 5 {
  cols = $1; rows = lines / 2; if (NR == FNR) next
  big = rows > cols ? rows : cols; s = largest > 0 ? 0.5 / largest : 1
  sx = cols * s / big; sy = lines * s / big / 2
  printf "%d\r\n5\r\n", lines * cols / 2; next
}
{ k = FNR - 6; r = int(k / (2 * cols)); j = k % cols; imag = int(k / cols) % 2 }
NR == FNR { if (!imag) re[j] = $1; else { m = sqrt(re[j] * re[j] + $1 * $1); if (m > largest) largest = m }; next }
!imag { re[j] = $1; next }
{
  x = re[j]; y = $1; x0 = j + 1; y0 = rows - r
  dx = x * sx; dy = y * sy; p = x * sy; q = y * sx
  if (n++) printf "5\r\n"
  printf "y\r\nn\r\n% .10E\r\n% .10E\r\n% .10E\r\n% .10E\r\n% .10E\r\n% .10E\r\n% .10E\r\n% .10E\r\n% .10E\r\n% .10E\r\n", \
    x0, y0, x0 + dx, y0 + dy, x0 + dx - (0.25 * dx - 0.075 * q), y0 + dy - (0.25 * dy + 0.075 * p), \
    x0 + dx, y0 + dy, x0 + dx - (0.25 * dx + 0.075 * q), y0 + dy - (0.25 * dy - 0.075 * p)
}
AWK

# The same arrows by Miller, reading the file twice as awk does.
cat > "$work/arrows.mlr" <<'MLR'
begin { @largest = 0; @n = 0; @re = {} }
subr p(num v) { print fmtnum(v, "% .10le") . "\r" }
if (FNR <= 3) {
  if (FILENUM == 2) { print $1 . "\r" }
} elif (FNR == 4) {
  @lines = $1;
} elif (FNR == 5) {
  @cols = $1; @rows = @lines // 2;
  if (FILENUM == 2) {
    big = @rows > @cols ? @rows : @cols; s = @largest > 0 ? 0.5 / @largest : 1;
    @sx = @cols * s / big; @sy = @lines * s / big / 2;
    print (@lines * @cols // 2) . "\r\n5\r";
  }
} else {
  k = FNR - 6; r = k // (2 * @cols); j = k % @cols; imag = (k // @cols) % 2;
  if (FILENUM == 1) {
    if (imag == 0) { @re[j] = $1 } else { m = sqrt(@re[j] * @re[j] + $1 * $1); if (m > @largest) { @largest = m } }
  } elif (imag == 0) {
    @re[j] = $1;
  } else {
    x = @re[j]; y = $1; x0 = j + 1; y0 = @rows - r;
    dx = x * @sx; dy = y * @sy; q = y * @sx; pp = x * @sy;
    if (@n > 0) { print "5\r" }
    @n += 1;
    print "y\r\nn\r";
    call p(x0); call p(y0); call p(x0 + dx); call p(y0 + dy);
    call p(x0 + dx - (0.25 * dx - 0.075 * q)); call p(y0 + dy - (0.25 * dy + 0.075 * pp));
    call p(x0 + dx); call p(y0 + dy);
    call p(x0 + dx - (0.25 * dx + 0.075 * q)); call p(y0 + dy - (0.25 * dy - 0.075 * pp));
  }
}
MLR

run() {  # rows columns
  local input=$work/in-$1-$2.dat
  generate "$1" "$2" "$input"
  local program="'$bin/Vec_Grid' '$input' '$work/ours.dat'"
  sh -c "$program" >/dev/null
  awk -f "$work/arrows.awk" "$input" "$input" > "$work/awk.dat"
  # The same lines, numbers agreeing to 1e-10 of their size (Vec_Grid
  # computes in 6-byte reals, awk in doubles).
  paste "$work/ours.dat" "$work/awk.dat" | tr -d '\r' | awk -F '\t' '
    function abs(v) { return v < 0 ? -v : v }
    $1 ~ /E/ && $2 ~ /E/ { if (abs($1 - $2) > 1e-10 * abs($2) + 1e-12) bad++; next }
    $1 != $2 { bad++ }
    END { exit bad > 0 }' && same=yes || same=no
  compare_with_peers "Vec_Grid $1 x $2" "$program" "$input" "$work/ours.dat" \
    awk "awk -f '$work/arrows.awk' '$input' '$input' > '$work/awk.dat'" \
    mlr "mlr --inidx --ifs tab put -q -f '$work/arrows.mlr' '$input' '$input' > '$work/mlr.dat'" \
    lean "$(lean_command "$bin" lean_vec_grid "$input" "$work/ours.dat")"
  echo "  (same arrows as awk: $same)"
}

run 500 500
run 125000 1

peak_memory_at Vec_Grid 1 2 4
