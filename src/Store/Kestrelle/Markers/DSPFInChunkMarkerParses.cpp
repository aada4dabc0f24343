// The parses of marker texts: each turns the text of one marker kind into its record.
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Integer.h"
#include "Store/Kestrelle/Markers/MarkerTextScanner.h"
#include "Store/Markup/Core/PackageName.h"

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <limits>

namespace Store {

namespace {

// The units that the points of a multipoint marker can have. Points read under any other "Unit:"
// text go into neither the pixel nor the physical arrays.
const wchar_t* const UnitPixel = L"pixel";
const wchar_t* const UnitMetre = L"m";

// Whether the value is a whole number, allowing four units in the last place of rounding error.
bool isWholeNumber(double value)
{
    // The step to the next double is taken from the magnitude, so it is positive for negative
    // values too. For 3.0 the allowance is 4 * 2^-51, while 2.5 leaves 0.5 and fails. NaN and
    // infinity fail as well, since their difference is NaN and compares false.
    const double magnitude = std::fabs(value);
    const double unitInLastPlace = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    return value - std::floor(value) <= 4.0 * unitInLastPlace;
}

// The nearest integer (halves rounded up); a value that is not a number or leaves the Int32 range
// fails the parse.
int32_t roundToPixel(double value)
{
    // Adding a half before floor sends 2.5 to 3 and -2.5 to -2.
    const double rounded = std::floor(value + 0.5);
    // Written as a negated range test because every comparison with NaN is false, so NaN ends up
    // here too. The test must come before the cast, which is undefined for a double outside the
    // target range.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max())) {
        throw Base::Exception(L"Pixel coordinate out of range");
    }
    return static_cast<int32_t>(rounded);
}

// The text of the first '<' behind `position`, or to the end.
Base::String valueUpToBracket(const Base::String& data, size_t position)
{
    const size_t end = data.find(L'<', position);
    return data.substr(position, end == Base::String::npos ? Base::String::npos : end - position);
}

bool startsWith(const Base::String& text, const wchar_t* prefix)
{
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

}  // namespace

// A kind without a prefix gives the whole text, and a text no longer than its prefix gives an
// empty string, so callers need no length check of their own.
Base::String DSPFInChunkMarker::getTextAfterPrefix() const
{
    const wchar_t* prefix = getPrefix(m_kind);
    const size_t length = prefix == nullptr ? 0 : std::wcslen(prefix);
    return length < m_body.markerData.size() ? m_body.markerData.substr(length) : Base::String();
}

// Turns whatever a parse throws into a log line with the marker text and a false result. Parses
// that fill a local record and assign it last therefore leave the caller's record unchanged when
// they throw.
template <class Parse> bool DSPFInChunkMarker::runGuarded(Parse&& parse) const
{
    try {
        return parse();
    } catch (...) {
        BASE_ERRLOG(getPackageName(), Base::Error, L"Failed to parse marker chunk >" << m_body.markerData << L"<");
        return false;
    }
}

// Splits "name-entry%entry%%" into one action per entry. For example
// "ZELB$GALLERY_ADDITION-17-3-A-0-2%%" gives one Addition with dataId 17, sequenceNumber 3, label2
// "A", itemSubIndex 0 and itemIndex 2. The actions are appended to the list, which is not cleared
// first.
bool DSPFInChunkMarker::parseGalleryActions(std::vector<GalleryAction>* actions) const
{
    if (actions == nullptr || !isGalleryMarker()) {
        return false;
    }
    return runGuarded([&] {
        const Base::String& whole = m_body.markerData;
        // Without the closing "%%".
        const Base::String text = whole.substr(0, whole.size() >= 2 ? whole.size() - 2 : 0);
        // Only the first '-' parts the name from the data; the later ones separate the fields
        // within an entry. Without any '-' the whole text is the name and there are no entries.
        const size_t dash = text.find(L'-');
        const Base::String name = text.substr(0, dash);
        const Base::String data = dash == Base::String::npos ? Base::String() : text.substr(dash + 1);
        const int64_t timeStamp = getHeaderInformation().getTimeStamp();
        int action = GalleryAction::Addition;
        if (name == L"ZELB$GALLERY_ADDITION") {
            action = GalleryAction::Addition;
        } else if (name == L"ZELB$GALLERY_REMOVAL") {
            action = GalleryAction::Removal;
        } else if (name == L"ZELB$GALLERY_RATING_CHANGE") {
            action = GalleryAction::RatingChange;
        } else if (name == L"ZELB$GALLERY_ERASED") {
            // Erasing concerns no single item: one action with just its kind and time is added,
            // and any data behind the name is ignored.
            GalleryAction erased;
            erased.action = GalleryAction::GalleryErased;
            erased.timeStamp = timeStamp;
            actions->push_back(erased);
            return true;
        } else {
            BASE_ERRLOG(getPackageName(), Base::Error, L"Unknown gallery action >" << name << L"<");
            return false;
        }
        std::vector<GalleryAction> found;
        for (const Base::String& entry : data.tokenize(L'%', false)) {
            const std::vector<Base::String> fields = entry.tokenize(L'-', false);
            // Five fields identify an item and a sixth carries its rating. An entry with another
            // count is passed over without failing the marker, so the result can be true with
            // nothing added.
            if (fields.size() != 5 && fields.size() != 6) {
                continue;
            }
            // The limits of the narrower type are handed to the reader because its 64-bit result
            // is cast to int32_t below.
            const int64_t int32Min = std::numeric_limits<int32_t>::min();
            const int64_t int32Max = std::numeric_limits<int32_t>::max();
            GalleryAction added;
            added.entryText = entry;
            added.action = action;
            added.timeStamp = timeStamp;
            added.id.dataId = MarkerTextScanner::readLeadingInteger(fields[0], std::numeric_limits<int64_t>::min(),
                                                                    std::numeric_limits<int64_t>::max());
            added.id.sequenceNumber =
                static_cast<int32_t>(MarkerTextScanner::readLeadingInteger(fields[1], int32Min, int32Max));
            added.id.label2 = fields[2];
            added.id.itemSubIndex =
                static_cast<int32_t>(MarkerTextScanner::readLeadingInteger(fields[3], int32Min, int32Max));
            added.id.itemIndex =
                static_cast<int32_t>(MarkerTextScanner::readLeadingInteger(fields[4], int32Min, int32Max));
            if (fields.size() == 6) {
                added.rating =
                    static_cast<int32_t>(MarkerTextScanner::readLeadingInteger(fields[5], int32Min, int32Max));
            }
            found.push_back(added);
        }
        // Appended only once all entries have been read, so that an exception in a later entry
        // leaves no part of this marker in the caller's list.
        actions->insert(actions->end(), found.begin(), found.end());
        return true;
    });
}

// Reads a pixel position and a physical position, and a data id when the marker has one.
// "ZELB$STS_LOCATION-10,20;1e-6,2e-6%%1f-3-2-5%%" gives x 10, y 20, the two physical values, then
// dataId 31 (it is hexadecimal), sequenceNumber 3, runCount 2 and itemIndex 5.
bool DSPFInChunkMarker::parseSpsPosition(SpsPosition* position) const
{
    if (position == nullptr || !isSTSMarker()) {
        return false;
    }
    return runGuarded([&] {
        const Base::String& text = m_body.markerData;
        // Starts from the caller's record, so the data id it holds survives a marker that has
        // none.
        SpsPosition result = *position;
        DataIdInfo& id = result.dataIdInfo;
        // The coordinates end with "%%" and a data id adds a second "%%". When the first and the
        // last one are the same, there is no data id to scan. In the formats "%%%%" stands for
        // these two literal percent signs.
        if (text.find(L"%%") == text.rfind(L"%%")) {
            MarkerTextScanner::scan(text, L"ZELB$STS_LOCATION-%d,%d;%le,%le%%%%",
                                    {&result.x, &result.y, &result.physicalX, &result.physicalY}, m_locale);
        } else {
            MarkerTextScanner::scan(text, L"ZELB$STS_LOCATION-%d,%d;%le,%le%%%%%I64x-%d-%d-%d%%%%",
                                    {&result.x, &result.y, &result.physicalX, &result.physicalY, &id.dataId,
                                     &id.sequenceNumber, &id.runCount, &id.itemIndex},
                                    m_locale);
        }
        *position = result;
        return true;
    });
}

// Works like parseSpsPosition, with the two end points of a profile: both pixel points come first,
// then both physical points. The addresses must stay in the order of the format's fields, since
// the scanner has nothing else to match them by.
bool DSPFInChunkMarker::parseProfileLocations(ProfileLocations* locations) const
{
    if (locations == nullptr || !isProfileLocationsMarker()) {
        return false;
    }
    return runGuarded([&] {
        const Base::String& text = m_body.markerData;
        ProfileLocations r = *locations;
        DataIdInfo& id = r.dataIdInfo;
        // A single "%%" marks the form without a data id, whose fields then keep the caller's
        // values.
        if (text.find(L"%%") == text.rfind(L"%%")) {
            MarkerTextScanner::scan(
                text, L"ZELB$PROFILE_LOCATIONS-%d,%d;%d,%d;%le,%le;%le,%le%%%%",
                {&r.x1, &r.y1, &r.x2, &r.y2, &r.physicalX1, &r.physicalY1, &r.physicalX2, &r.physicalY2}, m_locale);
        } else {
            MarkerTextScanner::scan(text, L"ZELB$PROFILE_LOCATIONS-%d,%d;%d,%d;%le,%le;%le,%le%%%%%I64x-%d-%d-%d%%%%",
                                    {&r.x1, &r.y1, &r.x2, &r.y2, &r.physicalX1, &r.physicalY1, &r.physicalX2,
                                     &r.physicalY2, &id.dataId, &id.sequenceNumber, &id.runCount, &id.itemIndex},
                                    m_locale);
        }
        *locations = r;
        return true;
    });
}

// Here the text behind the prefix is the value itself and is taken without further checks. An
// empty comment is a valid result, so true does not mean that there is text. The data set name,
// sample name and node parses below follow the same rule.
bool DSPFInChunkMarker::parseCreationComment(Base::String* comment) const
{
    if (comment == nullptr || !isCreationCommentMarker()) {
        return false;
    }
    return runGuarded([&] {
        *comment = getTextAfterPrefix();
        return true;
    });
}

bool DSPFInChunkMarker::parseDataSetName(Base::String* name) const
{
    if (name == nullptr || !isDataSetNameMarker()) {
        return false;
    }
    return runGuarded([&] {
        *name = getTextAfterPrefix();
        return true;
    });
}

bool DSPFInChunkMarker::parseSampleName(Base::String* name) const
{
    if (name == nullptr || !isSampleNameMarker()) {
        return false;
    }
    return runGuarded([&] {
        *name = getTextAfterPrefix();
        return true;
    });
}

bool DSPFInChunkMarker::parsePallidorNode(Base::String* node) const
{
    if (node == nullptr || !isPallidorNodeMarker()) {
        return false;
    }
    return runGuarded([&] {
        *node = getTextAfterPrefix();
        return true;
    });
}

// Reads "channel.%text" or "channel.-reference%text". In "SE.-17-3-0-2%my text" the channel ends
// at 2 and the text's '%' stands at 12, so the reference is the 8 characters from 4 on,
// "17-3-0-2", and the comment is "my text".
bool DSPFInChunkMarker::parseImageComment(ImageComment* comment) const
{
    if (comment == nullptr || !isImageCommentMarker()) {
        return false;
    }
    return runGuarded([&] {
        const Base::String data = getTextAfterPrefix();
        // A ".-" anywhere means a reference, even inside the comment.
        const bool hasReference = data.find(L".-") != Base::String::npos;
        const size_t channelEnd = data.find(hasReference ? L".-" : L".%");
        // Searched from the end of the channel name, so a '%' within that name is not taken for
        // the start of the comment. A missing channel end is carried over as npos and ends in the
        // error below.
        const size_t commentStart = channelEnd == Base::String::npos ? Base::String::npos : data.find(L'%', channelEnd);
        if (commentStart == Base::String::npos) {
            BASE_ERRLOG(getPackageName(), Base::Error, L"Error in image comment string >" << m_body.markerData << L"<");
            return false;
        }
        ImageComment result = *comment;
        result.channelName = data.substr(0, channelEnd);
        result.text = data.substr(commentStart + 1);
        if (hasReference) {
            DataIdInfo& id = result.dataIdInfo;
            const Base::String reference = data.substr(channelEnd + 2, commentStart - (channelEnd + 2));
            // The data id is decimal in this marker, unlike the hexadecimal one in the position
            // markers.
            MarkerTextScanner::scan(reference, L"%I64d-%d-%d-%d",
                                    {&id.dataId, &id.sequenceNumber, &id.itemSubIndex, &id.itemIndex}, m_locale);
        }
        *comment = result;
        return true;
    });
}

// Reads '|'-separated tokens, then derives physical positions from pixels or pixels from physical
// positions, depending on the unit. The second step has to wait for the end of the loop because it
// needs the field of view and the raster, which may stand behind the points. Tokens of an unknown
// kind are ignored.
bool DSPFInChunkMarker::parseMultiPointSupplementaryData(MultiPointSupplementaryData* data) const
{
    if (data == nullptr || !isMultiPointSupplementaryDataMarker()) {
        return false;
    }
    return runGuarded([&] {
        MultiPointSupplementaryData result = *data;
        // Pixels are assumed until a "Unit:" token says otherwise. Tokens take effect in their
        // order, so a unit applies to the points that follow it.
        Base::String unit = UnitPixel;
        for (const Base::String& token : getTextAfterPrefix().tokenize(L'|', false)) {
            if (startsWith(token, L"P")) {
                const std::vector<Base::String> points = token.tokenize(L',', false);
                // All four arrays get the same length here, although the loop fills just one pair;
                // the conversion at the end writes the other pair by the same index.
                result.pixelX.resize(points.size());
                result.pixelY.resize(points.size());
                result.physicalX.resize(points.size());
                result.physicalY.resize(points.size());
                for (size_t i = 0; i < points.size(); ++i) {
                    double x = -1.0;
                    double y = -1.0;
                    MarkerTextScanner::scan(points[i], L"P(%le;%le)", {&x, &y}, m_locale);
                    // Has to come before the unit is judged: NaN is not a whole number and is not
                    // greater than 1.0 either, so it could pass for a value in metres.
                    if (std::isnan(x) || std::isnan(y)) {
                        throw Base::Exception(L"Point coordinate is not a number");
                    }
                    // The first point settles the unit for the whole list. P(1.5e-6;2e-6) has
                    // fractions and is small, so it is in metres. P(12.5;3) also has a fraction,
                    // but 12.5 is over 1, which turns the unit back to pixels and gives 13 and 3.
                    // The second test overrules an explicit "Unit:m" as well.
                    if (i == 0) {
                        if (unit == UnitPixel && (!isWholeNumber(x) || !isWholeNumber(y))) {
                            unit = UnitMetre;
                        }
                        if (unit == UnitMetre && (std::fabs(x) > 1.0 || std::fabs(y) > 1.0)) {
                            unit = UnitPixel;
                        }
                    }
                    if (unit == UnitMetre) {
                        result.physicalX[i] = x;
                        result.physicalY[i] = y;
                    } else if (unit == UnitPixel) {
                        result.pixelX[i] = roundToPixel(x);
                        result.pixelY[i] = roundToPixel(y);
                    }
                }
            } else if (startsWith(token, L"I")) {
                // An "I" token without '-' has no data id to scan, and the caller's id stays.
                if (token.find(L'-') != Base::String::npos) {
                    DataIdInfo& id = result.dataIdInfo;
                    MarkerTextScanner::scan(token, L"I%I64x-%d-%d-%d",
                                            {&id.dataId, &id.sequenceNumber, &id.itemSubIndex, &id.itemIndex},
                                            m_locale);
                }
            } else if (startsWith(token, L"S")) {
                MarkerTextScanner::scan(token, L"S(%d;%d)", {&result.rasterX, &result.rasterY}, m_locale);
            } else if (startsWith(token, L"FoV")) {
                double x = -1.0;
                double y = -1.0;
                MarkerTextScanner::scan(token, L"FoV(%le;%le)", {&x, &y}, m_locale);
                // Given in micrometres.
                result.fieldOfViewX = x * 1e-6;
                result.fieldOfViewY = y * 1e-6;
            } else if (startsWith(token, L"Unit:")) {
                unit = token.substr(5);
            } else if (startsWith(token, L"Type:")) {
                // Any type other than these two leaves the kind as the caller passed it.
                const Base::String type = token.substr(5);
                if (type == L"linescan") {
                    result.kind = 0;
                } else if (type == L"multipoint") {
                    result.kind = 1;
                }
            }
        }
        // A raster of 0 means that no size is known; one unit per pixel then avoids the division
        // by zero. With a field of view of 512 micrometres and a raster of 256, a pixel is 2e-6
        // and the origin below is 256e-6 + 1e-6 = 257e-6.
        const double pixelSizeX = result.rasterX == 0 ? 1.0 : result.fieldOfViewX / result.rasterX;
        const double pixelSizeY = result.rasterY == 0 ? 1.0 : result.fieldOfViewY / result.rasterY;
        const double originX = result.fieldOfViewX / 2 + pixelSizeX / 2;
        const double originY = result.fieldOfViewY / 2 + pixelSizeY / 2;
        // A raster without a field of view gives a pixel size of 0, by which the physical values
        // cannot be divided; they then stay as they were read.
        if (unit == UnitMetre && pixelSizeX != 0.0 && pixelSizeY != 0.0) {
            for (size_t i = 0; i < result.physicalX.size(); ++i) {
                // The pixels must be computed before the origin is added, as they count from the
                // centre. With a pixel size of 2e-6 and an origin of 257e-6, a physical value of
                // 4e-6 gives pixel 2 and then becomes 261e-6.
                result.pixelX[i] = roundToPixel(result.physicalX[i] / pixelSizeX);
                result.pixelY[i] = roundToPixel(result.physicalY[i] / pixelSizeY);
                result.physicalX[i] = originX + result.physicalX[i];
                result.physicalY[i] = originY + result.physicalY[i];
            }
        } else if (unit == UnitPixel) {
            // An even raster has its centre between two pixels, hence the half pixel; an odd one
            // has a pixel in the centre. For raster 256, pixel size 2e-6 and origin 257e-6, pixel
            // 2 lies at 2.5 * 2e-6 + 257e-6 = 262e-6.
            const double shiftX = result.rasterX % 2 == 0 ? 0.5 : 0.0;
            const double shiftY = result.rasterY % 2 == 0 ? 0.5 : 0.0;
            for (size_t i = 0; i < result.pixelX.size(); ++i) {
                result.physicalX[i] = (result.pixelX[i] + shiftX) * pixelSizeX + originX;
                result.physicalY[i] = (result.pixelY[i] + shiftY) * pixelSizeY + originY;
            }
        }
        *data = result;
        return true;
    });
}

// The number is converted before it is assigned, so an exception from the conversion leaves the
// caller's count as it was. The region index below is read the same way.
bool DSPFInChunkMarker::parseEspBrickletsPerPoint(int* count) const
{
    if (count == nullptr || !isEspBrickletsPerPointMarker()) {
        return false;
    }
    return runGuarded([&] {
        *count = Base::Integer(getTextAfterPrefix()).toInt();
        return true;
    });
}

bool DSPFInChunkMarker::parseESpRegionIndex(int* index) const
{
    if (index == nullptr || !isESpRegionIndexMarker()) {
        return false;
    }
    return runGuarded([&] {
        *index = Base::Integer(getTextAfterPrefix()).toInt();
        return true;
    });
}

// Looks for each key anywhere in the text and takes what stands between its '>' and the next '<'.
// The keys may come in any order, and a missing one leaves the caller's value in place.
bool DSPFInChunkMarker::parseInstrumentInformation(InstrumentInformation* information) const
{
    if (information == nullptr || !isInstrumentInformationMarker()) {
        return false;
    }
    return runGuarded([&] {
        const Base::String data = getTextAfterPrefix();
        InstrumentInformation result = *information;
        // Sets the start of the value, just behind the key, only when the key is found.
        auto valueOf = [&data](const wchar_t* key, size_t& valueStart) {
            const size_t found = data.find(key);
            if (found == Base::String::npos) {
                return false;
            }
            valueStart = found + std::wcslen(key);
            return true;
        };
        size_t start = 0;
        if (valueOf(L"Instrument >", start)) {
            result.instrumentName = valueUpToBracket(data, start);
        }
        if (valueOf(L"calibration data set >", start)) {
            result.calibrationDataSet = valueUpToBracket(data, start);
        }
        size_t parameterSetStart = 0;
        const bool hasParameterSet = valueOf(L"parameter set >", parameterSetStart);
        if (hasParameterSet) {
            result.parameterSet = valueUpToBracket(data, parameterSetStart);
        }
        // Both sets use the same variant key, so position decides whose variant it is. In
        // "calibration data set >A< (variant: >1<) parameter set >B< (variant: >2<)" the first
        // lies before the parameter set and gives 1 to A, the last lies behind it and gives 2 to
        // B. A single variant behind B fails the first test and goes to B alone.
        const wchar_t* const variantKey = L"(variant: >";
        const size_t variantKeyLength = std::wcslen(variantKey);
        const size_t firstVariant = data.find(variantKey);
        const size_t lastVariant = data.rfind(variantKey);
        if (firstVariant != Base::String::npos && !(hasParameterSet && firstVariant > parameterSetStart)) {
            result.calibrationDataSetVariant = valueUpToBracket(data, firstVariant + variantKeyLength);
        }
        if (lastVariant != Base::String::npos && !(hasParameterSet && lastVariant < parameterSetStart)) {
            result.parameterSetVariant = valueUpToBracket(data, lastVariant + variantKeyLength);
        }
        *information = result;
        return true;
    });
}

// Unlike the parses above, a failed one does not keep the caller's record but resets it, so no
// action of an earlier marker can be mistaken for this one's. Only a null pointer or a marker of
// another kind returns before the record is touched.
bool DSPFInChunkMarker::parseForeignParameterAction(ForeignParameterAction* action) const
{
    if (action == nullptr || !isForeignParameterMarker()) {
        return false;
    }
    const bool parsed = runGuarded([&] {
        ForeignParameterAction result;
        const Base::String data = getTextAfterPrefix();
        // A removal carries nothing but the name, which is taken whole, even with a ';' in it. The
        // other two kinds carry unit, type, value and name, as in "mm;double;2.5;Width".
        if (isForeignParameterRemovalMarker()) {
            result.name = data;
            result.action = ForeignParameterAction::Removal;
        } else {
            const std::vector<Base::String> fields = data.tokenize(L';', false);
            if (fields.size() == 4) {
                result.unit = fields[0];
                result.typeName = fields[1];
                result.valueText = fields[2];
                result.name = fields[3];
                result.action = isForeignParameterAdditionMarker() ? ForeignParameterAction::Addition
                                                                   : ForeignParameterAction::ValueChange;
            }
        }
        *action = result;
        return result.action != ForeignParameterAction::Invalid;
    });
    if (!parsed) {
        *action = ForeignParameterAction();
    }
    return parsed;
}

// Expects six fields separated by '%': "P%I%text%3%10%20" gives parameter "P", instance "I", the
// text, number 3, old size 10 and new size 20. Any other count is logged and fails.
bool DSPFInChunkMarker::parseParameterArrayAction(ParameterArrayAction* action) const
{
    if (action == nullptr || !isParameterArrayMarker()) {
        return false;
    }
    const bool parsed = runGuarded([&] {
        ParameterArrayAction result;
        const std::vector<Base::String> fields = getTextAfterPrefix().tokenize(L'%', false);
        if (fields.size() == 6) {
            result.action = isParameterArrayResizeBeginMarker() ? ParameterArrayAction::ResizeBegin
                                                                : ParameterArrayAction::ResizeEnd;
            result.parameterName = fields[0];
            result.instanceName = fields[1];
            result.text = fields[2];
            result.number = Base::Integer(fields[3]).toInt();
            result.oldSize = Base::Integer(fields[4]).toInt();
            result.newSize = Base::Integer(fields[5]).toInt();
        } else {
            BASE_ERRLOG(getPackageName(), Base::Error,
                        L"Invalid parameter array action >" << m_body.markerData << L"<");
        }
        *action = result;
        return result.action != ParameterArrayAction::Invalid;
    });
    // Also reached when a number conversion throws, in which case the record still holds what the
    // caller passed in.
    if (!parsed) {
        *action = ParameterArrayAction();
    }
    return parsed;
}

}  // namespace Store
