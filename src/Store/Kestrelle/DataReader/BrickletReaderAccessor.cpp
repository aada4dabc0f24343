/*
 * Keeps one process-wide reader pointer, atomic so that any thread may ask; it does not own the
 * reader or prolong its life.
 */
#include "Store/Kestrelle/DataReader/BrickletReaderAccessor.h"

#include <atomic>

namespace Store {

namespace {

std::atomic<DSPFBrickletReader*> currentReader{nullptr};

}  // namespace

DSPFBrickletReader* BrickletReaderAccessor::getBrickletReader()
{
    return currentReader.load();
}

void BrickletReaderAccessor::setBrickletReader(DSPFBrickletReader* reader)
{
    currentReader.store(reader);
}

}  // namespace Store
