#!/bin/sh
# A short run of every fuzz target over its corpus: BUILD SECONDS.
set -e
BUILD=$1
SECONDS_EACH=${2:-20}
# Inputs that crash a target are kept in BUILD/fuzz-artifacts, out of the source tree.
artifacts="$BUILD/fuzz-artifacts"
mkdir -p "$artifacts"
for target in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  cp -r fuzz/corpus/"$name"/. "$corpus"/ 2>/dev/null || true
  echo "fuzzing $name for ${SECONDS_EACH}s"
  "$target" -max_total_time="$SECONDS_EACH" -max_len=65536 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$artifacts/$name-" "$corpus" 2>"$corpus.log" || {
    tail -40 "$corpus.log"; exit 1; }
  rm -rf "$corpus" "$corpus.log"
done
