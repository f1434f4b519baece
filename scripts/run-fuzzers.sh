#!/bin/sh
# A short run of every fuzz target over its corpus: BUILD SECONDS.
#
# The cost targets (fuzz_*_cost) play each input at the screen's size, where a file that costs
# too much is a finding: a picture may take a second per megabyte of file (one at least) and
# 256 MB. The fuzz build (sanitizers and coverage counters) runs the same pictures 7 to 10
# times slower than a release build, and its process holds memory of its own besides the
# picture's: shadow and redzones (about a fifth more), a quarantine of freed blocks (kept to
# 32 MB here) and some 50 MB of libFuzzer, sanitizer and fontconfig state. The limits below
# are those targets with that overhead; one allocation past 256 MB is a finding as it stands.
set -e
BUILD=$1
SECONDS_EACH=${2:-20}
COST_MAX_LEN=1048576  # bytes: the time limit is reckoned for inputs up to this size
COST_TIMEOUT=10       # seconds: 1 s for a file of up to a megabyte, times the fuzz build's 10
COST_RSS_MB=448       # 256 MB for the picture and a fifth more, 32 + 50 MB for the rest
COST_MALLOC_MB=256
# fontconfig's one-time set-up keeps a block that LeakSanitizer reports; nothing else is let
# pass (see the file).
LSAN_OPTIONS="suppressions=$(pwd)/fuzz/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
# Inputs that crash a target are kept in BUILD/fuzz-artifacts, out of the source tree.
artifacts="$BUILD/fuzz-artifacts"
mkdir -p "$artifacts"
# Worst-case seeds for the cost targets, when the build has their writer.
seeds=""
if [ -x "$BUILD/fuzz/write_cost_seeds" ]; then
  seeds=$(mktemp -d)
  "$BUILD/fuzz/write_cost_seeds" "$seeds"
fi
for target in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  reader=${name%_cost}
  corpus=$(mktemp -d)
  cp -r fuzz/corpus/"$reader"/. "$corpus"/ 2>/dev/null || true
  limits="-max_len=65536 -rss_limit_mb=2048"
  # Freed blocks wait in AddressSanitizer's quarantine before reuse; past a few hundred
  # thousand inputs its default lets them count for gigabytes of resident memory, which the
  # RSS limit would take for a leak of the reader's (live memory stays in the tens of MB).
  asan="quarantine_size_mb=64${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  if [ "$name" != "$reader" ]; then
    limits="-max_len=$COST_MAX_LEN -timeout=$COST_TIMEOUT -rss_limit_mb=$COST_RSS_MB -malloc_limit_mb=$COST_MALLOC_MB"
    asan="quarantine_size_mb=32${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    kind=${reader#fuzz_}
    [ -z "$seeds" ] || for seed in "$seeds/$kind"-*; do
      [ -f "$seed" ] && cp "$seed" "$corpus"/
    done
  fi
  echo "fuzzing $name for ${SECONDS_EACH}s"
  ASAN_OPTIONS=$asan "$target" -max_total_time="$SECONDS_EACH" $limits -print_final_stats=0 \
    -artifact_prefix="$artifacts/$name-" "$corpus" 2>"$corpus.log" || {
    tail -40 "$corpus.log"; exit 1; }
  rm -rf "$corpus" "$corpus.log"
done
[ -z "$seeds" ] || rm -rf "$seeds"
