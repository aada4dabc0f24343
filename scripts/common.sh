# Shared set-up of the build and test scripts: installs missing packages, configures and builds.
set -euo pipefail

KESTRELLE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Parallel compile jobs; the default is one per processor.
KESTRELLE_JOBS=${KESTRELLE_JOBS:-$(nproc)}
# Parallel test processes: most of a test's time is spent waiting (for threads, time-outs, child
# programs), so four per compile job keep the processors busy; KESTRELLE_TEST_JOBS sets another count.
KESTRELLE_TEST_JOBS=${KESTRELLE_TEST_JOBS:-$((KESTRELLE_JOBS * 4))}
# Source files of a library or test program compiled together in a unity build. With few compile jobs
# a batch of 24 compiles less in all (a header parsed and an inline function compiled once for twice
# as many files: 8 % less processor time for the sanitizer build's libraries); with many, batches of
# 12 keep every processor busy to the end and a changed file recompiles fewer others.
KESTRELLE_UNITY_BATCH_SIZE=${KESTRELLE_UNITY_BATCH_SIZE:-$((KESTRELLE_JOBS <= 4 ? 24 : 12))}

kestrelle_install_packages() {
    local missing=()
    local pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done < "$KESTRELLE_ROOT/scripts/packages.txt"
    if ((${#missing[@]})); then
        echo "Installing missing packages: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
}

# kestrelle_install_test_locale: the tests of number texts also run in a locale with a decimal comma
# (German), which a fresh machine does not have.
kestrelle_install_test_locale() {
    locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' || localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
}

# kestrelle_build <build-dir> [cmake options...]
kestrelle_build() {
    local dir=$1
    shift
    cmake -S "$KESTRELLE_ROOT" -B "$dir" -G Ninja -DKESTRELLE_UNITY_BATCH_SIZE="$KESTRELLE_UNITY_BATCH_SIZE" "$@"
    cmake --build "$dir" -j "$KESTRELLE_JOBS"
}

# kestrelle_check_sanitizer_reports <ctest output log>: fails, naming them, when the log holds a
# sanitizer's report. The log holds the output of every failed run, also of a shard that passed when
# it ran once more.
kestrelle_check_sanitizer_reports() {
    local log=$1
    local pattern='WARNING: ThreadSanitizer:|ERROR: AddressSanitizer:|ERROR: LeakSanitizer:|: runtime error: '
    if grep -qE "$pattern" "$log" 2>/dev/null; then
        echo "== sanitizer reports (a shard that passed on its second run counts too):"
        grep -E "$pattern|^SUMMARY: " "$log" | sort | uniq -c | sort -rn | head -40
        return 1
    fi
    return 0
}
