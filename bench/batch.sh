#!/usr/bin/env bash
# Dat2Svg over a folder of 1,000 plot files (two curves of 2,000 points each),
# one run a file: one after the other, against xargs -P running 4, 8 and all
# cores' worth of them at once; the ratios serial / parallel are the speedups
# the README's batch section quotes.
set -euo pipefail
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ratios.bash"

mkdir "$work/plots"
awk -v files=1000 -v dir="$work/plots" 'BEGIN {
  srand(5)
  for (f = 1; f <= files; f++) {
    out = sprintf("%s/run%04d.dat", dir, f)
    printf "-1\r\nRun %d\r\ntwo curves\r\n2\r\n2000\r\n", f > out
    for (c = 1; c <= 2; c++) {
      if (c > 1) printf "2000\r\n" > out
      printf "y\r\nn\r\n" > out
      for (j = 0; j < 2000; j++)
        printf "% .14E\r\n% .14E\r\n", j / 100, c * sin(j / (50 + f)) + rand() / 10 > out
    }
    close(out)
  }
}'

cores=$(nproc)
serial="for f in '$work'/plots/*.dat; do '$bin/Dat2Svg' \"\$f\"; done"
batch() { echo "find '$work/plots' -name '*.dat' -print0 | xargs -0 -n 1 -P $1 '$bin/Dat2Svg'"; }
compare "Dat2Svg, 1000 files one after the other" "$serial" \
  "xargs-P4" "$(batch 4)" "xargs-P8" "$(batch 8)" "xargs-P$cores" "$(batch "$cores")"
echo "  ($(ls "$work"/plots/*.svg | wc -l) pictures, $cores cores)"
