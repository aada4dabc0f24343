#!/usr/bin/env bash
# Builds Kestrelle with ThreadSanitizer in build-tsan and runs the test programs of the areas
# whose code starts threads. Every test runs with the suppressions of
# tests/Base/Threads/tsan-suppressions.txt and stops at the first report.
source "$(dirname "$0")/common.sh"

# Test areas (folders tests/<Library>/<Area>) whose code starts or shares threads. An area that
# starts threads joins the list here.
threaded_areas=(
    Threads       # threads, locks, conditions, the pool and the timer
    Logging       # log manager, handlers, watch-dog and heartbeat
    RuntimeLog    # logged texts of the runtime areas, heartbeat and pool included
    Bus           # the service bus and its distribution thread
    Sockets       # stream sockets served on threads
    Parameters    # parameters and arrays locked against other threads
    ParametersLog
    Config        # configuration and registry read from many threads
    Units         # the unit table built on first use from many threads
    Codes         # chunk code names built once when two threads ask first
    Output        # the chunk format registry built on first use
    Queue         # chunk manager, producers and the writer thread
    Writing       # result writers and their writer threads
    SampleData    # the sample-data tool, a producer and the writer threads of its chains
    DataReader    # the bricklet data reader's queue thread
    Descriptor    # data loaded and freed from many threads
    ResultSets    # binding while other threads enumerate and count
    Loading       # load manager, collector and chain readers on pool threads
    Tool          # the tools that load and walk folders (LoadDump loads on pool threads)
    Parsing       # documents read on several threads at once, each thread with its compiled schemas
    Export        # the session's exports on pool threads, cancelled and waited for
    Processing    # processor threads constructing and running bricklet processors at once
    BrickletWalk  # the session's loads waited for while the store loads on pool threads
    Application   # the program's load queue and exports fed from the store's and the export's threads
    Thumbnails    # the bricklet data provider's thread and processor lane, results queued to the GUI thread
    Plots         # plots handed from a worker to the GUI thread, given up on a cancel
    Pixmaps       # the pixmap creators run from a worker thread while the GUI thread paints
    Gui           # the icon provider: thumbnails made on the bricklet data provider's threads
    Server        # the command server's pool thread, its peers and a stop from another thread
    Bridge        # result-store events queued from the store's threads to the GUI thread, announcements waited for
    Central       # the preview strip following bricklets removed on the store's threads through the bridge
    BrickletBrowser # the bricklet model and docks following bricklets added and removed on the store's threads
    Filters       # the filter control refreshing its offered values while the store loads on pool threads
    Cancel        # the VAMAS and MultiPak plug-ins' exports cancelled from another thread while a unit runs
    HandOver      # the CasaXPS hand-over cancelled from another thread, its fake server on a thread of its own
    CasaOut       # the CasaXPS build of the VAMAS plug-in handing files to a fake server on its own thread
)

build_dir="$KESTRELLE_ROOT/build-tsan"
programs=()
for folder in "$KESTRELLE_ROOT"/tests/*/*/; do
    area=$(basename "$folder")
    library=$(basename "$(dirname "$folder")")
    for wanted in "${threaded_areas[@]}"; do
        if [[ "$area" == "$wanted" ]]; then
            programs+=("$library${area}Tests")
        fi
    done
done

t0=$(date +%s)
kestrelle_install_packages
# Clang (as every build of the scripts: the compiler the program ships with), no optimisation and line
# tables only (file and line of a report's frames in the code under test) keep the build short.
# ThreadSanitizer sees every memory access and synchronisation the code makes at any optimisation
# level, so it finds the same races unoptimised: that builds in 80 % of the time of -O1, and the tests,
# which mostly wait, took 47 s instead of 31 s on two processors. Clang builds this stage in about two
# thirds of GCC's time. The test programs' own code gets no line tables (see scripts/test.sh), and lld
# links.
CC=clang CXX=clang++ cmake -S "$KESTRELLE_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRELLE_TSAN=ON \
    -DKESTRELLE_UNITY_BATCH_SIZE="$KESTRELLE_UNITY_BATCH_SIZE" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -gline-tables-only -DNDEBUG" \
    -DKESTRELLE_TEST_OPTIMIZATION=-O0 -DKESTRELLE_TEST_DEBUG=-g0 -DKESTRELLE_LINKER=lld \
    -DKESTRELLE_WERROR=ON -DKESTRELLE_TESTS=ON -DKESTRELLE_BENCH=OFF
# Only the threaded areas' test programs and what they need (libraries, tools, probes).
cmake --build "$build_dir" -j "$KESTRELLE_JOBS" --target "${programs[@]}"
t1=$(date +%s)
labels="^($(IFS='|'; echo "${programs[*]}"))\$"
status=0
# A shard that fails is run once more (its failed output stays in the log): the widget tests that follow
# animations in real time can miss a moment when every processor is busy. A sanitizer's report fails the
# stage all the same: a race or a bad access that shows in one run is in the code in every run.
# The threaded areas' tests wait for their threads and time-outs more than the other areas' (less than
# half of two processors stayed busy at four processes a compile job), so half as many again run at once.
ctest --test-dir "$build_dir" -j "$((KESTRELLE_TEST_JOBS * 3 / 2))" --repeat until-pass:2 -L "$labels" --output-on-failure --no-tests=error --output-log "$build_dir/ctest.log" || status=$?
kestrelle_check_sanitizer_reports "$build_dir/ctest.log" || status=1
t2=$(date +%s)
echo "ThreadSanitizer: ${programs[*]}"
echo "Build: $((t1 - t0)) s, tests: $((t2 - t1)) s"
exit $status
