#ifndef STORE_KESTRELLE_DSPFINCHUNKMARKER_H
#define STORE_KESTRELLE_DSPFINCHUNKMARKER_H

#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkMarker.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"
#include "Store/Kestrelle/Markers/MarkerRecords.h"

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
    // The prefix of a marker kind; null for -1 and any other number outside the table.
    static const wchar_t* getPrefix(int kind);

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

    // Kind tests.
    bool isGalleryMarker() const { return m_kind >= 7 && m_kind <= 10; }
    bool isSTSMarker() const { return m_kind == 6; }
    bool isProfileLocationsMarker() const { return m_kind == 5; }
    bool isCreationCommentMarker() const { return m_kind == 11; }
    bool isImageCommentMarker() const { return m_kind == 12; }
    bool isDataSetNameMarker() const { return m_kind == 13; }
    bool isSampleNameMarker() const { return m_kind == 14; }
    bool isMultiPointSupplementaryDataMarker() const { return m_kind == 15; }
    bool isEspBrickletsPerPointMarker() const { return m_kind == 16; }
    bool isESpRegionIndexMarker() const { return m_kind == 17; }
    bool isForeignParameterMarker() const { return m_kind >= 18 && m_kind <= 20; }
    bool isForeignParameterAdditionMarker() const { return m_kind == 18; }
    bool isForeignParameterValueMarker() const { return m_kind == 19; }
    bool isForeignParameterRemovalMarker() const { return m_kind == 20; }
    bool isPallidorNodeMarker() const { return m_kind == 21; }
    bool isParameterArrayMarker() const { return m_kind == 22 || m_kind == 23; }
    bool isParameterArrayResizeBeginMarker() const { return m_kind == 22; }
    bool isParameterArrayResizeEndMarker() const { return m_kind == 23; }
    bool isAxisMetaInformationMarker() const { return m_kind == 24; }
    bool isDeprecatedAxisMetaInformationMarker() const { return m_kind == 25; }
    bool isInstrumentInformationMarker() const { return m_kind == 0; }

    // The parses of the marker's text. Each returns false, leaving its output untouched, for a
    // null output or a marker of another kind. None lets an exception out: a failure inside is
    // written to the error log as "Failed to parse marker chunk >" text "<" and gives false. Fields
    // that a text does not give keep the output's values.

    // Appends one action per gallery entry (one for "ZELB$GALLERY_ERASED%%"), stamped with the
    // chunk's time.
    bool parseGalleryActions(std::vector<GalleryAction>* actions) const;
    bool parseSpsPosition(SpsPosition* position) const;
    bool parseProfileLocations(ProfileLocations* locations) const;
    bool parseCreationComment(Base::String* comment) const;
    bool parseDataSetName(Base::String* name) const;
    bool parseSampleName(Base::String* name) const;
    bool parsePallidorNode(Base::String* node) const;
    bool parseImageComment(ImageComment* comment) const;
    bool parseMultiPointSupplementaryData(MultiPointSupplementaryData* data) const;
    bool parseEspBrickletsPerPoint(int* count) const;
    bool parseESpRegionIndex(int* index) const;
    bool parseInstrumentInformation(InstrumentInformation* information) const;
    bool parseForeignParameterAction(ForeignParameterAction* action) const;
    bool parseParameterArrayAction(ParameterArrayAction* action) const;

protected:
    locale_t getLocale() const { return m_locale; }
    // Markers come with many bricklets: the header without a cross cast.
    void takeHeaderInformation(int64_t timeStamp, ChunkCreationCause::Kind cause) override
    {
        setHeaderInformation(timeStamp, cause);
    }

private:
    // The text behind the prefix of the marker's kind.
    Base::String getTextAfterPrefix() const;
    // Runs a parse; any exception is logged with the marker's text and gives false.
    template <class Parse> bool runGuarded(Parse&& parse) const;

private:
    locale_t m_locale;
    MarkerBody m_body;
    int m_kind = -1;
};

}  // namespace Store

#endif
