#!/usr/bin/env bash
# Installs what is missing, builds Kestrelle with AddressSanitizer and UndefinedBehaviorSanitizer
# (optimised with -O1: CMakeLists.txt adds it to a Debug build with the sanitizers), warnings as
# errors, and runs every test. The benchmarks are built and run by scripts/release.sh.
source "$(dirname "$0")/common.sh"
build_dir="$KESTRELLE_ROOT/build-test"
t0=$(date +%s)
kestrelle_install_packages
t1=$(date +%s)
kestrelle_build "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DKESTRELLE_SANITIZE=ON -DKESTRELLE_WERROR=ON \
    -DKESTRELLE_TESTS=ON -DKESTRELLE_BENCH=OFF
t2=$(date +%s)
status=0
ctest --test-dir "$build_dir" -j "$KESTRELLE_JOBS" --output-on-failure --no-tests=error || status=$?
t3=$(date +%s)
echo "Set-up: $((t1 - t0)) s, build: $((t2 - t1)) s, tests: $((t3 - t2)) s"
exit $status
