#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")"
started=$SECONDS
./scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMO_SANITIZE=ON
cmake --build build/test
# Headless: GL through Mesa with no display, an audio device that plays
# nothing. llvmpipe on one thread (LP_NUM_THREADS=0 starts no driver thread
# at all) renders a frame some twenty times faster than softpipe, so whole
# games can be played in tests, while the leak checker still never meets a
# driver thread in mid-exit (its tracer crashes on those) and parallel tests
# do not oversubscribe the cores. The leak checker skips thread-local storage
# (our code keeps nothing there) and is told what Mesa, SDL and the C library
# keep until exit.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0:use_tls=0"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build/test
# Under heavy parallel load the sanitizers' own machinery can fail a test
# now and then; one that fails three times in a row is a real failure.
log=Testing/test-run.log
mkdir -p Testing
status=0
ctest --output-on-failure --timeout 600 -j "$(nproc)" --repeat until-pass:3 | tee "$log" || status=$?
# A test that failed an attempt and was not among the final failures passed
# on a retry: worth a look even when the run is green.
failed_attempts=$(sed -nE 's/.*Test +#[0-9]+: ([^ ]+) .*\*\*\*.*/\1/p' "$log" | sort -u)
final_failures=$(sed -nE 's/^[[:space:]]*[0-9]+ - ([^ ]+) .*/\1/p' "$log" | sort -u)
retried=$(comm -23 <(echo "$failed_attempts") <(echo "$final_failures") | sed '/^$/d')
if [ -n "$retried" ]; then
  echo "Passed only on a retry:"
  echo "$retried" | sed 's/^/  /'
fi
echo "test.sh took $(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s"
exit "$status"
