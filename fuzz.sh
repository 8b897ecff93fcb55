#!/usr/bin/env bash
# ./fuzz.sh TARGET SECONDS: runs one libFuzzer target (fuzz/TARGET.cpp) for a
# bounded time, starting from the builder's seed corpus.
set -euo pipefail
cd "$(dirname "$0")"
if [ $# -ne 2 ]; then
  echo "usage: ./fuzz.sh TARGET SECONDS" >&2
  exit 2
fi
target=$1 seconds=$2
./scripts/setup.sh
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link,address,undefined \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined \
  -DVEMO_FUZZ=ON -DVEMO_TESTS=OFF -DVEMO_BENCH=OFF
cmake --build build/fuzz --target "fuzz_$target" vemo-data
corpus=$PWD/build/fuzz/corpus/$target
mkdir -p "$corpus"
build/fuzz/tools/vemo-data fuzz-corpus "$PWD/build/fuzz/corpus" "$target"
# The targets that upload images run Mesa headless, as the tests do, and
# the leak checker is told what Mesa and SDL keep until exit.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy GALLIUM_DRIVER=softpipe MESA_SHADER_CACHE_DISABLE=true
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0:use_tls=0"
# A crash, leak or slow input is written beside the corpus folder, as
# build/fuzz/corpus/TARGET-crash-<hash>, not into the current directory.
exec "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -artifact_prefix="$corpus-" "$corpus"
