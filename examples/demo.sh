#!/usr/bin/env bash
# Runs the suite's chain on the bundled examples: each step in examples/steps
# (in the order of their numbers) takes the files it needs from examples/ or
# from what an earlier step wrote, and writes its results into the output
# folder.
#
#   demo.sh [PROGRAMS [OUTPUT]]
#
# PROGRAMS is the folder of the built programs: by default build/bin when the
# current folder holds one, else the folder of Col2Xy on the PATH. OUTPUT is
# demo-out in the current folder by default. The demo writes only into a new
# or empty folder, or into its own earlier output, which it marks with a list
# of what it wrote: a folder that holds anything else is refused, and nothing
# in it is deleted.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
programs=${1:-}
if [[ -z $programs ]]; then
  if [[ -d build/bin ]]; then
    programs=build/bin
  elif found=$(command -v Col2Xy); then
    programs=$(dirname "$found")
  else
    echo "demo.sh: no build/bin here and no Col2Xy on the PATH; give the programs' folder." >&2
    exit 1
  fi
fi
export BIN=$(cd "$programs" && pwd)
out=${2:-demo-out}
mark=.plot-suite-demo  # the list of what the demo wrote, one path a line

# Everything under the output folder but the mark, one path a line.
written() { (cd "$OUT" && find . -mindepth 1 ! -path "./$mark" | LC_ALL=C sort); }

mkdir -p "$out"
export OUT=$(cd "$out" && pwd)
export EXAMPLES=$here
if [[ -n $(written) ]]; then
  others=
  [[ -f $OUT/$mark ]] && others=$(written | LC_ALL=C comm -23 - "$OUT/$mark")
  if [[ ! -f $OUT/$mark || -n $others ]]; then
    echo "demo.sh: $OUT holds files that the demo did not write; nothing is deleted." >&2
    echo "Give a new or empty folder, or the demo's own earlier output." >&2
    exit 1
  fi
  (cd "$OUT" && find . -mindepth 1 -maxdepth 1 ! -name "$mark" -exec rm -rf {} +)
fi
# Whatever the steps write is listed, also when one of them fails.
trap 'written > "$OUT/$mark"' EXIT
for step in "$here"/steps/*.sh; do
  bash "$step"
done
echo
echo "The demo's results are in $OUT:"
ls -l "$OUT" | tail -n +2 | awk '{print "  " $NF}'
