#ifndef BASE_SANITIZERS_H
#define BASE_SANITIZERS_H

// Which sanitizer a unit is built with: GCC names it by a macro, clang only by a feature test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRELLE_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer)
#define KESTRELLE_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KESTRELLE_ADDRESS_SANITIZER)
#define KESTRELLE_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__) && !defined(KESTRELLE_THREAD_SANITIZER)
#define KESTRELLE_THREAD_SANITIZER 1
#endif

#endif
