# Dat2Svg: every plot data file the chain made, drawn as an SVG picture beside
# it (the polar plot and both arrow fields with the same scale on both axes,
# so that circles stay round and arrows point the right way).
set -euo pipefail
cd "$OUT"
"$BIN/Dat2Svg" polar_plot.dat /e
"$BIN/Dat2Svg" swirl_arrows.dat /e
"$BIN/Dat2Svg" swirl_arrows_db.dat /e
"$BIN/Dat2Svg" series_labelled.dat
"$BIN/Dat2Svg" Raw_Demo.dat
echo "Dat2Svg: the pictures of the chain's plot files:"
for svg in polar_plot swirl_arrows swirl_arrows_db series_labelled Raw_Demo; do
  echo "  $OUT/$svg.svg"
done
