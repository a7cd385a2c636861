# Col2Xy: the bundled antenna measurement (a title, headings, then columns of
# angle in degrees and the horizontal, vertical and cross-polar magnitudes)
# becomes two scatter curves that share the angle column, (1, 2) and (1, 3),
# ready for the polar plot of the next step; the cross-polar column is left
# out.
set -euo pipefail
cd "$OUT"
cp "$EXAMPLES/antenna.txt" antenna.txt
"$BIN/Col2Xy" antenna.txt polar_points.dat 1 2 1 3 </dev/null
echo "Col2Xy: antenna.txt -> polar_points.dat ($(head -1 polar_points.dat | tr -d '\r') curves of $(sed -n 2p polar_points.dat | tr -d '\r') points)"
