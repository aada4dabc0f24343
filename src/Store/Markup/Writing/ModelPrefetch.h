#ifndef STORE_MODELPREFETCH_H
#define STORE_MODELPREFETCH_H

#include <cstddef>

namespace Store {

// The bytes of one cache line.
inline constexpr size_t modelCacheLine = 64;

// Asks for the first `lines` cache lines of a model object ahead of its use. The writers walk objects that
// the calling program made one by one, each in a place of its own; their texts and lists are rarely in the
// object's first line (a text member holds a virtual table pointer before its characters' address), so
// asking for that line alone leaves the second load to wait in turn.
inline void prefetchModelObject(const void* object, size_t lines)
{
    const char* const start = static_cast<const char*>(object);
    for (size_t i = 0; i < lines; ++i) {
        __builtin_prefetch(start + i * modelCacheLine);
    }
}

// How many lines of a view system's processors and of their parameters the writers ask for.
inline constexpr size_t processorPrefetchLines = 3;
inline constexpr size_t parameterPrefetchLines = 2;

}  // namespace Store

#endif
