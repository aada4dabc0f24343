// Any text through every marker parse and the axis meta information. The first byte chooses a marker kind whose prefix goes in
// front of the rest (values beyond the kinds take the rest alone); each further byte is one character.
// The parses must not crash, let an exception out or read past the text; the scanner is also run
// straight on a buffer of exactly the text's length with each format the parses use.
#include "Base/Core/Exception.h"
#include "Store/Chunkfile/Model/ChunkMarker.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/Markers/MarkerTextScanner.h"
#include "Store/Kestrelle/Snapshots/ExpParameterSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class TextMarker : public Store::ChunkMarker {
public:
    explicit TextMarker(const Base::String& text)
        : Store::ChunkMarker(Store::ChunkCreationCause::cause_Mandatory), m_text(text)
    {
    }
    Base::String getMarkerData() const override { return m_text; }

private:
    Base::String m_text;
};

void runEveryParse(const Store::DSPFInChunkMarker& marker)
{
    std::vector<Store::GalleryAction> gallery;
    Store::SpsPosition sps;
    Store::ProfileLocations profile;
    Base::String text;
    Store::ImageComment comment;
    Store::MultiPointSupplementaryData multiPoint;
    int number = 0;
    Store::InstrumentInformation instrument;
    Store::ForeignParameterAction foreign;
    Store::ParameterArrayAction array;
    marker.parseGalleryActions(&gallery);
    marker.parseSpsPosition(&sps);
    marker.parseProfileLocations(&profile);
    marker.parseCreationComment(&text);
    marker.parseDataSetName(&text);
    marker.parseSampleName(&text);
    marker.parsePallidorNode(&text);
    marker.parseImageComment(&comment);
    marker.parseMultiPointSupplementaryData(&multiPoint);
    marker.parseEspBrickletsPerPoint(&number);
    marker.parseESpRegionIndex(&number);
    marker.parseInstrumentInformation(&instrument);
    marker.parseForeignParameterAction(&foreign);
    marker.parseParameterArrayAction(&array);
    // The axis meta information refuses a bad text with the system's exceptions only.
    Store::AxisParameterSnapshot axes;
    try {
        axes.addAxisMetaInformation(&marker);
    } catch (const Base::Exception&) {
    }
    // The lists of a multipoint record always have one length.
    if (multiPoint.pixelX.size() != multiPoint.physicalY.size()) {
        std::abort();
    }
}

void runScanner(const std::wstring& text)
{
    // An exact-size copy, so that a read past the end is seen by the address sanitizer.
    std::unique_ptr<wchar_t[]> exact(new wchar_t[text.size() == 0 ? 1 : text.size()]);
    std::copy(text.begin(), text.end(), exact.get());
    int32_t a = 0, b = 0, c = 0, d = 0;
    int64_t id = 0;
    double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
    using Store::MarkerTextScanner;
    const size_t n = text.size();
    MarkerTextScanner::scan(exact.get(), n, L"%d,%d;%le,%le%%%%%I64x-%d-%d-%d%%%%", {&a, &b, &x, &y, &id, &c, &d, &a});
    MarkerTextScanner::scan(exact.get(), n, L"%d,%d;%d,%d;%le,%le;%le,%le%%%%", {&a, &b, &c, &d, &x, &y, &z, &w});
    MarkerTextScanner::scan(exact.get(), n, L"%I64d-%d-%d-%d", {&id, &a, &b, &c});
    MarkerTextScanner::scan(exact.get(), n, L"I%I64x-%d-%d-%d", {&id, &a, &b, &c});
    MarkerTextScanner::scan(exact.get(), n, L"P(%le;%le)", {&x, &y});
    MarkerTextScanner::scan(exact.get(), n, L"%le %le", {&x, &y});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::wstring text;
    const wchar_t* prefix = Store::DSPFInChunkMarker::getPrefix(data[0] % 32);
    if (prefix != nullptr) {
        text = prefix;
    }
    for (size_t i = 1; i < size; ++i) {
        text += static_cast<wchar_t>(data[i]);
    }
    TextMarker source(text);
    const Store::DSPFInChunkMarker marker(source);
    runEveryParse(marker);
    runScanner(text);
    return 0;
}
