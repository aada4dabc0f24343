#ifndef STORE_KESTRELLE_LAYOUTBODYREAD_H
#define STORE_KESTRELLE_LAYOUTBODYREAD_H

#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"

namespace Store {

// Decodes a chunk body of the layout's kind from the read position, never beyond the body's length.
// The reader classes keep what they read in the layout's body record, so every body has one
// decoder, the one its writer's layout defines.
template <class Layout>
bool readLayoutBody(DSPFResultInFile& file, int length, int detailLevel, typename Layout::Body& body)
{
    if (length < 0) {
        return false;
    }
    DSPFBodyDecoder decoder(file, length);
    return Layout::decode(decoder, body, detailLevel);
}

}  // namespace Store

#endif
