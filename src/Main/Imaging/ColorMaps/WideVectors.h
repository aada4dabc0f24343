#ifndef MAIN_IMAGING_WIDEVECTORS_H
#define MAIN_IMAGING_WIDEVECTORS_H

#include "Base/Core/Sanitizers.h"

// Marks a function whose loops run over every point of an image: it is compiled twice, for the
// processors of the program's baseline and for those with AVX2 (twice as many values per
// instruction), and the loader picks the one the processor runs. Both compute the same results: AVX2
// alone brings no fused multiply-add, so every operation rounds as in the baseline.
// Under ThreadSanitizer the clones are left out: the loader runs a clone's resolver while it relocates
// a program, before the sanitizer's runtime is set up, and an instrumented resolver then crashes.
// Only GCC makes them: clang 14 ignores the attribute on a definition whose declaration lacks it, and
// with it on the declaration too, a call into a shared library returned without running the function.
// Clang builds (those of the scripts) run the baseline loops.
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__clang__) &&                             \
    !defined(KESTRELLE_THREAD_SANITIZER)
#define KESTRELLE_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define KESTRELLE_WIDE_VECTORS
#endif

#endif
