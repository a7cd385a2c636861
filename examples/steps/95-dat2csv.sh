# Dat2Csv: the chain's labelled series (side by side, one column a line), the
# polar plot and the complex matrix written as CSV tables beside them, the
# header's titles and labels in a .meta.csv table each.
set -euo pipefail
cd "$OUT"
"$BIN/Dat2Csv" series_labelled.dat /w
"$BIN/Dat2Csv" polar_plot.dat
"$BIN/Dat2Csv" swirl_matrix.dat /c
echo "Dat2Csv: the tables of the chain's plot files:"
for csv in series_labelled series_labelled.meta polar_plot swirl_matrix swirl_matrix.meta; do
  echo "  $OUT/$csv.csv ($(($(wc -l < "$csv.csv") - 1)) rows)"
done
