# Install: a graphics directory holding a copy of the installer, answered
# from a script: VGA in yellow on blue, an Epson on the first parallel port
# for screen dumps, a LaserJet reached by a command of our own for
# high-resolution plots, no disk paging, and every plot question answered.
set -euo pipefail
mkdir -p "$OUT/graphics"
cd "$OUT/graphics"
cp "$BIN/Install" Install
answers=(
  4 14 1                     # VGA, foreground yellow, background blue
  1 3                        # screen dumps: Epson on Lpt1
  3 6 "lpr -P laser ZOVE.PLT" # high resolution: LaserJet, sent by a command
  N                          # no disk paging
  n                          # answer the plot questions
)
{
  printf '%s\n' "${answers[@]}"
  printf 'h'                 # orientation: one key, no Enter
  printf '%s\n' 1400 1100 150 n 1 1 1 2 n y n 3
} | ./Install > install-screen.txt
rm Install
echo "Install: -> graphics/Environ.par, Plot.bat, Two_d.bat, Three_d.bat, Scatter.bat"
