#!/usr/bin/env bash
# Builds the fuzz targets with clang as libFuzzer programs (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for the given number of seconds (default 60).
# Each target starts from its seed corpus in fuzz/<Library>/corpus/<Target>/; what it learns is
# kept in build-fuzz/corpus/, and a crashing input lands in build-fuzz/findings/. A finding that
# is fixed goes into the seed corpus, so that ctest replays it from then on.
#   scripts/fuzz.sh [seconds] [target name pattern]
source "$(dirname "$0")/common.sh"
seconds=${1:-60}
pattern=${2:-}
build_dir="$KESTRELLE_ROOT/build-fuzz"
kestrelle_install_packages
CC=clang CXX=clang++ kestrelle_build "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRELLE_FUZZ=ON \
    -DKESTRELLE_TESTS=OFF -DKESTRELLE_WERROR=ON

mkdir -p "$build_dir/findings"
failed=()
for program in "$build_dir"/bin/Fuzz*; do
    name=$(basename "$program")             # Fuzz<Library><Target>
    [[ -z "$pattern" || "$name" == *$pattern* ]] || continue
    found=
    for seeds in "$KESTRELLE_ROOT"/fuzz/*/corpus/*/; do
        library=$(basename "$(dirname "$(dirname "$seeds")")")
        target=$(basename "$seeds")
        if [[ "$name" == "Fuzz$library$target" ]]; then
            found=$seeds
            break
        fi
    done
    if [[ -z "$found" ]]; then
        echo "$name has no seed corpus"
        failed+=("$name")
        continue
    fi
    corpus="$build_dir/corpus/$name"
    mkdir -p "$corpus"
    echo "== $name for $seconds s"
    # Qt's widgets (the view states' reader) keep their platform and font caches for the process.
    if ! ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS=suppressions="$KESTRELLE_ROOT/tests/Support/lsan-qt-suppressions.txt" \
        "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
        -artifact_prefix="$build_dir/findings/$name-" "$corpus" "$found" 2>"$build_dir/findings/$name.log"; then
        tail -n 40 "$build_dir/findings/$name.log"
        failed+=("$name")
    else
        grep -E "stat::number_of_executed_units|cov: " "$build_dir/findings/$name.log" | tail -n 2
    fi
done
if ((${#failed[@]})); then
    echo "Findings (inputs in $build_dir/findings): ${failed[*]}"
    exit 1
fi
echo "No findings"
