#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each one for SECONDS (default 60), with
# a corpus folder per target under build-fuzz/corpus/. Seeds come from fuzz/<suite>/seeds/<target>/.
# Exits non-zero when a target finds a crash, a leak or a timeout (its artifact is in build-fuzz/artifacts/).
# Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSPRING_FUZZ=ON -DSPRING_TESTS=OFF -DSPRING_BENCH=OFF
fi
# Every target whose name ends in _fuzzer, wherever its folder defines it.
mapfile -t targets < <(ninja -C "$build" -t targets all |
  sed -n 's/^\([A-Za-z0-9_]*_fuzzer\): phony$/\1/p' | grep -v '^cmake_' | sort -u)
if ((${#targets[@]} == 0)); then
  echo "no fuzz targets found in $build" >&2
  exit 1
fi
jobs=$(nproc); ((jobs > 8)) && jobs=8
cmake --build "$build" --target "${targets[@]}" -j"$jobs"

failed=()
for target in "${targets[@]}"; do
  binary=$(find "$build/fuzz" -type f -name "$target" -perm -u+x | head -n 1)
  if [ -z "$binary" ]; then
    echo "== $target: no executable found under $build/fuzz" >&2
    failed+=("$target")
    continue
  fi
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  for seeds in fuzz/*/seeds/"$target"; do
    [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  done
  echo "== $target: ${seconds}s, corpus $corpus"
  if ! "$binary" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts/" -print_final_stats=1 2>"$build/$target.log"; then
    failed+=("$target")
    tail -n 40 "$build/$target.log" >&2
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/$target.log" | tail -n 2 || true
  fi
done

if ((${#failed[@]})); then
  echo "findings in: ${failed[*]} (see $build/artifacts/)" >&2
  exit 1
fi
echo "all ${#targets[@]} fuzz targets ran ${seconds}s without findings"
