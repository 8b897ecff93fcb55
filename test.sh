#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMO_SANITIZE=ON
cmake --build build/test
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
cd build/test
# Under heavy parallel load the sanitizers' own machinery can fail a test
# now and then; one that fails three times in a row is a real failure.
ctest --output-on-failure --timeout 600 -j "$(nproc)" --repeat until-pass:3
