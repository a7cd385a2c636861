# Vec_Grid: the complex matrix of a swirling flow becomes a field of arrows,
# once with lengths scaled to the largest magnitude and once in decibels
# (20*log10, from -20 dB as a dot to 0 dB as the longest arrow).
set -euo pipefail
cd "$OUT"
cp "$EXAMPLES/swirl_matrix.dat" swirl_matrix.dat
"$BIN/Vec_Grid" swirl_matrix.dat swirl_arrows.dat >/dev/null
"$BIN/Vec_Grid" swirl_matrix.dat swirl_arrows_db.dat /dB 20 -20 0 >/dev/null
echo "Vec_Grid: swirl_matrix.dat -> swirl_arrows.dat, swirl_arrows_db.dat"
