# Put_Label: two labels added to the measured series from a scripted key
# sequence (NUL P is the Down key, Ctrl-X leaves the form): "start" at (2, 1.5)
# and "peak" at (10, 3).
set -euo pipefail
cd "$OUT"
cp "$EXAMPLES/series.dat" series.dat
printf '2\0P1.5\0Pstart\0P10\0P3\0Ppeak\030' | "$BIN/Put_Label" series.dat series_labelled.dat >/dev/null
echo "Put_Label: series.dat -> series_labelled.dat (labels start and peak)"
