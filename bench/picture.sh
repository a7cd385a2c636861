#!/usr/bin/env bash
# Img_Pack /s over a generated tree of 2,000 screen pictures (20 directories
# of 100, the four screen sizes in turn, plot-like content: long stretches of
# zero bytes between strokes), against gzip -1 -k (and pigz -1 -k when it is
# installed) on the same files, and against an I/O floor: reading every
# picture and writing as many bytes as Img_Pack writes into as many new files.
# Two cases: fresh (no compressed file yet) and over the compressed files of
# the run before, written out to the disk first. Best of three rounds each;
# ratios are program / peer.
# Then the walk: Img_Pack '*' /s /o over a tree of 100,100 directories with
# 100 pictures among them, against fd with its default threads (one for each
# core) and fd -j1 finding the same pictures and compressing them with
# gzip -1 -k; the compressed files are removed before each run (not timed).
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/tree" <<'PY'
import os, random, sys
root = sys.argv[1]
random.seed(7)
sizes = [16384, 32766, 38399, 38559]
for d in range(20):
    folder = os.path.join(root, "D%02d" % d)
    os.makedirs(folder)
    for i in range(100):
        size = sizes[(d * 100 + i) % 4]
        picture = bytearray(size)
        pos = random.randint(20, 1500)
        while pos < size:
            stroke = random.randint(1, 40)
            picture[pos:pos + stroke] = bytes(random.randint(1, 255) for _ in range(min(stroke, size - pos)))
            pos += stroke + random.randint(20, 1500)
        with open(os.path.join(folder, "P%04d.PIC" % i), "wb") as out:
            out.write(picture)
PY

seconds() { local s=$(date +%s.%N); "$@" >/dev/null || return 1; echo "$(date +%s.%N) - $s" | bc; }
best() { [ -z "$1" ] && echo "$2" || echo "$1 $2" | awk '{ print ($2 < $1) ? $2 : $1 }'; }
total() { find "$work/tree" -name "$1" -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }
clean() { find "$work/tree" \( -name '*.cmp' -o -name '*.gz' \) -delete; }
ratio() { echo "$1 / $2" | bc -l; }

pack() { (cd "$work/tree" && "$bin/Img_Pack" '*' /s /o); }
gzip1() { (cd "$work/tree" && find . -name '*.PIC' -print0 | xargs -0 gzip -1 -k -f); }
pigz1() { (cd "$work/tree" && find . -name '*.PIC' -print0 | xargs -0 pigz -1 -k -f); }
have_pigz=no
command -v pigz >/dev/null && have_pigz=yes

# The floor writes the same bytes in the same number of files, made new.
pack >/dev/null
compressed_bytes=$(total '*.cmp')
clean
per_file=$(( (compressed_bytes + 1999) / 2000 ))
floor() {
  rm -rf "$work/floor" && mkdir "$work/floor"
  local s=$(date +%s.%N)
  (cd "$work/tree" && find . -name '*.PIC' -print0 | xargs -0 cat >/dev/null)
  head -c "$compressed_bytes" /dev/zero | split -b "$per_file" -a 4 - "$work/floor/f"
  echo "$(date +%s.%N) - $s" | bc
}

fresh_ours="" fresh_gzip="" fresh_pigz="" over_ours="" over_gzip="" over_pigz="" io=""
for round in 1 2 3; do
  clean
  # Old outputs are on the disk, as those of an earlier day would be.
  sync
  fresh_ours=$(best "$fresh_ours" "$(seconds pack)")
  sync
  over_ours=$(best "$over_ours" "$(seconds pack)")
  sync
  fresh_gzip=$(best "$fresh_gzip" "$(seconds gzip1)")
  sync
  over_gzip=$(best "$over_gzip" "$(seconds gzip1)")
  if [ "$have_pigz" = yes ]; then
    find "$work/tree" -name '*.gz' -delete
    sync
    fresh_pigz=$(best "$fresh_pigz" "$(seconds pigz1)")
    sync
    over_pigz=$(best "$over_pigz" "$(seconds pigz1)")
  fi
  sync
  io=$(best "$io" "$(floor)")
done
count=$(find "$work/tree" -name '*.cmp' | wc -l)
[ "$count" -eq 2000 ] || { echo "Img_Pack wrote $count compressed pictures, not 2000"; exit 1; }
printf 'Img_Pack /s, %d pictures (%d bytes -> %d); I/O floor %.3f s\n' \
  "$count" "$(total '*.PIC')" "$compressed_bytes" "$io"
for case in fresh over; do
  ours_var=${case}_ours gzip_var=${case}_gzip pigz_var=${case}_pigz
  ours=${!ours_var} gz=${!gzip_var} pz=${!pigz_var}
  label=$([ "$case" = fresh ] && echo "fresh:         " || echo "over old files:")
  line=$(printf '  %s Img_Pack %.3f s, gzip -1 %.3f s' "$label" "$ours" "$gz")
  [ "$have_pigz" = yes ] && line+=$(printf ', pigz -1 %.3f s' "$pz")
  line+=$(printf '; Img_Pack/gzip = %.2f' "$(ratio "$ours" "$gz")")
  [ "$have_pigz" = yes ] && line+=$(printf ', Img_Pack/pigz = %.2f' "$(ratio "$ours" "$pz")")
  line+=$(printf ', Img_Pack/floor = %.2f' "$(ratio "$ours" "$io")")
  echo "$line"
done
[ "$have_pigz" = yes ] || echo "  (pigz is not installed: apt-get install pigz)"

fd=""
for candidate in fd fdfind; do
  command -v "$candidate" >/dev/null && { fd=$candidate; break; }
done
mkdir -p "$work/large" && cd "$work/large"
mkdir -p d{00..99}/e{0..9}/f{00..99}
n=0
for leaf in d*/e*/f*; do
  (( n % 1000 == 0 )) && cp "$work/tree/D00/P0000.PIC" "$leaf/P.PIC"
  n=$(( n + 1 ))
done
cd "$work"
clean_large() { find "$work/large" \( -name '*.cmp' -o -name '*.gz' \) -delete; }
pack_large() { (cd "$work/large" && "$bin/Img_Pack" '*' /s /o); }
fd_gzip() { "$fd" "$@" -I -t f -g '*.PIC' "$work/large" -X gzip -1 -k -f; }
large_ours="" large_fd="" large_fd1=""
for round in 1 2 3; do
  clean_large && large_ours=$(best "$large_ours" "$(seconds pack_large)")
  if [ -n "$fd" ]; then
    clean_large && large_fd=$(best "$large_fd" "$(seconds fd_gzip)")
    clean_large && large_fd1=$(best "$large_fd1" "$(seconds fd_gzip -j1)")
  fi
done
clean_large && pack_large >/dev/null
count=$(find "$work/large" -name '*.cmp' | wc -l)
line=$(printf 'Img_Pack /s over %d directories, %d pictures: %.3f s' \
  "$(find "$work/large" -type d | wc -l)" "$count" "$large_ours")
if [ -n "$fd" ]; then
  line+=$(printf ', %s (%d threads) with gzip -1: %.3f s, %s -j1: %.3f s' "$fd" "$(nproc)" "$large_fd" "$fd" "$large_fd1")
  line+=$(printf '; Img_Pack/fd = %.2f, Img_Pack/fd -j1 = %.2f' "$(ratio "$large_ours" "$large_fd")" "$(ratio "$large_ours" "$large_fd1")")
else
  line+="  (fd is not installed: apt-get install fd-find)"
fi
echo "$line"
