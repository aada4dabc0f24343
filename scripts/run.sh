#!/usr/bin/env bash
# Installs what is missing, builds Kestrelle and starts it.
source "$(dirname "$0")/common.sh"
kestrelle_install_packages
# Clang, the compiler that every stage of the continuous integration builds with.
CC=clang CXX=clang++ kestrelle_build "$KESTRELLE_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRELLE_TESTS=OFF
program="$KESTRELLE_ROOT/build/bin/kestrelle"
if [[ -x "$program" ]]; then
    exec "$program" "$@"
fi
echo "The libraries are built in $KESTRELLE_ROOT/build/lib; the kestrelle program itself is not part of this build yet."
