#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs built into BUILD/bench,
# then every bench/*.sh script, which times the built programs on generated
# data against a reference command and prints the ratio.
set -euo pipefail
build=$(cd "${1:-build-bench}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for program in "$build"/bench/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" --benchmark_min_time=0.2
done
for script in "$here"/*.sh; do
  [ "$(basename "$script")" = run.sh ] && continue
  echo "== $(basename "$script" .sh)"
  bash "$script" "$build/bin"
done
