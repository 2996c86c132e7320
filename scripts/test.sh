#!/usr/bin/env bash
# Builds and runs the whole test suite: the unit and behaviour tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target for
# a short fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

cmake --preset test
cmake --build --preset test -j "$jobs"
# No display: drawing (tests, --screenshot) goes through SDL's offscreen video
# driver on Mesa's software GL; the drivers' own lasting allocations are the
# only leaks suppressed. The leak checker does not follow the dynamic TLS of
# the libraries Mesa loads (it reads stale slots and crashes at exit on this
# glibc), so that one interception is off; static TLS is still scanned.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-drivers.supp
ctest --preset test -j "$jobs"

# The app in a real X11 window (Xvfb) on OpenGL, writing its frame as PNG,
# with leak checking on.
if command -v xvfb-run > /dev/null; then
  env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER xvfb-run -a -s "-screen 0 1024x768x24" \
    build/test/app/casual-games --frames 30 --screenshot build/test/xvfb-shot.png \
    --data-dir build/test/xvfb-data --strict
  test -s build/test/xvfb-shot.png
  echo "window under Xvfb: passed"
fi

# Fuzzing: clang's libFuzzer, each target for a few seconds from its corpus.
fuzz_seconds=${CG_FUZZ_SECONDS:-15}
cmake -S fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo > build/fuzz-configure.log
cmake --build build/fuzz -j "$jobs"
shopt -s nullglob
status=0
pids=()
for fuzzer in build/fuzz/bin/fuzz_*; do
  name=$(basename "$fuzzer")
  corpus=fuzz/${name#fuzz_}/corpus
  work=build/fuzz/runs/${name}
  mkdir -p "$work"
  args=(-max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -artifact_prefix="$work/" -print_final_stats=0)
  ("$fuzzer" "${args[@]}" "$work" "$corpus" > "$work/log.txt" 2>&1 && echo "fuzz: $name passed" \
     || { echo "fuzz: $name FAILED"; tail -40 "$work/log.txt"; exit 1; }) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
