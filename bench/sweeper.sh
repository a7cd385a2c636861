#!/usr/bin/env bash
# Sweeper on a generated tree of 20,020 directories (a data file in each leaf,
# 396 plot files in mixed letter case among them), against find deleting the
# same files (and fd -j1 when it is installed, as fd or fdfind), and against
# an I/O floor: reading every directory of the tree once (ls -Rf). Each
# program gets a fresh copy of the tree; the best of three rounds is printed,
# with the ratios program / peer, and the trees left are compared.
# Then a tree of 100,100 directories (200 plot files), against fd with its
# default threads (one for each core), fd -j1 and find, each run on the same
# tree with its plot files put back before it (not timed).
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

fd=""
for candidate in fd fdfind; do
  command -v "$candidate" >/dev/null && { fd=$candidate; break; }
done

seconds() { local s=$(date +%s.%N); "$@" >/dev/null; echo "$(date +%s.%N) - $s" | bc; }
best() { [ -z "$1" ] && echo "$2" || echo "$1 $2" | awk '{ print ($2 < $1) ? $2 : $1 }'; }
ratio() { echo "$1 / $2" | bc -l; }
fd_delete() { "$fd" -j1 -I -t f -i -g plot.plt "$1" -X rm; }

ours="" find_time="" fd_time="" floor=""
for round in 1 2 3; do
  rm -rf ours find fd floor
  cp -a base ours && cp -a base find && cp -a base floor
  [ -n "$fd" ] && cp -a base fd
  sync
  ours=$(best "$ours" "$(seconds "$bin/Sweeper" ours)")
  find_time=$(best "$find_time" "$(seconds find find -iname plot.plt -type f -delete)")
  [ -n "$fd" ] && fd_time=$(best "$fd_time" "$(seconds fd_delete fd)")
  floor=$(best "$floor" "$(seconds ls -Rf floor)")
done
(cd ours && find . | sort) > ours.list
(cd find && find . | sort) > find.list
same=yes
cmp -s ours.list find.list || same=no
if [ -n "$fd" ]; then
  (cd fd && find . | sort) > fd.list
  cmp -s ours.list fd.list || same=no
fi
dirs=$(find base -type d | wc -l)
plots=$(find base -iname plot.plt | wc -l)
line=$(printf 'Sweeper on %d directories, %d plot files: %.3f s, find: %.3f s' "$dirs" "$plots" "$ours" "$find_time")
[ -n "$fd" ] && line+=$(printf ', %s -j1: %.3f s' "$fd" "$fd_time")
line+=$(printf ', floor (ls -Rf): %.3f s; Sweeper/find = %.2f' "$floor" "$(ratio "$ours" "$find_time")")
[ -n "$fd" ] && line+=$(printf ', Sweeper/fd = %.2f' "$(ratio "$ours" "$fd_time")")
line+=$(printf ', Sweeper/floor = %.2f (same files left: %s)' "$(ratio "$ours" "$floor")" "$same")
echo "$line"
[ -n "$fd" ] || echo "  (fd is not installed: apt-get install fd-find)"

# The large tree: d00..d99/e0..e9/f00..f99, a plot file in every 500th leaf.
mkdir -p "$work/large" && cd "$work/large"
mkdir -p d{00..99}/e{0..9}/f{00..99}
n=0
for leaf in d*/e*/f*; do
  (( n % 500 == 0 )) && echo "$leaf/plot.plt"
  n=$(( n + 1 ))
done > "$work/plots.list"
cd "$work"
restore() { (cd "$work/large" && xargs -a "$work/plots.list" touch); }
fd_all() { "$fd" -I -t f -i -g plot.plt "$1" -X rm; }
large_ours="" large_fd="" large_fd1="" large_find=""
for round in 1 2 3; do
  restore && large_ours=$(best "$large_ours" "$(seconds "$bin/Sweeper" large)")
  restore && large_find=$(best "$large_find" "$(seconds find large -iname plot.plt -type f -delete)")
  if [ -n "$fd" ]; then
    restore && large_fd=$(best "$large_fd" "$(seconds fd_all large)")
    restore && large_fd1=$(best "$large_fd1" "$(seconds fd_delete large)")
  fi
done
left=$(find large -iname plot.plt | wc -l)
dirs=$(find large -type d | wc -l)
line=$(printf 'Sweeper on %d directories, %d plot files put back each run: %.3f s, find: %.3f s' \
  "$dirs" "$(wc -l < plots.list)" "$large_ours" "$large_find")
[ -n "$fd" ] && line+=$(printf ', %s (%d threads): %.3f s, %s -j1: %.3f s' "$fd" "$(nproc)" "$large_fd" "$fd" "$large_fd1")
line+=$(printf '; Sweeper/find = %.2f' "$(ratio "$large_ours" "$large_find")")
[ -n "$fd" ] && line+=$(printf ', Sweeper/fd = %.2f, Sweeper/fd -j1 = %.2f' \
  "$(ratio "$large_ours" "$large_fd")" "$(ratio "$large_ours" "$large_fd1")")
line+=" (plot files left: $left)"
echo "$line"
