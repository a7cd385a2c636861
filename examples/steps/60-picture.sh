# Img_Pack and Img_Unpk: the bundled screen picture (a plotted damped
# oscillation, 16,384 bytes) is compressed, the picture deleted (/d), and the
# compressed file expanded again; the result must equal the bundled picture.
set -euo pipefail
cd "$OUT"
cp "$EXAMPLES/plot.pic" plot.pic
"$BIN/Img_Pack" plot /d
"$BIN/Img_Unpk" plot
cmp -s plot.pic "$EXAMPLES/plot.pic" || { echo "Img_Unpk: plot.pic differs from the original"; exit 1; }
echo "Img_Pack: plot.pic ($(wc -c < plot.pic) bytes) -> plot.cmp ($(wc -c < plot.cmp) bytes); Img_Unpk: plot.cmp -> plot.pic, identical"
