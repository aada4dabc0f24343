#!/usr/bin/env bash
# Fails when a library includes a header of a library above it. The layers, lowest first:
# Platform < Base < StoreMarkup < StoreChunkfile < Store_Kestrelle < Foundation < the program and
# the plug-ins. A library may include its own headers and those of the layers below it.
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
Main            kestrelle       6
PlugIns         plug-ins        6
'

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
    }'
