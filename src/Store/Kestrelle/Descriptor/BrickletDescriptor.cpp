/*
 * Ties together what is known of one bricklet: its data chunk, the CCS chunk that describes
 * channels and axes, optional markers, a view snapshot and gallery entries. Ids lead from the data
 * chunk into the CCS chunk, from channel data to channel to a chain of axes, and dimensions and
 * scan mode are worked out from that chain. Raw data is reference counted: loadData takes a
 * reference and has the reader fill the chunk, freeData gives it back, and the last one releases
 * the array. Gallery changes and reads go through the result set when there is one.
 */
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Value.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/DataReader/BrickletReaderAccessor.h"
#include "Store/Kestrelle/DataReader/DSPFBrickletReader.h"
#include "Store/Kestrelle/Markers/MarkerTextScanner.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"
#include "Store/Kestrelle/Views/ViewSnapshot.h"
#include "Store/Markup/Core/PackageName.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>
#include <string>

namespace Store {

namespace {

// Axes with this scan function name count as running forward and back: getAxisDimensions halves
// their clocks and getScanMode gives them the two-way codes.
const wchar_t* const triangular = L"triangular";

// Cuts at the last "::", so "A::B::C" gives "C"; a name without a qualifier comes back unchanged.
Base::String plainAxisName(const Base::String& name)
{
    const size_t qualifier = name.rfind(L"::");
    return qualifier == Base::String::npos ? name : Base::String(name.substr(qualifier + 2));
}

Base::String number(int64_t value)
{
    return Base::String(std::to_wstring(value));
}

// The point count of a table set's first interval; false when the interval gives no sensible count
// (a step of 0, or a count that is not finite or outside 1 .. Int32 maximum).
bool countOfFirstInterval(const ChunkCCS::TableSet& tableSet, int32_t& count)
{
    if (tableSet.m_triplets.empty()) {
        return false;
    }
    const ChunkCCS::Triplet& interval = tableSet.m_triplets.front();
    if (interval.m_step == 0) {
        return false;
    }
    // Worked out in double because stop minus start can overflow int32_t. Start 1, stop 10 and
    // step 3 give 9 / 3 + 1 = 4; with stop 11 the result is 4.33, which the cast below cuts to 4.
    const double points =
        (static_cast<double>(interval.m_stop) - static_cast<double>(interval.m_start)) / interval.m_step + 1.0;
    // Tested before the cast, since converting a double outside the int32_t range is undefined.
    // The upper bound is the maximum plus one, compared with >=, so a fraction above the maximum
    // that still truncates to it is accepted.
    if (!std::isfinite(points) || points < 1.0 ||
        points >= static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0) {
        return false;
    }
    count = static_cast<int32_t>(points);
    return true;
}

}  // namespace

BrickletDescriptor::BrickletDescriptor() = default;

BrickletDescriptor::BrickletDescriptor(ExpResult* expResult, ChunkMeta* chunkMeta, ChunkExperiment* chunkExperiment,
                                       ExperimentStructureImpl* expStructure, ExpParameters* expElParameters,
                                       DSPFInChunkCCS* chunkCCS, DSPFInChunkBricklet* chunkBricklet)
{
    setExpResult(expResult);
    setChunkMeta(chunkMeta);
    setChunkExperiment(chunkExperiment);
    setExpStructureSnapshot(expStructure);
    setExpElParameters(expElParameters);
    setChunkCCS(chunkCCS);
    setChunkBricklet(chunkBricklet);
    // Has to come last: it throws unless the CCS chunk and the bricklet chunk are both set, and it
    // walks the axis chain through them. Constructing with either of them null therefore fails
    // with an exception.
    setAxisParameters();
}

BrickletDescriptor::~BrickletDescriptor()
{
    bool referenced = false;
    {
        // The lock covers only the look at the count and is left before freeData, which takes the
        // same mutex itself. When references are left, freeData also uses the bricklet chunk, so
        // that chunk must still be alive here.
        Base::StdLock lock(getDataMutex());
        referenced = _dataRefCnt > 0;
    }
    if (referenced) {
        freeData(nullptr);
    }
}

Base::String BrickletDescriptor::brickletTypeToString(enBrickletType type)
{
    // Indexed by the numeric value of enBrickletType, so the order of the names must follow the
    // enum. The 16 entries serve the values 0 to 15; the range test below turns anything else into
    // "Unset".
    static const wchar_t* const names[] = {
        L"SPM Spectroscopy",
        L"Atom Manipulation",
        L"Force Curve",
        L"Phase/Amplitude Curve",
        L"Signal Over Time",
        L"Interferometer Curve",
        L"1D Curve",
        L"2D SPM",
        L"2D ESp",
        L"Path Spectroscopy",
        L"ESp Region",
        L"Volume CITS",
        L"Raw Path Spectroscopy",
        L"ESp SEM/SAM",
        L"ESp Snapshot Sequence",
        L"ESp Image Map",
    };
    const int value = static_cast<int>(type);
    if (value < 0 || value >= static_cast<int>(sizeof names / sizeof names[0])) {
        return L"Unset";
    }
    return names[value];
}

Base::String BrickletDescriptor::scanModeToString(enScanMode mode)
{
    // The codes are sums of bits: 1 forward, 2 backward, 4 up, 8 down. 7 is 1 + 2 + 4 and reads
    // "Fwd-Bwd/Up", 13 is 1 + 4 + 8 and reads "Fwd/Up-Down". Sums without a case of their own fall
    // to the default.
    switch (static_cast<int>(mode)) {
    case 0: return L"Unknown";
    case 1: return L"Fwd";
    case 2: return L"Bwd";
    case 3: return L"Fwd-Bwd";
    case 4: return L"Up";
    case 5: return L"Fwd/Up";
    case 6: return L"Bwd/Up";
    case 7: return L"Fwd-Bwd/Up";
    case 8: return L"Down";
    case 12: return L"Up-Down";
    case 13: return L"Fwd/Up-Down";
    case 14: return L"Bwd/Up-Down";
    case 15: return L"Fwd-Bwd/Up-Down";
    default: return L"Unset";
    }
}

void BrickletDescriptor::setViewSnapshot(ViewSnapshot* snapshot)
{
    // Handing in the snapshot already held does nothing, so a pointer the holder keeps is not
    // passed to its reset again.
    if (snapshot != _viewSnapshot.get()) {
        _viewSnapshot.reset(snapshot);
    }
}

void BrickletDescriptor::setChunkBricklet(DSPFInChunkBricklet* chunk)
{
    // Group name and saved time are copies of chunk values and must change together with the
    // pointer; a null chunk clears both. matchKeyChanged comes last so that it finds the new
    // values in place.
    _chunkBricklet = chunk;
    if (chunk == nullptr) {
        _channelGroup.reset();
        _savedTime = 0;
    } else {
        chunk->assignChannelGroupName(_channelGroup);
        _savedTime = chunk->getHeaderInformation().getTimeStamp();
    }
    matchKeyChanged();
}

void BrickletDescriptor::setChunkBricklet(DSPFInChunkBricklet* chunk, const SharedText& channelGroup)
{
    // Takes a group name text that already exists instead of having the chunk make one. Unlike the
    // overload above, it needs a chunk that is not null, because the time stamp is read from it
    // without a test.
    _chunkBricklet = chunk;
    _channelGroup.share(channelGroup);
    _savedTime = chunk->getHeaderInformation().getTimeStamp();
    matchKeyChanged();
}

void BrickletDescriptor::refreshMatchKey()
{
    // Call this only while a result set is assigned; the pointer is used without a test.
    _expResult->refreshMatchKey(this);
}

void BrickletDescriptor::setChunkMarkerMultiPointSupplementaryData(DSPFInChunkMarker* marker,
                                                                   DSPFInChunkMarker* brickletsPerPoint,
                                                                   int32_t multiPointBrickletCount)
{
    // These three values belong together: getMultiPointSupplementaryData divides the count by the
    // number parsed from the second marker to find the point index.
    _markerMultiPointSupplementaryData = marker;
    _markerESpBrickletsPerPoint = brickletsPerPoint;
    _multiPointBrickletCount = multiPointBrickletCount;
}

void BrickletDescriptor::setAxisParameters()
{
    if (_chunkCCS == nullptr || _chunkBricklet == nullptr) {
        const Base::String message =
            Base::String(L"Internal error in bricklet data") + L" - line " + number(864) + L" in " + L"BrickletDsc";
        BASE_ERRLOG(getPackageName(), Base::Error, message);
        throw Base::Exception(message);
    }
    // Dropped before the CCS chunk is asked, so a chunk that carries no axis parameters leaves
    // null here rather than the sets of an earlier chunk.
    _axisParameters.reset();
    const ExpParameters* carried = _chunkCCS->getAxisParameters();
    if (carried == nullptr) {
        return;
    }
    auto parameters = std::make_shared<ExpParameters>();
    // Keeps only the sets of axes on this bricklet's own chain, looked up by the full axis name
    // with its qualifier. An axis without a set is passed over, so the result may be empty without
    // being null.
    for (const ChunkCCS::AxisDescription& axis : getAxisDescriptions()) {
        if (const ExpParameterSet* set = carried->getParameterSet(axis.m_name)) {
            parameters->addParameterSet(axis.m_name, set);
        }
    }
    _axisParameters = std::move(parameters);
}

// ---------------------------------------------------------------------------------------------
// The bricklet chunk

Base::String BrickletDescriptor::getChannelName() const
{
    // The getters of this section go straight to the chunk without a null test, so they may be
    // called only while a bricklet chunk is set. The CCS lookups further down do test, and answer
    // null or -1 instead.
    return _chunkBricklet->getChannelName();
}

Base::String BrickletDescriptor::getChannelGroupName() const
{
    return _chunkBricklet->getChannelGroupName();
}

int32_t BrickletDescriptor::getRunCycle() const
{
    return _chunkBricklet->getRunCount();
}

int32_t BrickletDescriptor::getScanCycle() const
{
    return _chunkBricklet->getCycleCount();
}

Base::String BrickletDescriptor::getFileSpec() const
{
    return _chunkBricklet->getFileSpec();
}

Base::String BrickletDescriptor::getFileName() const
{
    return _chunkBricklet->getFileName();
}

int64_t BrickletDescriptor::getReadPosition() const
{
    return _chunkBricklet->getReadPosition();
}

int32_t BrickletDescriptor::getDataItemCount() const
{
    return _chunkBricklet->getNumberOfData();
}

int32_t BrickletDescriptor::getMaxDataItemCount() const
{
    return _chunkBricklet->getMaxNumberOfData();
}

int BrickletDescriptor::getMinimumValue() const
{
    return _chunkBricklet->getMinimumValue();
}

int BrickletDescriptor::getMaximumValue() const
{
    return _chunkBricklet->getMaximumValue();
}

bool BrickletDescriptor::getMinimumValue(int& minimum) const
{
    return _chunkBricklet->getMinimumValue(minimum);
}

bool BrickletDescriptor::getMaximumValue(int& maximum) const
{
    return _chunkBricklet->getMaximumValue(maximum);
}

bool BrickletDescriptor::getValueRange(int& minimum, int& maximum) const
{
    return _chunkBricklet->getValueRange(minimum, maximum);
}

bool BrickletDescriptor::hasBrickletData() const
{
    return _chunkBricklet->hasData();
}

// ---------------------------------------------------------------------------------------------
// The CCS chunk

const ChunkCCS::ChannelDataDescription* BrickletDescriptor::getChannelDataDescription() const
{
    // First step of the id lookups: the bricklet's channel data ID finds the channel data
    // description, its master channel ID the channel, and that channel's master axis ID the
    // innermost axis. A missing link at any step gives null, which the later steps pass on.
    if (_chunkCCS == nullptr || _chunkBricklet == nullptr) {
        return nullptr;
    }
    return _chunkCCS->getChannelDataDescription(_chunkBricklet->getChannelDataID());
}

const ChunkCCS::ChannelDataDescription* BrickletDescriptor::getChannelDataDescription(int64_t id) const
{
    return _chunkCCS == nullptr ? nullptr : _chunkCCS->getChannelDataDescription(id);
}

const ChunkCCS::ChannelDescription* BrickletDescriptor::getChannelDescription() const
{
    const ChunkCCS::ChannelDataDescription* data = getChannelDataDescription();
    // _chunkCCS needs no test of its own here, because a description that is not null can only
    // have come from it.
    return data == nullptr ? nullptr : _chunkCCS->getChannelDescription(data->m_masterChannelID);
}

const ChunkCCS::ChannelDescription* BrickletDescriptor::getChannelDescription(int64_t id) const
{
    return _chunkCCS == nullptr ? nullptr : _chunkCCS->getChannelDescription(id);
}

const ChunkCCS::AxisDescription* BrickletDescriptor::getAxisDescription(int64_t id) const
{
    return _chunkCCS == nullptr ? nullptr : _chunkCCS->getAxisDescription(id);
}

const ChunkCCS::AxisDescription* BrickletDescriptor::getInnermostAxis() const
{
    const ChunkCCS::ChannelDescription* channel = getChannelDescription();
    return channel == nullptr ? nullptr : getAxisDescription(channel->m_masterAxisID);
}

std::vector<ChunkCCS::AxisDescription> BrickletDescriptor::getAxisDescriptions() const
{
    // Copies of the axes, innermost first, each followed by its master axis. The walk ends at a
    // master axis ID without a description.
    std::vector<ChunkCCS::AxisDescription> chain;
    std::set<const ChunkCCS::AxisDescription*> visited;
    // The visited set ends the walk when an axis turns up again. Where axis 1 names 2 as its
    // master and 2 names 1, the chain is 1, 2 and not an endless loop.
    for (const ChunkCCS::AxisDescription* axis = getInnermostAxis(); axis != nullptr && visited.insert(axis).second;
         axis = getAxisDescription(axis->m_masterAxisID)) {
        chain.push_back(*axis);
    }
    return chain;
}

int64_t BrickletDescriptor::getChannelId() const
{
    const ChunkCCS::ChannelDescription* channel = getChannelDescription();
    return channel == nullptr ? -1 : channel->m_channelID;
}

int32_t BrickletDescriptor::getDimensionCount() const
{
    const ChunkCCS::ChannelDataDescription* data = getChannelDataDescription();
    return data == nullptr ? -1 : data->m_dimensions;
}

std::vector<std::pair<Base::String, int32_t>> BrickletDescriptor::getAxisDimensions() const
{
    const std::vector<ChunkCCS::AxisDescription> chain = getAxisDescriptions();
    std::vector<std::pair<Base::String, int32_t>> dimensions;
    if (chain.empty()) {
        return dimensions;
    }
    // Only the innermost axis is asked for table sets; each set says through its trigger axis ID
    // which axis of the chain it restricts.
    const std::vector<ChunkCCS::TableSet>& tableSets = chain.front().m_tableSets;
    for (const ChunkCCS::AxisDescription& axis : chain) {
        int32_t count = 0;
        bool fromTable = false;
        for (const ChunkCCS::TableSet& tableSet : tableSets) {
            // The first set for this axis with a usable first interval decides. A set whose
            // interval gives no count is passed over and leaves count untouched, so a later set or
            // the clocks below can still supply it.
            if (tableSet.m_triggerAxisID == axis.m_axisID && countOfFirstInterval(tableSet, count)) {
                fromTable = true;
                break;
            }
        }
        if (!fromTable) {
            // Without a table the clocks are the count. A triangular axis passes its points
            // forward and back, so 400 clocks stand for 200 points. A count taken from a table is
            // not halved.
            count = axis.m_numberOfClocks;
            if (axis.m_scanFunctionTypeName == triangular) {
                count /= 2;
            }
        }
        dimensions.emplace_back(plainAxisName(axis.m_name), count);
    }
    return dimensions;
}

BrickletDescriptor::enScanMode BrickletDescriptor::getScanMode() const
{
    // Only a computed mode is cached. ScanModeNotComputed is returned but not stored, so a
    // descriptor whose axes could not be found tries again at the next call.
    const int32_t cached = _scanMode.load();
    if (cached != ScanModeNotComputed) {
        return static_cast<enScanMode>(cached);
    }
    // a0, a1 and a2 point into this local vector, which must therefore stay unchanged until the
    // mode is known.
    const std::vector<ChunkCCS::AxisDescription> chain = getAxisDescriptions();
    const ChunkCCS::AxisDescription* a0 = chain.size() > 0 ? &chain[0] : nullptr;
    const ChunkCCS::AxisDescription* a1 = chain.size() > 1 ? &chain[1] : nullptr;
    const ChunkCCS::AxisDescription* a2 = chain.size() > 2 ? &chain[2] : nullptr;
    auto isTriangular = [](const ChunkCCS::AxisDescription* axis) {
        return axis != nullptr && axis->m_scanFunctionTypeName == triangular;
    };
    int32_t mode = ScanModeNotComputed;
    const int type = _brickletType;
    // Relies on the enum order: every type from SPMSpectroscopy to Curve1D is treated as a curve
    // with a single axis that matters, giving 3 for a triangular axis and 1 otherwise.
    if (type >= SPMSpectroscopy && type <= Curve1D) {
        if (a0 != nullptr) {
            mode = isTriangular(a0) ? 3 : 1;
        }
    } else if (type == SPM2D) {
        if (a0 != nullptr && a1 != nullptr) {
            const bool fast = isTriangular(a0);
            const bool slow = isTriangular(a1);
            // Forward and up (1 + 4) are always set; a triangular fast axis adds 2 and a
            // triangular slow axis adds 8. Only the fast one triangular gives 7, only the slow one
            // 13, both 15, neither 5.
            mode = fast && slow ? 15 : fast ? 7 : slow ? 13 : 5;
        }
    } else if (type == ESp2D) {
        mode = 9;
    } else if (type == PathSpectroscopy || type == ESpRegion) {
        mode = ScanModeNotComputed;
    } else if (type == VolumeCITS) {
        if (a0 != nullptr) {
            mode = 0;
            // Which part of a forward-and-back slow axis the table sets cover.
            auto bitsFor = [&](const ChunkCCS::AxisDescription* axis, const ChunkCCS::TableSet& tableSet, int both,
                               int back, int forth) {
                // The limits start at the opposite extremes so that the first interval replaces
                // both. Empty table sets are skipped by the caller, as they would leave these
                // extremes standing and be taken for a forward part.
                int32_t smallestStart = std::numeric_limits<int32_t>::max();
                int32_t largestStop = std::numeric_limits<int32_t>::min();
                for (const ChunkCCS::Triplet& interval : tableSet.m_triplets) {
                    smallestStart = std::min(smallestStart, interval.m_start);
                    largestStop = std::max(largestStop, interval.m_stop);
                }
                if (!isTriangular(axis)) {
                    return forth;
                }
                // The first half of the clocks runs forth, the second back. With 200 clocks, half
                // is 100: an interval 1 to 100 gives forth, 101 to 200 gives back, and 1 to 200
                // gives both.
                const int32_t half = axis->m_numberOfClocks / 2;
                if (largestStop > half && smallestStart < half) {
                    return both;
                }
                return largestStop > half ? back : forth;
            };
            for (const ChunkCCS::TableSet& tableSet : a0->m_tableSets) {
                if (tableSet.m_triplets.empty()) {
                    continue;
                }
                if (a1 != nullptr && tableSet.m_triggerAxisID == a1->m_axisID) {
                    // The codes are or-ed, so several table sets add up. A set on a1 covering the
                    // forward part gives 1 and one on a2 covering the forward part gives 4,
                    // together 5, "Fwd/Up". Sets triggered by neither axis add nothing, and
                    // without a fitting set the mode stays 0.
                    mode |= bitsFor(a1, tableSet, 3, 2, 1);
                } else if (a2 != nullptr && tableSet.m_triggerAxisID == a2->m_axisID) {
                    mode |= bitsFor(a2, tableSet, 12, 8, 4);
                }
            }
        }
    } else {
        mode = ScanModeUnknown;
    }
    if (mode != ScanModeNotComputed) {
        _scanMode.store(mode);
    }
    return static_cast<enScanMode>(mode);
}

// ---------------------------------------------------------------------------------------------
// Views

std::vector<uint64_t> BrickletDescriptor::getViewTypes() const
{
    // A descriptor without a snapshot has no views: the list is empty and the tests below answer
    // false.
    return _viewSnapshot == nullptr ? std::vector<uint64_t>() : _viewSnapshot->getViewTypes();
}

bool BrickletDescriptor::hasViewType(uint64_t code) const
{
    return _viewSnapshot != nullptr && _viewSnapshot->hasViewType(code);
}

bool BrickletDescriptor::hasViewType(const char* letters) const
{
    return _viewSnapshot != nullptr && _viewSnapshot->hasViewType(letters);
}

bool BrickletDescriptor::hasViewName(const Base::String& viewTypeName) const
{
    return _viewSnapshot != nullptr && _viewSnapshot->hasViewName(viewTypeName);
}

// ---------------------------------------------------------------------------------------------
// Markers

void BrickletDescriptor::completeDataIdInfo(DataIdInfo& id) const
{
    // The run and cycle of the referenced bricklet come from the result set, which finds it by its
    // data identity; without a result set the record stays as parsed.
    if (_expResult == nullptr) {
        return;
    }
    const std::vector<const BrickletDescriptor*> referenced = _expResult->getReferencedBricklets(&id);
    if (referenced.empty()) {
        return;
    }
    // Only a field that is still 0 is filled, from the first bricklet found; a run or cycle that
    // the marker itself gave is kept.
    if (id.runCount == 0) {
        id.runCount = referenced.front()->getRunCycle();
    }
    if (id.cycleCount == 0) {
        id.cycleCount = referenced.front()->getScanCycle();
    }
}

bool BrickletDescriptor::getSpsPosition(SpsPosition* position) const
{
    // The order matters: both pointers are tested before the marker parses into the caller's
    // record. The run and cycle are completed only after a successful parse, since the lookup
    // needs the parsed data identity.
    if (position == nullptr || _markerSTS == nullptr || !_markerSTS->parseSpsPosition(position)) {
        return false;
    }
    completeDataIdInfo(position->dataIdInfo);
    return true;
}

bool BrickletDescriptor::getProfileLocations(ProfileLocations* locations) const
{
    if (locations == nullptr || _markerProfileLocations == nullptr ||
        !_markerProfileLocations->parseProfileLocations(locations)) {
        return false;
    }
    completeDataIdInfo(locations->dataIdInfo);
    return true;
}

bool BrickletDescriptor::getCreationComment(Base::String* comment) const
{
    return _markerCreationComment != nullptr && _markerCreationComment->parseCreationComment(comment);
}

Base::String BrickletDescriptor::getCreationComment() const
{
    Base::String text;
    // Text left behind by a failed parse is dropped. An empty result may thus mean no marker, a
    // failed parse or an empty comment; the overload with the pointer tells these apart by its
    // return value. The same holds for the three pairs that follow.
    return getCreationComment(&text) ? text : Base::String();
}

bool BrickletDescriptor::getDataSetName(Base::String* name) const
{
    return _markerDataSetName != nullptr && _markerDataSetName->parseDataSetName(name);
}

Base::String BrickletDescriptor::getDataSetName() const
{
    Base::String text;
    return getDataSetName(&text) ? text : Base::String();
}

bool BrickletDescriptor::getSampleName(Base::String* name) const
{
    return _markerSampleName != nullptr && _markerSampleName->parseSampleName(name);
}

Base::String BrickletDescriptor::getSampleName() const
{
    Base::String text;
    return getSampleName(&text) ? text : Base::String();
}

bool BrickletDescriptor::getPallidorNode(Base::String* node) const
{
    return _markerPallidorNode != nullptr && _markerPallidorNode->parsePallidorNode(node);
}

Base::String BrickletDescriptor::getPallidorNode() const
{
    Base::String text;
    return getPallidorNode(&text) ? text : Base::String();
}

std::vector<Base::String> BrickletDescriptor::getImageComments(int itemIndex) const
{
    std::vector<Base::String> texts;
    for (const DSPFInChunkMarker* marker : _markerImageComments) {
        ImageComment comment;
        // A comment that does not parse counts as an empty one of item index 0.
        marker->parseImageComment(&comment);
        // An itemIndex of -1 takes the comments of all items, which gives exactly one text for
        // each marker, in marker order.
        if (itemIndex == -1 || comment.dataIdInfo.itemIndex == itemIndex) {
            texts.push_back(comment.text);
        }
    }
    return texts;
}

std::vector<InstrumentInformation> BrickletDescriptor::getInstrumentInformation() const
{
    std::vector<InstrumentInformation> information;
    for (const DSPFInChunkMarker* marker : _markerInstrumentInformation) {
        InstrumentInformation entry;
        // The parse result is not looked at, so the list has one entry for each marker in the same
        // order, and an entry whose text does not parse keeps whatever the failed parse left in
        // it.
        marker->parseInstrumentInformation(&entry);
        information.push_back(entry);
    }
    return information;
}

bool BrickletDescriptor::getMultiPointSupplementaryData(MultiPointSupplementaryData* data) const
{
    if (data == nullptr || _markerMultiPointSupplementaryData == nullptr) {
        return false;
    }
    const bool parsed = _markerMultiPointSupplementaryData->parseMultiPointSupplementaryData(data);
    if (parsed) {
        completeDataIdInfo(data->dataIdInfo);
    }
    // Runs even when the supplementary data did not parse, so these two fields can be set although
    // the method returns false. Without this marker they are not touched here.
    if (_markerESpBrickletsPerPoint != nullptr) {
        int perPoint = -1;
        if (!_markerESpBrickletsPerPoint->parseEspBrickletsPerPoint(&perPoint)) {
            perPoint = -1;
        }
        data->brickletsPerPoint = perPoint;
        // The bricklet count runs from 1 and the point index from 0. With 3 bricklets per point,
        // counts 1 to 3 give 0 and count 7 gives (7 - 1) / 3 = 2. The test for at least 1 also
        // keeps out a division by zero.
        data->pointIndex = perPoint >= 1 ? (_multiPointBrickletCount - 1) / perPoint : 0;
    }
    return parsed;
}

int BrickletDescriptor::getESpRegionIndex() const
{
    // The bricklet's own marker has the last word: when it does not parse, the answer is -1 and
    // the experiment parameters are not consulted.
    if (_markerESpRegionIndex != nullptr) {
        int index = -1;
        return _markerESpRegionIndex->parseESpRegionIndex(&index) ? index : -1;
    }
    if (_brickletType != ESpRegion || _expStructureSnapshot == nullptr || _expElParameters == nullptr) {
        return -1;
    }
    // Values that cannot be read as integers take no part.
    auto intValue = [](const ExpParameter* parameter, int& value) {
        if (parameter == nullptr || parameter->getValue() == nullptr) {
            return false;
        }
        try {
            value = parameter->getValue()->toInt();
            return true;
        } catch (const Base::Exception&) {
            return false;
        }
    };
    const Base::String spectroscopy = L"Spectroscopy";
    for (const Base::String& instance : _expStructureSnapshot->getExpElInstanceNames(&spectroscopy, nullptr)) {
        const ExpParameter* current = _expElParameters->getParameter(instance, L"Current_Acquisition_Region");
        // Instances without the parameter are passed over; the first one that has it decides, and
        // every path after this test returns.
        if (current == nullptr) {
            continue;
        }
        int regionId = -1;
        if (!intValue(current, regionId) || regionId == -1) {
            return -1;
        }
        // "ID.*" is tried only when no parameter matches "Region_ID.*"; the two kinds are not
        // mixed.
        std::vector<const ExpParameter*> candidates = _expElParameters->getParameters(instance, L"Region_ID.*", -1);
        if (candidates.empty()) {
            candidates = _expElParameters->getParameters(instance, L"ID.*", -1);
        }
        for (const ExpParameter* candidate : candidates) {
            int value = 0;
            // Compares the value but returns the index from the parameter's name: if Region_ID.3
            // holds the current region's id, the result is 3, whatever the id itself is. A name
            // without a second piece gives -1.
            if (intValue(candidate, value) && value == regionId) {
                const std::vector<Base::String> pieces = candidate->getName().tokenize(L'.', true);
                return pieces.size() > 1
                    ? static_cast<int>(MarkerTextScanner::readLeadingInteger(
                          pieces[1], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
                    : -1;
            }
        }
        return -1;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Gallery

void BrickletDescriptor::handleGalleryAction(GalleryAction action)
{
    if (_expResult == nullptr) {
        applyGalleryAction(action);
        return;
    }
    // The lambda refers to the parameter of this call, so changeBricklet has to have run it by the
    // time it returns. getRating reads through the result set's readBricklet in the same way.
    _expResult->changeBricklet(this, [&] { applyGalleryAction(action); });
}

void BrickletDescriptor::applyGalleryAction(const GalleryAction& action)
{
    // Entries are kept by the action's key, so an addition or rating change for a known key
    // replaces the entry. Removing an unknown key changes nothing, and GalleryErased drops all
    // entries at once.
    switch (action.action) {
    case GalleryAction::Addition:
    case GalleryAction::RatingChange:
        if (_galleryEntries == nullptr) {
            _galleryEntries = std::make_unique<std::map<Base::String, GalleryAction>>();
        }
        (*_galleryEntries)[action.getKey()] = action;
        break;
    case GalleryAction::Removal:
        if (_galleryEntries != nullptr) {
            _galleryEntries->erase(action.getKey());
        }
        break;
    case GalleryAction::GalleryErased: _galleryEntries.reset(); break;
    default: break;
    }
    // Worked out anew from the remaining entries, because a removal can lower the maximum: with
    // ratings 2 and 5, removing the 5 leaves 2, and removing both leaves -1.
    _rating = getItemRating(-1);
}

int BrickletDescriptor::getRating(int itemIndex) const
{
    // -1 asks for the whole bricklet and is answered from the cached maximum; any other index goes
    // through the entries.
    const auto read = [this, itemIndex] { return itemIndex == -1 ? _rating : getItemRating(itemIndex); };
    return _expResult != nullptr ? _expResult->readBricklet(read) : read();
}

int BrickletDescriptor::getItemRating(int itemIndex) const
{
    int rating = -1;
    if (_galleryEntries == nullptr) {
        return rating;
    }
    for (const auto& entry : *_galleryEntries) {
        if (itemIndex == -1 || entry.second.id.itemIndex == itemIndex) {
            rating = std::max(rating, static_cast<int>(entry.second.rating));
        }
    }
    return rating;
}

bool BrickletDescriptor::isMarkedAsFavourite(int itemIndex) const
{
    // A rating of 0 still counts as a favourite; only -1, which stands for no matching entry, does
    // not.
    return getRating(itemIndex) >= 0;
}

std::vector<const BrickletDescriptor*> BrickletDescriptor::getReferencedBricklets() const
{
    // The result set keeps the references; without one there are none.
    return _expResult == nullptr ? std::vector<const BrickletDescriptor*>() : _expResult->getReferencedBricklets(this);
}

std::vector<const BrickletDescriptor*> BrickletDescriptor::getDependantBricklets() const
{
    return _expResult == nullptr ? std::vector<const BrickletDescriptor*>() : _expResult->getDependantBricklets(this);
}

// ---------------------------------------------------------------------------------------------
// Thumbnail and display

void BrickletDescriptor::setThumbnail(const unsigned char* data, uint32_t size)
{
    std::shared_ptr<const std::vector<uint8_t>> copy;
    // The copy is made before the lock is taken, so the mutex is held for a swap only. Null data
    // or a size of 0 leaves the copy null and so removes the thumbnail.
    if (data != nullptr && size != 0) {
        copy = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    }
    {
        Base::StdLock lock(getDataMutex());
        _thumbnail.swap(copy);
    }
    // The earlier image goes here, outside the lock, unless a reader still holds a share of it.
}

bool BrickletDescriptor::hasThumbnailData() const
{
    Base::StdLock lock(getDataMutex());
    return _thumbnail != nullptr;
}

std::shared_ptr<const std::vector<uint8_t>> BrickletDescriptor::getThumbnail() const
{
    // The caller gets a share of an image that is never modified, so it stays valid even if
    // setThumbnail replaces it right afterwards.
    Base::StdLock lock(getDataMutex());
    return _thumbnail;
}

Base::String BrickletDescriptor::getDisplayString() const
{
    // Built in one text. The chunk's group as it is now (its channel name may have changed since it
    // was wired), made in place with room for the rest.
    Base::String text;
    _chunkBricklet->appendChannelGroupName(text, 32);
    appendDisplayNumbers(text, _chunkBricklet->getRunCount(), _chunkBricklet->getCycleCount(),
                         _chunkBricklet->getChannelDataID(), _chunkBricklet->getBrickletSeqNumber());
    return text;
}

void BrickletDescriptor::appendDisplayNumbers(Base::String& text, int32_t run, int32_t cycle, int64_t channelDataID,
                                              int32_t sequenceNumber)
{
    text += L' ';
    // Run 3 and cycle 2 append " 3-2". If either is 0, the pair is replaced by the channel data ID
    // and the sequence number, again joined by a dash.
    if (run != 0 && cycle != 0) {
        DSPFInChunkBricklet::appendNumber(text, run);
        text += L'-';
        DSPFInChunkBricklet::appendNumber(text, cycle);
        return;
    }
    DSPFInChunkBricklet::appendDisplayString(text, channelDataID);
    text += L'-';
    DSPFInChunkBricklet::appendNumber(text, sequenceNumber);
}

Base::String BrickletDescriptor::getTracePrefix(const wchar_t* operation) const
{
    // Reads the display string from the chunk, so callers must have ruled out a null chunk first,
    // as the three data access methods do.
    return L"BrickletDescriptor[" + getDisplayString() + L"]::" + operation + L": ";
}

// ---------------------------------------------------------------------------------------------
// Data access

Base::StdMutex& BrickletDescriptor::getDataMutex() const
{
    // Never destroyed: a descriptor held by an object of static duration may outlive any other static.
    static Base::StdMutex* const locks = new Base::StdMutex[64];
    // The 64 mutexes are shared by all descriptors: the address is divided by 64 and taken modulo
    // 64, so two descriptors 4096 bytes apart use the same one. Never take one descriptor's data
    // mutex while holding another's, as both may be the same mutex.
    return locks[(reinterpret_cast<uintptr_t>(this) >> 6) % 64];
}

// Every call with a chunk takes one reference, even if the read fails or no reader exists, and
// needs a freeData to match. With wait the read happens in this thread; without it the result is
// whatever the chunk holds at that moment, often null, and the listener hears of the read later.
const int32_t* BrickletDescriptor::loadData(int& count, bool wait, BrickletReaderListener* listener)
{
    count = 0;
    if (_chunkBricklet == nullptr) {
        return nullptr;
    }
    bool readNow = false;
    bool queue = false;
    int32_t references = 0;
    {
        // Counting first keeps the data from being released by another user's freeData meanwhile.
        Base::StdLock lock(getDataMutex());
        if (!_chunkBricklet->hasData()) {
            readNow = wait;
            // The count is tested before it is raised, so only the first user queues the chunk. A
            // waiting user reads at once even if others already hold references.
            queue = !wait && _dataRefCnt == 0;
        }
        references = ++_dataRefCnt;
    }
    // The reader notifies its listeners; no lock of the descriptor is held then.
    if (DSPFBrickletReader* reader = BrickletReaderAccessor::getBrickletReader()) {
        if (readNow) {
            reader->readBricklet(_chunkBricklet);
        } else if (queue) {
            // Added before the chunk is queued, since the queue thread may finish the read and
            // report it before enqueueBricklet has returned.
            if (listener != nullptr) {
                reader->addListener(*listener);
            }
            reader->enqueueBricklet(_chunkBricklet);
        }
    }
    BASE_TRACE(getPackageName(), Base::Info, getTracePrefix(L"loadData") << L"_dataRefCnt=" << references);
    return _chunkBricklet->getData(int32_t(), count);
}

void BrickletDescriptor::freeData(BrickletReaderListener* listener)
{
    if (_chunkBricklet == nullptr) {
        return;
    }
    bool released = false;
    int32_t references = 0;
    {
        Base::StdLock lock(getDataMutex());
        if (_dataRefCnt > 0) {
            released = true;
            references = --_dataRefCnt;
            // The array is released under the same lock that guards the count, so a loadData in
            // another thread comes either before, and keeps the count above 0, or after, and finds
            // the chunk without data.
            if (references == 0) {
                _chunkBricklet->freeData();
            }
        }
    }
    // A call without a matching loadData changes nothing: the count does not go below 0, the
    // listener stays registered, and only a failure trace is written.
    if (!released) {
        BASE_TRACE(getPackageName(), Base::Failure,
                   getTracePrefix(L"freeData")
                       << L"_dataRefCnt is already 0 - check for pairs of loadData() and freeData()");
        return;
    }
    BASE_TRACE(getPackageName(), Base::Info, getTracePrefix(L"freeData") << L"_dataRefCnt=" << references);
    DSPFBrickletReader* reader = BrickletReaderAccessor::getBrickletReader();
    if (listener != nullptr && reader != nullptr) {
        reader->removeListener(*listener);
    }
}

void BrickletDescriptor::cancelLoadData(BrickletReaderListener* listener)
{
    if (_chunkBricklet == nullptr) {
        return;
    }
    int32_t references = 0;
    {
        // The count is only read, not lowered: cancelling takes the chunk out of the queue, while
        // the reference from loadData stays until freeData is called.
        Base::StdLock lock(getDataMutex());
        references = _dataRefCnt;
    }
    BASE_TRACE(getPackageName(), Base::Info, getTracePrefix(L"cancelLoadData") << L"_dataRefCnt=" << references);
    DSPFBrickletReader* reader = BrickletReaderAccessor::getBrickletReader();
    if (references > 0 && reader != nullptr) {
        reader->dequeueBricklet(_chunkBricklet);
        if (listener != nullptr) {
            reader->removeListener(*listener);
        }
    }
}

}  // namespace Store
