#!/usr/bin/env bash
# Xy2Circ on a generated scatter file of 10 curves x 100,000 (angle, magnitude)
# points on the 10 dB scale, against an awk program doing the same arithmetic
# (decibels, sine and cosine) and writing the same values with printf, Miller
# doing the same (when installed), and against the I/O floor; then the peak
# memory of Xy2Circ at 1x, 4x and 16x of 6,250 points a curve.
set -euo pipefail
bin=$1
source "$(dirname "$0")/ratios.bash"  # also makes $work

generate() {  # points file
  awk -v points="$1" 'BEGIN {
    srand(7)
    printf "-1\r\nBenchmark pattern\r\nsample\r\n10\r\n%d\r\n", points
    for (c = 0; c < 10; c++) {
      if (c) printf "%d\r\n", points
      printf "y\r\nn\r\n"
      for (i = 0; i < points; i++) printf "%.6f\r\n%.8f\r\n", i * 360 / points, 0.001 + rand()
    }
  }' > "$2"
}

# The input of the memory measure at a scale.
memory_case() {
  local points=$((6250 * $1))
  generate "$points" "$work/m.dat"
  rm -f "$work/o.dat"
  shape="10 x $points" times=$1 command="'$bin/Xy2Circ' '$work/m.dat' '$work/o.dat' 1 -40 4 10 /deg"
}

# The same plot by awk: min -40, 4 circles of step 10, angles in degrees.
cat > "$work/polar.awk" <<'AWK'
function point(r, t) { printf "% .14E\r\n% .14E\r\n", r * sin(hp - t), r * cos(hp - t) }
BEGIN {
  RS = "\r\n"; pi = 3.14159265358979324; hp = pi / 2; n = 4; step = 10; min = -40
  split("255 170 238 252 204 250 246 250", p); for (i = 0; i < 8; i++) pattern[i] = p[i + 1]
}
NR <= 3 { print $0 "\r"; next }
NR == 4 { curves = $1; printf "%d\r\n", curves + 36 + n; next }
NR == 5 { points = $1; printf "%d\r\ny\r\nn\r\n", points; flags = 2; curve = 1; next }
flags > 0 { flags--; next }
count { points = $1; printf "%d\r\ny\r\nn\r\ndotted %d\r\n", points, pattern[curve % 8]; count = 0; flags = 2; curve++; next }
!have { a = $1; have = 1; next }
{
  have = 0; m = $1
  v = m > 0 ? 10 * log(m) / 2.30258509299 : min
  r = v - min; if (r < 0) r = 0
  point(r, pi * a / 180)
  if (++done == points) { done = 0; if (curve < curves) count = 1 }
}
END {
  R = 1.2 * n * step
  for (k = 0; k < 36; k++) {
    t = pi * 10 * k / 180
    if (k % 3 == 0) printf "-1\r\n% .14E\r\n% .14E\r\n%d\r\n", 1.05 * R * sin(hp - t) - n * 0.03 * step, 1.05 * R * cos(hp - t), 10 * k
    if (k % 9) printf "-2\r\n-3\r\n1\r\n"
    printf "2\r\ny\r\nn\r\n"; point(0, t); point(R, t)
  }
  for (c = 1; c <= n; c++) {
    printf "-1\r\n% .14E\r\n% .14E\r\n%.1f\r\n-3\r\n1\r\n361\r\ny\r\nn\r\n", n * 0.01 * step, n * 0.03 * step + c * step, min + c * step
    for (a = 0; a <= 360; a++) point(c * step, pi * a / 180)
  }
}
AWK

# The same plot by Miller (every value in the wide form of a double).
cat > "$work/polar.mlr" <<'MLR'
begin {
  @pi = 3.14159265358979324; @hp = @pi / 2; @n = 4; @step = 10; @min = -40;
  @pattern = [255, 170, 238, 252, 204, 250, 246, 250];
  @flags = 0; @count = 0; @have = 0; @done = 0; @curve = 1; @a = 0;
}
subr point(num r, num t) {
  print fmtnum(r * sin(@hp - t), "% .14le") . "\r\n" . fmtnum(r * cos(@hp - t), "% .14le") . "\r";
}
if (NR <= 3) {
  print $1 . "\r";
} elif (NR == 4) {
  @curves = $1; print (@curves + 36 + @n) . "\r";
} elif (NR == 5) {
  @points = $1; print @points . "\r\ny\r\nn\r"; @flags = 2;
} elif (@flags > 0) {
  @flags -= 1;
} elif (@count == 1) {
  @points = $1; @curve += 1;
  print @points . "\r\ny\r\nn\r\ndotted " . @pattern[(@curve - 1) % 8 + 1] . "\r";
  @count = 0; @flags = 2;
} elif (@have == 0) {
  @a = $1; @have = 1;
} else {
  @have = 0; m = $1;
  v = m > 0 ? 10 * log10(m) : @min;
  r = v - @min; if (r < 0) { r = 0 }
  call point(r, @pi * @a / 180);
  @done += 1;
  if (@done == @points) { @done = 0; if (@curve < @curves) { @count = 1 } }
}
end {
  R = 1.2 * @n * @step;
  for (int k = 0; k < 36; k += 1) {
    t = @pi * 10 * k / 180;
    if (k % 3 == 0) {
      print "-1\r\n" . fmtnum(1.05 * R * sin(@hp - t) - @n * 0.03 * @step, "% .14le") . "\r\n"
        . fmtnum(1.05 * R * cos(@hp - t), "% .14le") . "\r\n" . (10 * k) . "\r";
    }
    if (k % 9 != 0) { print "-2\r\n-3\r\n1\r" }
    print "2\r\ny\r\nn\r";
    call point(0, t); call point(R, t);
  }
  for (int c = 1; c <= @n; c += 1) {
    print "-1\r\n" . fmtnum(@n * 0.01 * @step, "% .14le") . "\r\n" . fmtnum(@n * 0.03 * @step + c * @step, "% .14le")
      . "\r\n" . fmtnum(@min + c * @step, "%.1lf") . "\r\n-3\r\n1\r\n361\r\ny\r\nn\r";
    for (int a = 0; a <= 360; a += 1) { call point(c * @step, @pi * a / 180) }
  }
}
MLR

generate 100000 "$work/big.dat"
program="'$bin/Xy2Circ' '$work/big.dat' '$work/ours.dat' 1 -40 4 10 /deg"
rm -f "$work/ours.dat"
sh -c "$program" >/dev/null
awk -f "$work/polar.awk" "$work/big.dat" > "$work/awk.dat"
# The same lines, numbers agreeing to 1e-9 (awk's logarithm is not the
# 6-byte one).
paste "$work/ours.dat" "$work/awk.dat" | tr -d '\r' | awk -F '\t' '
  $1 ~ /E/ && $2 ~ /E/ { d = $1 - $2; if (d < 0) d = -d; if (d > 1e-9) bad++; next }
  $1 != $2 { bad++ }
  END { exit bad > 0 }' && same=yes || same=no
# The output exists after the first run: each run is told to overwrite it.
compare_with_peers "Xy2Circ 10 x 100000" "echo y | $program" "$work/big.dat" "$work/ours.dat" \
  awk "awk -f '$work/polar.awk' '$work/big.dat' > '$work/awk.dat'" \
  mlr "mlr --inidx --ifs tab put -q -f '$work/polar.mlr' '$work/big.dat' > '$work/mlr.dat'" \
  lean "$(lean_command "$bin" lean_xy2circ "$work/big.dat" "$work/ours.dat" -40 4 10)"
echo "  (same plot as awk: $same)"

peak_memory_at Xy2Circ 1 4 16
