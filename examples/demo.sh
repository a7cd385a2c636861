#!/usr/bin/env bash
# Runs the suite's chain on the bundled examples: each step in examples/steps
# (in the order of their numbers) takes the files it needs from examples/ or
# from what an earlier step wrote, and writes its results into the output
# folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export BIN=$(cd "${1:-build/bin}" && pwd)
mkdir -p "${2:-demo-out}"
export OUT=$(cd "${2:-demo-out}" && pwd)
export EXAMPLES=$here
rm -rf "${OUT:?}"/*
for step in "$here"/steps/*.sh; do
  bash "$step"
done
echo
echo "The demo's results are in $OUT:"
ls -l "$OUT" | tail -n +2 | awk '{print "  " $NF}'
