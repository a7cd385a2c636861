# Xy2Circ: scatter curves of (angle in degrees, amplitude) become a polar plot
# on a 20*log10 decibel scale with its centre at -30 dB and circles every
# 10 dB. It takes the scatter file of the table step when there is one,
# otherwise the bundled pickup patterns.
set -euo pipefail
cd "$OUT"
if [ -f polar_points.dat ]; then
  input=polar_points.dat
else
  cp "$EXAMPLES/polar_points.dat" pickup_patterns.dat
  input=pickup_patterns.dat
fi
"$BIN/Xy2Circ" "$input" polar_plot.dat 2 -30 3 10 /deg >/dev/null
echo "Xy2Circ: $input -> polar_plot.dat"
