#!/usr/bin/env bash
# Runs the fuzz targets built in BUILD (make fuzz): each for SECONDS, from its
# seeds (fuzz/corpus/NAME/) and what earlier runs found (BUILD/corpus/NAME/),
# with its dictionary (NAME.dict) and settings (NAME.options, libFuzzer flags
# one a line). A crash, a leak, a sanitizer report or a timeout fails the run;
# the input is printed in hexadecimal and kept in BUILD/artifacts/NAME/. The
# figures of every run (executions per second, coverage) go to
# BUILD/fuzz-stats.txt.
#
#   fuzz/run.sh BUILD SECONDS [NAME...]    (all targets when no NAME is given)
set -uo pipefail
build=$1 seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets <"$build/fuzz_targets.txt"
fi
stats=$build/fuzz-stats.txt
: >"$stats"
failed=()
for name in "${targets[@]}"; do
  program=$build/bin/fuzz_$name
  [ -x "$program" ] || { echo "fuzz: no target $name in $build"; failed+=("$name"); continue; }
  corpus=$build/corpus/$name artifacts=$build/artifacts/$name log=$build/fuzz-$name.log
  mkdir -p "$corpus" "$artifacts"
  rm -f "$artifacts"/*
  flags=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048
    -artifact_prefix="$artifacts/")
  [ -f "$here/$name.dict" ] && flags+=(-dict="$here/$name.dict")
  [ -f "$here/$name.options" ] && mapfile -t -O ${#flags[@]} flags <"$here/$name.options"
  echo "fuzz: $name for ${seconds}s ..."
  "$program" "${flags[@]}" "$corpus" "$here/corpus/$name" >"$log" 2>&1 </dev/null
  status=$?
  execs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  cov=$(grep -E '^#[0-9]+' "$log" | sed -n 's/.* cov: \([0-9]*\) ft: \([0-9]*\).*/\1 \2/p' | tail -1)
  printf '%-12s %8s exec/s  cov %6s  ft %6s\n' "$name" "${execs:-?}" "${cov%% *}" "${cov##* }" |
    tee -a "$stats"
  found=$(ls "$artifacts" 2>/dev/null)
  if [ $status -ne 0 ] || [ -n "$found" ]; then
    failed+=("$name")
    echo "fuzz: $name FAILED (exit status $status); its report:"
    grep -E 'ERROR|Broken|SUMMARY|runtime error|==[0-9]+==' "$log" | head -20
    for input in "$artifacts"/*; do
      [ -f "$input" ] || continue
      echo "fuzz: the input $input ($(wc -c <"$input") bytes), in hexadecimal:"
      od -An -v -tx1 "$input" | head -64
    done
    echo "fuzz: the whole log is $log; run the input again with $program INPUT"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: every target ran clean (figures in $stats)"
