#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for SECONDS (default 20) on its
# seed corpus under fuzz/corpus/<target>/. New inputs go to build-fuzz/corpus/<target>/, crashes
# to build-fuzz/artifacts/. For a longer run by hand: fuzz/run.sh 600, or a single target:
#   build-fuzz/fuzz/fuzz_vec3 build-fuzz/corpus/fuzz_vec3 fuzz/corpus/fuzz_vec3
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
jobs="${JOBS:-$(nproc)}"

cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBFUSE_FUZZ=ON -DORBFUSE_TESTS=OFF -DORBFUSE_BENCH=OFF \
  -DORBFUSE_WERROR=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target orbfuse_fuzzers

mkdir -p build-fuzz/artifacts build-fuzz/logs
status=0
for seeds in fuzz/corpus/*/; do
  name="$(basename "$seeds")"
  mkdir -p "build-fuzz/corpus/$name"
  log="build-fuzz/logs/$name.log"
  if "build-fuzz/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$name-" \
      "build-fuzz/corpus/$name" "$seeds" >"$log" 2>&1; then
    echo "$name: $(grep -m1 '^Done' "$log" || echo done), corpus $(ls "build-fuzz/corpus/$name" | wc -l) new inputs"
  else
    echo "$name: FAILED (full log in $log)"
    tail -n 60 "$log"
    status=1
  fi
done
exit "$status"
