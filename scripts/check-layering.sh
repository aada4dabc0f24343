#!/usr/bin/env bash
# Checks the layout of the sources and the includes between them; fails naming every file at fault.
#
# 1. Layers. No library includes a header of a library above it. The layers, lowest first:
#    Platform < Base < MainImaging < StoreMarkup < StoreChunkfile < Store_Kestrelle < Foundation <
#    PlugInUtilities (src/PlugIns/Utilities, the plug-in library) < the program and the plug-ins.
#    MainImaging (src/Main/Imaging, the image numerics that the program and the plug-ins share)
#    stands on Base alone. A library may include its own headers and those of the layers below it.
# 2. Areas. Every source (.cpp, .h, .hpp, .inl under src/) lies in an area folder
#    src/<library folder>/<Area>/... whose test folder tests/<test library>/<Area> exists, so that the
#    sources of an area and its tests have the same name (src/Base/Threads <-> tests/Base/Threads).
#    The library folders and their test libraries are the table `areas` below; a new library is one
#    more line there. A "*" in a folder stands for one folder name, which the test library may use:
#    "PlugIns/* *" checks src/PlugIns/Export/<Area> against tests/Export/<Area>. Data that is not
#    source (the schemas in src/Store/Markup/Schemas) is not checked; neither are generated files,
#    which the build writes below its own folder (and `generated` below lists them if one ever
#    lies in src/).
# 3. Area dependencies. Within a library that has rows in the table `area_includes`, an area may
#    include only its own headers and those of the areas its row lists. The rows are the includes as
#    they are; a new include of another area, and so any new include cycle, fails until its row names
#    it. The table keeps the cycles that exist today visible: Threads <-> Logging (the threads log
#    their faults; the log manager locks and runs its writers on the pool), Logging <-> Config (the
#    log manager reads its settings; the configuration logs what it reads), and Logging <-> Files,
#    Logging <-> Names (file and name helpers log, the log files are named through them).
set -euo pipefail
cd "$(dirname "$0")/.."

# Folder below src/ (includes name it the same way), library and layer.
layers='
Platform        Platform        0
Base            Base            1
Store/Markup    StoreMarkup     2
Store/Chunkfile StoreChunkfile  3
Store/Kestrelle Store_Kestrelle 4
Foundation      Foundation      5
Main/Imaging    MainImaging     1.5
PlugIns/Utilities PlugInUtilities 5.5
Main            kestrelle       6
PlugIns         plug-ins        6
'

# Library folder below src/ and its folder below tests/.
areas='
Platform        Platform
Base            Base
Store/Markup    StoreMarkup
Store/Chunkfile StoreChunkfile
Store/Kestrelle Store_Kestrelle
Foundation      Foundation
Main/Imaging    MainImaging
Main            Main
PlugIns/Utilities PlugInUtilities
PlugIns/*       *
'

# Sources the area check leaves out: generated files (none today), as extended regular expressions
# matched against the path below src/.
generated='
'

# Area folder and the areas of the same library whose headers it may include.
area_includes='
Base/Bus           Core Logging Threads Values
Base/Cipher        Core
Base/Components    Core Parameters Threads
Base/Config        Core Files Logging Names Threads
Base/Core
Base/ESpectroscopy Core Logging Numeric
Base/Faults        Core Logging
Base/Files         Core Logging
Base/Logging       Config Core Files Names Threads
Base/LookUpTables  Core ESpectroscopy Logging Numeric Threads Values
Base/Names         Core Logging Threads Values
Base/Numeric       Core
Base/Parameters    Config Core Logging Threads Units Values
Base/Smoothing     Core ESpectroscopy Numeric
Base/Sockets       Core Logging Threads
Base/System        Config Core Threads
Base/Threads       Core Faults Logging
Base/Units         Core Logging Numeric
Base/Values        Cipher Core Logging Numeric Threads
'

status=0

# 1. Layers.
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' src \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' --include='*.in' |
    awk -v layers="$layers" '
    BEGIN {
        count = split(layers, lines, "\n")
        n = 0
        for (i = 1; i <= count; ++i) {
            if (split(lines[i], field, " ") == 3) {
                ++n; folder[n] = field[1]; name[n] = field[2]; layer[n] = field[3]
            }
        }
        violations = 0
    }
    # The entry whose folder starts the path, or 0.
    function find(path,    i) {
        for (i = 1; i <= n; ++i) {
            if (index(path, folder[i] "/") == 1) {
                return i
            }
        }
        return 0
    }
    {
        file = $0; sub(/:.*/, "", file)
        line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
        included = $0; sub(/^[^:]*:[0-9]+:[^<"]*[<"]/, "", included); sub(/[>"].*/, "", included)
        own = find(substr(file, 5))
        other = find(included)
        if (own && other && layer[other] > layer[own]) {
            printf "%s:%s: %s includes %s of %s, a layer above it\n", file, line, name[own], included, name[other]
            ++violations
        }
    }
    END {
        if (violations) {
            printf "Layering: %d include(s) reach a higher layer\n", violations
            exit 1
        }
        print "Layering: no library includes a header of a layer above it"
    }' || status=1

# 2. Areas: every source lies in an area folder that has a test folder.
find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.inl' \) | LC_ALL=C sort |
    awk -v areas="$areas" -v generated="$generated" '
    BEGIN {
        count = split(areas, lines, "\n")
        n = 0
        for (i = 1; i <= count; ++i) {
            if (split(lines[i], field, " ") == 2) {
                ++n; folder[n] = field[1]; tests[n] = field[2]
            }
        }
        count = split(generated, lines, "\n")
        skips = 0
        for (i = 1; i <= count; ++i) {
            if (lines[i] ~ /[^ ]/) {
                skip[++skips] = lines[i]; gsub(/^ +| +$/, "", skip[skips])
            }
        }
        violations = 0
    }
    function fail(message) {
        print message
        ++violations
    }
    # Matches the folder pattern (components, "*" for any one) against the start of the path parts;
    # returns the number of parts it takes (0: no match) and leaves the "*" part in `star`.
    function take(pattern, parts, count,    p, pc, i) {
        pc = split(pattern, p, "/")
        if (pc >= count) {
            return 0
        }
        star = ""
        for (i = 1; i <= pc; ++i) {
            if (p[i] == "*") {
                star = parts[i]
            } else if (p[i] != parts[i]) {
                return 0
            }
        }
        return pc
    }
    {
        path = substr($0, 5)
        for (i = 1; i <= skips; ++i) {
            if (path ~ skip[i]) {
                next
            }
        }
        count = split(path, parts, "/")
        found = 0
        for (i = 1; i <= n && !found; ++i) {
            if ((taken = take(folder[i], parts, count))) {
                found = i
            }
        }
        if (!found) {
            fail(sprintf("%s: no library folder of the table in scripts/check-layering.sh holds it", $0))
            next
        }
        library = folder[found]; sub(/\*/, star, library)
        testLibrary = tests[found]; sub(/\*/, star, testLibrary)
        if (count == taken + 1) {
            fail(sprintf("%s: lies in src/%s itself; sources lie in area folders src/%s/<Area> with tests/%s/<Area>",
                         $0, library, library, testLibrary))
            next
        }
        area = parts[taken + 1]
        testFolder = "tests/" testLibrary "/" area
        if (!(testFolder in known)) {
            known[testFolder] = (system("test -d \"" testFolder "\"") == 0)
        }
        if (!known[testFolder]) {
            fail(sprintf("%s: area folder src/%s/%s has no test folder %s", $0, library, area, testFolder))
        }
    }
    END {
        if (violations) {
            printf "Areas: %d source(s) outside an area folder with tests\n", violations
            exit 1
        }
        print "Areas: every source lies in an area folder with a test folder"
    }' || status=1

# 3. Includes between the areas of a library with rows in area_includes.
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' src \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' |
    awk -v table="$area_includes" '
    BEGIN {
        count = split(table, lines, "\n")
        for (i = 1; i <= count; ++i) {
            fields = split(lines[i], field, " ")
            if (fields == 0) {
                continue
            }
            row[field[1]] = 1
            library = field[1]; sub(/\/[^\/]*$/, "", library)
            checked[library] = 1
            for (j = 2; j <= fields; ++j) {
                allowed[field[1], field[j]] = 1
            }
        }
        violations = 0
    }
    # The checked library whose folder starts the path ("" when none) and, in `area`, the folder of
    # the area below it.
    function owner(path,    library, rest) {
        for (library in checked) {
            if (index(path, library "/") == 1) {
                rest = substr(path, length(library) + 2)
                if (index(rest, "/") == 0) {
                    return ""
                }
                area = library "/" substr(rest, 1, index(rest, "/") - 1)
                return library
            }
        }
        return ""
    }
    {
        file = $0; sub(/:.*/, "", file)
        line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
        included = $0; sub(/^[^:]*:[0-9]+:[^<"]*[<"]/, "", included); sub(/[>"].*/, "", included)
        own = owner(substr(file, 5)); ownArea = area
        if (own == "") {
            next
        }
        if (!(ownArea in row)) {
            if (!(ownArea in reported)) {
                reported[ownArea] = 1
                printf "%s: area %s has no row in area_includes of scripts/check-layering.sh\n", file, ownArea
                ++violations
            }
            next
        }
        other = owner(included); otherArea = area
        if (other != own || otherArea == ownArea) {
            next
        }
        sub(/.*\//, "", otherArea)
        if (!((ownArea, otherArea) in allowed)) {
            printf "%s:%s: %s includes %s of area %s, which its row in area_includes does not list\n",
                   file, line, ownArea, included, otherArea
            ++violations
        }
    }
    END {
        if (violations) {
            printf "Area includes: %d include(s) between areas not in the table\n", violations
            exit 1
        }
        print "Area includes: every include between areas is in the table"
    }' || status=1

exit $status
