#!/usr/bin/env bash
# Installs what is missing, builds Kestrelle as it ships (clang, Release with -O2, the shared libraries
# optimised at link time, warnings as errors) with clang's thread-safety analysis in build-release: the
# libraries, the program, its plug-ins and tools, and the benchmarks. Then it runs every benchmark
# program once, briefly, so that each still runs to its end. Each benchmark's rows are printed with
# their counters (its ratios against the floor it measures in the same run): a short run gives rough
# figures, enough to see a step backwards in the CI log.
#
# The tests run in the sanitizer build (scripts/test.sh, optimised with -O1) and the threaded areas'
# again under ThreadSanitizer (scripts/tsan.sh); building them a third time here took a third of
# this stage. lld links.
#
# The thread-safety analysis fails the build on any finding; KESTRELLE_THREAD_SAFETY=WARN only reports
# them, for a developer who works through a list of them.
source "$(dirname "$0")/common.sh"
build_dir="$KESTRELLE_ROOT/build-release"
thread_safety=${KESTRELLE_THREAD_SAFETY:-ERROR}

t0=$(date +%s)
kestrelle_install_packages
CC=clang CXX=clang++ kestrelle_build "$build_dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DKESTRELLE_LINKER=lld \
    -DKESTRELLE_LTO=ON -DKESTRELLE_WERROR=ON -DKESTRELLE_THREAD_SAFETY="$thread_safety" -DKESTRELLE_TESTS=OFF \
    -DKESTRELLE_BENCH=ON
t1=$(date +%s)
status=0

# One benchmark program at a time, so that they do not measure each other. The load benchmark leaves
# out the recordings above 10,000 bricklets (writing and loading a million takes minutes); unset
# here, KESTRELLE_BENCH_LOAD_LIMIT chooses another limit.
export KESTRELLE_BENCH_QUICK=1
export KESTRELLE_BENCH_LOAD_LIMIT=${KESTRELLE_BENCH_LOAD_LIMIT:-10000}
failed=()
for program in "$build_dir"/bin/Bench*; do
    name=$(basename "$program")
    log="$build_dir/bench-$name.log"
    bench_start=$(date +%s)
    if ! "$program" --benchmark_min_time=0.01 --benchmark_format=console --benchmark_color=false \
        --benchmark_counters_tabular=false >"$log" 2>&1; then
        echo "== $name failed after $(($(date +%s) - bench_start)) s"
        tail -n 30 "$log"
        failed+=("$name")
        continue
    fi
    echo "== $name ($(($(date +%s) - bench_start)) s)"
    # The rows and any lines the program adds (ratios of its own), without the machine description.
    grep -vE '^(Running |Run on|CPU Caches|  L[1-3] |Load Average|\*\*\*|-{10,}|Benchmark +Time +CPU|[0-9-]+T[0-9:]+)' "$log" |
        grep -v '^$' || true
done
t3=$(date +%s)
if ((${#failed[@]})); then
    echo "Benchmark programs that failed: ${failed[*]}"
    status=1
fi
echo "Release: set-up and build $((t1 - t0)) s, benchmarks $((t3 - t1)) s"
exit $status
