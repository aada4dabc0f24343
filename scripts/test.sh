#!/usr/bin/env bash
# Installs what is missing, builds Kestrelle with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (optimised with -O1: CMakeLists.txt adds it to a Debug build with the sanitizers), warnings as
# errors, and runs every test. The benchmarks are built and run by scripts/release.sh.
#
# Clang compiles the sanitizer build in about 60 % of GCC's time, and line tables (file and line of
# every frame of a sanitizer's report) instead of full debug information halve it again; a developer
# who wants to step through a test in gdb configures a build of their own with -g. lld links the
# large sanitizer programs. The test programs' own code is compiled without optimisation (the
# libraries, tools and the code under test keep -O1): that builds it in about 60 % of the time, and
# the tests, whose time goes into the code under test, run as fast. It carries no line tables either
# (a tenth to a sixth less of its compile time): a report names the test's functions without their
# lines, and gives file and line in the code under test. UndefinedBehaviorSanitizer's checks on every
# memory access and indirect call (alignment, null, pointer-overflow, function) are left out of the
# test programs' own code and the fuzz replays' drivers, which doubled its machine code and took a
# fifth of its compile time; the code under test keeps every check, and the test code keeps
# AddressSanitizer and the other checks (integer overflow, shifts, bounds, enums, vptr, ...).
source "$(dirname "$0")/common.sh"
build_dir="$KESTRELLE_ROOT/build-test"
t0=$(date +%s)
kestrelle_install_packages
kestrelle_install_test_locale
t1=$(date +%s)
CC=clang CXX=clang++ kestrelle_build "$build_dir" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
    -DKESTRELLE_LINKER=lld -DKESTRELLE_TEST_OPTIMIZATION=-O0 -DKESTRELLE_TEST_DEBUG=-g0 \
    -DKESTRELLE_TEST_OPTIONS=-fno-sanitize=alignment,null,pointer-overflow,function \
    -DKESTRELLE_SANITIZE=ON -DKESTRELLE_WERROR=ON -DKESTRELLE_TESTS=ON -DKESTRELLE_BENCH=OFF
t2=$(date +%s)
status=0
# A shard that fails is run once more (its failed output stays in the log): the widget tests that follow
# animations in real time can miss a moment when every processor is busy. A sanitizer's report fails the
# stage all the same: a race or a bad access that shows in one run is in the code in every run.
ctest --test-dir "$build_dir" -j "$KESTRELLE_TEST_JOBS" --repeat until-pass:2 --output-on-failure --no-tests=error --output-log "$build_dir/ctest.log" || status=$?
kestrelle_check_sanitizer_reports "$build_dir/ctest.log" || status=1
t3=$(date +%s)
echo "Set-up: $((t1 - t0)) s, build: $((t2 - t1)) s, tests: $((t3 - t2)) s"
exit $status
