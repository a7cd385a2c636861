# Dat2Svg: every plot data file the chain made, drawn as an SVG picture beside
# it. The polar plot is drawn on its polar grid and the arrow fields in one
# colour, each at one scale on both axes, as Dat2Svg recognises them; the
# labelled series gets grid lines.
set -euo pipefail
cd "$OUT"
"$BIN/Dat2Svg" polar_plot.dat
"$BIN/Dat2Svg" swirl_arrows.dat
"$BIN/Dat2Svg" swirl_arrows_db.dat
"$BIN/Dat2Svg" series_labelled.dat /g
"$BIN/Dat2Svg" Raw_Demo.dat
echo "Dat2Svg: the pictures of the chain's plot files:"
for svg in polar_plot swirl_arrows swirl_arrows_db series_labelled Raw_Demo; do
  echo "  $OUT/$svg.svg"
done
