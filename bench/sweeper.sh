#!/usr/bin/env bash
# Sweeper on a generated tree of 20,020 directories (a data file in each leaf,
# 396 plot files in mixed letter case among them), against find deleting the
# same files. Each program gets a fresh copy of the tree; the best of three
# rounds is printed, with the ratio, and the two trees left are compared.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/base" && cd "$work/base"
mkdir -p d{00..19}/e{0..9}/f{00..98}
n=0
for leaf in d*/e*/f*; do
  : > "$leaf/data.dat"
  if (( n % 50 == 0 )); then
    case $(( n / 50 % 3 )) in
      0) name=plot.plt ;; 1) name=PLOT.PLT ;; *) name=Plot.Plt ;;
    esac
    head -c $(( 1000 + n )) /dev/zero > "$leaf/$name"
  fi
  n=$(( n + 1 ))
done
cd "$work"

seconds() { local s=$(date +%s.%N); "$@" >/dev/null; echo "$(date +%s.%N) - $s" | bc; }
best() { [ -z "$1" ] && echo "$2" || echo "$1 $2" | awk '{ print ($2 < $1) ? $2 : $1 }'; }

ours="" theirs=""
for round in 1 2 3; do
  rm -rf ours theirs
  cp -a base ours && cp -a base theirs
  ours=$(best "$ours" "$(seconds "$bin/Sweeper" ours)")
  theirs=$(best "$theirs" "$(seconds find theirs -iname plot.plt -type f -delete)")
done
(cd ours && find . | sort) > ours.list
(cd theirs && find . | sort) > theirs.list
cmp -s ours.list theirs.list && same=yes || same=no
dirs=$(find base -type d | wc -l)
plots=$(find base -iname plot.plt | wc -l)
printf 'Sweeper on %d directories, %d plot files: %.3f s, find: %.3f s, Sweeper/find = %.2f (same files left: %s)\n' \
  "$dirs" "$plots" "$ours" "$theirs" "$(echo "$ours / $theirs" | bc -l)" "$same"
