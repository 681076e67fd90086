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

# The longest input each target is given. The JSON readers take a file nested 100 000 deep
# (about 200 KB of brackets), which the nesting bound must refuse before anything recurses.
declare -A max_len=(
  [fuzz_analytics]=262144 [fuzz_config]=262144 [fuzz_haptic_presets]=262144
  [fuzz_material]=262144 [fuzz_prefab]=262144 [fuzz_preferences]=262144
  [fuzz_profile]=262144 [fuzz_sprite_side]=262144
)
default_max_len=65536

mkdir -p build-fuzz/artifacts build-fuzz/logs
status=0
for seeds in fuzz/corpus/*/; do
  name="$(basename "$seeds")"
  mkdir -p "build-fuzz/corpus/$name"
  log="build-fuzz/logs/$name.log"
  if "build-fuzz/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="${max_len[$name]:-$default_max_len}" \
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
