# Raw_Demo: the example plot file in its binary form, 86 single-precision
# records (344 bytes), written into the output folder.
set -euo pipefail
cd "$OUT"
"$BIN/Raw_Demo"
echo "Raw_Demo: -> Raw_Demo.dat ($(wc -c < Raw_Demo.dat) bytes)"
