# Timing helpers of the benchmark scripts (sourced, not run on its own).
#
# compare LABEL PROGRAM [NAME COMMAND]...: times the shell command PROGRAM and
# each peer COMMAND in turn, BENCH_ROUNDS rounds (3 unless set), and prints the
# best wall time of each with the ratio program/peer. The peer named "floor"
# is the I/O floor made by floor_command. Every command writes its own output
# file and nothing to standard output.

bench_rounds=${BENCH_ROUNDS:-3}

# The scratch directory of the script, removed when it ends.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { local s=$(date +%s.%N); "$@" >/dev/null; echo "$(date +%s.%N) - $s" | bc; }

# The I/O floor of a run: reading INPUT once and writing BYTES bytes to OUT.
floor_command() {  # input bytes out
  echo "cat '$1' >/dev/null && head -c $2 /dev/zero > '$3'"
}

has_miller() { command -v mlr >/dev/null 2>&1; }

# A linear plot file of LINES lines of POINTS random values from -500 to 500
# (always the same ones), each written with the printf FORMAT, under a title.
linear_plot_file() {  # lines points format file
  awk -v lines="$1" -v points="$2" -v format="$3\r\n" 'BEGIN {
    printf "-1\r\nBenchmark series\r\nsample\r\n%d\r\n%d\r\n", lines, points
    srand(7)
    for (i = 0; i < lines; i++) for (j = 0; j < points; j++)
      printf format, (rand() - 0.5) * 1000
  }' > "$4"
}

# The command of the lean program NAME (bench/NAME.cpp, built into BUILD/lean
# beside BUILD/bin) reading INPUT and writing OUTPUT.lean, its ARGS after
# them; empty when it is not built.
lean_command() {  # bin name input output args...
  local lean=$1/../lean/$2 input=$3 output=$4
  shift 4
  [ -x "$lean" ] && echo "'$lean' '$input' '$output.lean' $*" || true
}

# compare_with_peers LABEL PROGRAM INPUT OUTPUT [NAME COMMAND]...: compare
# with the peers, then the I/O floor (INPUT read, as many bytes written as the
# program wrote to OUTPUT). A peer with an empty command is left out, and so
# is mlr when Miller is not installed. The lean peer's output is compared with
# the program's (from a run before this call) and the outcome told after the
# times.
compare_with_peers() {
  local label=$1 program=$2 input=$3 output=$4 note=
  shift 4
  local -a peers=()
  while [ $# -ge 2 ]; do
    if [ -n "$2" ] && { [ "$1" != mlr ] || has_miller; }; then
      peers+=("$1" "$2")
      if [ "$1" = lean ]; then
        sh -c "$2" >/dev/null
        cmp -s "$output" "$output.lean" && note=yes || note=no
      fi
    fi
    shift 2
  done
  compare "$label" "$program" "${peers[@]}" \
    floor "$(floor_command "$input" "$(wc -c < "$output")" "$output.floor")"
  [ -z "$note" ] || echo "  (same bytes as lean: $note)"
}

compare() {
  local label=$1 program=$2
  shift 2
  local -a names=() commands=() best=()
  while [ $# -ge 2 ]; do
    names+=("$1")
    commands+=("$2")
    shift 2
  done
  local ours='' t i k
  for ((i = 0; i < bench_rounds; i++)); do
    t=$(seconds sh -c "$program")
    if [ -z "$ours" ] || [ "$(echo "$t < $ours" | bc)" = 1 ]; then ours=$t; fi
    for k in "${!commands[@]}"; do
      t=$(seconds sh -c "${commands[$k]}")
      if [ -z "${best[$k]:-}" ] || [ "$(echo "$t < ${best[$k]}" | bc)" = 1 ]; then best[$k]=$t; fi
    done
  done
  printf '%s: %.3f s' "$label" "$ours"
  for k in "${!names[@]}"; do
    printf '; %s %.3f s, program/%s = %.2f' "${names[$k]}" "${best[$k]}" "${names[$k]}" \
      "$(echo "$ours / ${best[$k]}" | bc -l)"
  done
  echo
}

# The peak memory of a program on growing inputs: for each SCALE the script's
# memory_case SCALE generates an input and sets shape (its size in words),
# times (how many times the smallest it is) and command (the program's run on
# it); one line is printed for each.
peak_memory_at() {  # name scale...
  local name=$1 scale shape times command
  shift
  for scale in "$@"; do
    memory_case "$scale"
    echo "$name peak memory, $shape (${times}x): $(peak_kib "$command") KiB"
  done
}

# The peak resident memory in KiB of the shell command.
peak_kib() {
  local report
  report=$(mktemp)
  /usr/bin/time -f %M -o "$report" sh -c "$1" >/dev/null 2>&1 || true
  tail -n 1 "$report"
  rm -f "$report"
}
