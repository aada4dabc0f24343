/*
 * Reads a marker's text and derives its kind by matching the start of the text against a table of
 * prefixes. The index in the table is the kind, so the kind tests in the header depend on the
 * order of the entries. Both ways of getting a text, a read and a copy, end in determineKind,
 * which keeps m_kind in step with the text.
 */
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"

#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"

#include <cwchar>

namespace Store {

namespace {

// The prefix of each marker kind, at the index of its kind. No prefix begins another.
const wchar_t* const markerPrefixes[] = {
    L"Instrument information: ",
    L"ZELB$ENABLE_RECORDING-",
    L"ZELB$DISABLE_RECORDING-",
    L"ZELB$ENABLE_SINGLE_SHOT_RECORDING-",
    L"ZELB$DISABLE_SINGLE_SHOT_RECORDING-",
    L"ZELB$PROFILE_LOCATIONS-",
    L"ZELB$STS_LOCATION-",
    L"ZELB$GALLERY_ADDITION-",
    L"ZELB$GALLERY_ERASED%%",
    L"ZELB$GALLERY_REMOVAL-",
    L"ZELB$GALLERY_RATING_CHANGE-",
    L"ZELB$CREATION_COMMENT-",
    L"ZELB$IMAGE_COMMENT-",
    L"ZELB$DATA_SET_NAME-",
    L"ZELB$SAMPLE_NAME-",
    L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-",
    L"ZELB$ESP_BRICKLETS_PER_POINT-",
    L"ZELB$ESP_REGION_INDEX-",
    L"ZELB$FOREIGN_PARAM_ADDITION-",
    L"ZELB$FOREIGN_PARAM_VALUE-",
    L"ZELB$FOREIGN_PARAM_REMOVAL-",
    L"ZELB$PALD_NODE-",
    L"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-",
    L"ZELB$PARAMETER_ARRAY_RESIZE_END-",
    L"ZELB$AXIS_META_INFORMATION-",
    L"ZELB$AXIS_META_INFO-",
};

// Gives null when the locale cannot be made; the caller owns the result and must free it.
locale_t makeClassicLocale()
{
    return ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
}

}  // namespace

DSPFInChunkMarker::DSPFInChunkMarker() : ChunkMarker(ChunkCreationCause::cause_Mandatory), m_locale(makeClassicLocale())
{
}

DSPFInChunkMarker::DSPFInChunkMarker(const ChunkMarker& source)
    : ChunkMarker(ChunkCreationCause::cause_Mandatory), m_locale(makeClassicLocale())
{
    const ChunkHeaderInformation& header = source.getHeaderInformation();
    // The reason is turned back into a cause kind here, as setHeaderInformation takes the kind.
    setHeaderInformation(header.getTimeStamp(), ChunkCreationCause::getKind(header.getReason()));
    m_body.markerData = source.getMarkerData();
    determineKind();
}

DSPFInChunkMarker::~DSPFInChunkMarker()
{
    // newlocale may have failed, and freelocale must not be given a null locale.
    if (m_locale != static_cast<locale_t>(0)) {
        ::freelocale(m_locale);
    }
}

const wchar_t* DSPFInChunkMarker::getPrefix(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(sizeof markerPrefixes / sizeof markerPrefixes[0])) {
        return nullptr;
    }
    return markerPrefixes[kind];
}

void DSPFInChunkMarker::determineKind()
{
    const Base::String& text = m_body.markerData;
    // Reset first, so that a text without a known prefix does not keep the kind of an earlier one.
    m_kind = -1;
    for (int kind = 0; kind < static_cast<int>(sizeof markerPrefixes / sizeof markerPrefixes[0]); ++kind) {
        // Only as many characters as the prefix has are compared: "ZELB$STS_LOCATION-" with
        // anything behind it gives 6.
        if (text.compare(0, std::wcslen(markerPrefixes[kind]), markerPrefixes[kind]) == 0) {
            m_kind = kind;
            return;
        }
    }
}

bool DSPFInChunkMarker::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    if (!readLayoutBody<MarkerBodyLayout>(file, length, level, m_body)) {
        return false;
    }
    determineKind();
    return true;
}

}  // namespace Store
