#!/usr/bin/env bash
# Dat2Svg on a generated scatter file of 10 curves x 100,000 points, against
# gnuplot drawing the same points as an SVG of the same size with lines (the
# data handed to it as plain columns), once and as the best of several rounds;
# then the peak memory of Dat2Svg for a curve of 10,000 and of 1,000,000
# points.
set -euo pipefail
bin=$1
command -v gnuplot >/dev/null 2>&1 || { echo "gnuplot is missing: install the package gnuplot-nox"; exit 1; }
source "$(dirname "$0")/ratios.bash"  # also makes $work

# Curve c: a slow wave with noise, 100,000 points; the same values once as a
# plot data file and once as blocks of "x y" lines for gnuplot.
awk -v curves=10 -v points=100000 -v dat="$work/curves.dat" -v txt="$work/curves.txt" 'BEGIN {
  srand(11)
  printf "-1\r\nBenchmark curves\r\n10 x 100000 points\r\n%d\r\n", curves > dat
  for (c = 1; c <= curves; c++) {
    printf "%d\r\ny\r\nn\r\n", points > dat
    if (c > 1) printf "\n\n" > txt
    for (j = 0; j < points; j++) {
      x = j / 1000; y = c + sin(x * c / 7) + (rand() - 0.5) * 0.2
      printf "% .14E\r\n% .14E\r\n", x, y > dat
      printf "%.14E %.14E\n", x, y > txt
    }
  }
}'

cat > "$work/plot.gp" <<GP
set terminal svg size 800,600
set output '$work/gnuplot.svg'
set title 'Benchmark curves'
plot for [i=0:9] '$work/curves.txt' index i with lines notitle
GP

ours=$(seconds "$bin/Dat2Svg" "$work/curves.dat" "$work/ours.svg")
theirs=$(seconds gnuplot "$work/plot.gp")
printf 'Dat2Svg 10 x 100000: %.3f s, gnuplot: %.3f s, gnuplot/Dat2Svg = %.1f\n' \
  "$ours" "$theirs" "$(echo "$theirs / $ours" | bc -l)"
# The same pair, the best of several rounds, as a ratio of the program to
# gnuplot.
compare "Dat2Svg 10 x 100000" "'$bin/Dat2Svg' '$work/curves.dat' '$work/ours.svg'" \
  gnuplot "gnuplot '$work/plot.gp'"
printf 'SVG sizes: Dat2Svg %d bytes, gnuplot %d bytes\n' \
  "$(wc -c < "$work/ours.svg")" "$(wc -c < "$work/gnuplot.svg")"

one_curve() {  # points file
  awk -v points="$1" 'BEGIN {
    printf "1\r\n%d\r\ny\r\nn\r\n", points
    for (j = 0; j < points; j++) printf "% .14E\r\n% .14E\r\n", cos(j / 5000), sin(j / 3000)
  }' > "$2"
}
one_curve 10000 "$work/small.dat"
one_curve 1000000 "$work/big.dat"
for f in small big; do
  kb=$( { /usr/bin/time -f %M "$bin/Dat2Svg" "$work/$f.dat" "$work/o.svg" >/dev/null; } 2>&1 )
  echo "Dat2Svg peak memory, $f input: $kb KiB, picture $(wc -c < "$work/o.svg") bytes"
done
