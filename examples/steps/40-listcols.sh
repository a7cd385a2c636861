# ListCols: the linear plot file of measured series becomes a text table,
# first column 8 wide with 2 decimals, the others 10 wide with 4.
set -euo pipefail
cd "$OUT"
cp "$EXAMPLES/series.dat" series.dat
printf '8 2  10 4  10 4\n' | "$BIN/ListCols" series.dat series_table.txt >/dev/null
echo "ListCols: series.dat -> series_table.txt"
