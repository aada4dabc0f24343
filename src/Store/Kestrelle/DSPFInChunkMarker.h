#ifndef STORE_KESTRELLE_DSPFINCHUNKMARKER_H
#define STORE_KESTRELLE_DSPFINCHUNKMARKER_H

#include "Store/Chunkfile/ChunkMarker.h"
#include "Store/Chunkfile/DSPFBaseChunkReader.h"
#include "Store/Chunkfile/SmallBodyLayouts.h"

#include <locale.h>

namespace Store {

// A Marker chunk read from a result file: its text and the marker kind its prefix names. The marker
// keeps nothing parsed; numbers in its text are read with a "C" locale of its own.
class DSPFInChunkMarker : public ChunkMarker, public DSPFBaseChunkReader {
public:
    DSPFInChunkMarker();
    // A copy of another marker chunk's header information and text, its kind set from the text.
    explicit DSPFInChunkMarker(const ChunkMarker& source);
    ~DSPFInChunkMarker() override;

    // The same as the construction from a marker chunk; the copy has a locale of its own.
    DSPFInChunkMarker(const DSPFInChunkMarker& other) : DSPFInChunkMarker(static_cast<const ChunkMarker&>(other)) { }
    DSPFInChunkMarker& operator=(const DSPFInChunkMarker&) = delete;

    Base::String getMarkerData() const override { return m_body.markerData; }

    // Sets the kind from the text's prefix: 0 "Instrument information: ", 1 to 25 the "ZELB$" prefixes
    // in the order of the marker kinds, -1 for any other text.
    void determineKind();
    // -1 until a text was read.
    int getKind() const { return m_kind; }

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

protected:
    locale_t getLocale() const { return m_locale; }

private:
    locale_t m_locale;
    MarkerBody m_body;
    int m_kind = -1;
};

}  // namespace Store

#endif
