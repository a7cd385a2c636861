#!/usr/bin/env bash
# Vec_Grid on a generated 500 x 500 complex matrix on the linear scale,
# against an awk program doing the same arithmetic in two passes and writing
# the same arrows with printf; then the peak memory of Vec_Grid for a 50 x 50
# and the 500 x 500 matrix.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generate() {  # size file
  awk -v n="$1" 'BEGIN {
    srand(5)
    printf "-1\r\nBenchmark matrix\r\nsample\r\n%d\r\n%d\r\n", 2 * n, n
    for (i = 0; i < 2 * n * n; i++) printf "%.8f\r\n", rand() * 2 - 1
  }' > "$2"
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

seconds() { local s=$(date +%s.%N); "$@" >/dev/null; echo "$(date +%s.%N) - $s" | bc; }

generate 500 "$work/big.dat"
ours=$(seconds "$bin/Vec_Grid" "$work/big.dat" "$work/ours.dat")
theirs=$(seconds sh -c "awk -f '$work/arrows.awk' '$work/big.dat' '$work/big.dat' > '$work/awk.dat'")
# The same lines, numbers agreeing to 1e-10 of their size (Vec_Grid computes
# in 6-byte reals, awk in doubles).
paste "$work/ours.dat" "$work/awk.dat" | tr -d '\r' | awk -F '\t' '
  function abs(v) { return v < 0 ? -v : v }
  $1 ~ /E/ && $2 ~ /E/ { if (abs($1 - $2) > 1e-10 * abs($2) + 1e-12) bad++; next }
  $1 != $2 { bad++ }
  END { exit bad > 0 }' && same=yes || same=no
printf 'Vec_Grid 500 x 500: %.3f s, awk: %.3f s, awk/Vec_Grid = %.1f (same arrows: %s)\n' \
  "$ours" "$theirs" "$(echo "$theirs / $ours" | bc -l)" "$same"

generate 50 "$work/small.dat"
for f in small big; do
  kb=$( { /usr/bin/time -f %M "$bin/Vec_Grid" "$work/$f.dat" "$work/o.dat" >/dev/null; } 2>&1 )
  echo "Vec_Grid peak memory, $f input: $kb KiB"
done
