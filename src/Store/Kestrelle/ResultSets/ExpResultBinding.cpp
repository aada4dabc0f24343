// Binding bricklet chunks into bricklet descriptors, keeping CCS chunks, and the bookkeeping of
// repetitions, duplicates and references between bricklets.
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include "Base/Logging/LogManager.h"
#include "Base/Values/Value.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Descriptor/BrickletIndex.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/Snapshots/ExpParameterSnapshot.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"
#include "Store/Markup/Core/PackageName.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
#include <string>

namespace Store {

namespace {

Base::String toText(int64_t number)
{
    return Base::String(std::to_wstring(number));
}

// One row of the type table: the first view type that the bricklet has decides.
struct TypeTest {
    const char* viewType;
    int type;
};

// The rule of a 3-D "DSCREMAP" bricklet: decided by the master axis.
const int ruleA = -100;

// No row of a type table matches.
const int noViewTypeRow = INT_MIN;

// The most bricklets whose announcements the chain reader holds back for one batch.
const size_t heldBackBatchRoom = 256;

const TypeTest oneDimensional[] = {{"1DOF3DSC", 0}, {"1DPROFIL", 1}, {"1DSIMPLE", 6}, {"CONTICRV", 4},
                                   {"FRCCURVE", 2}, {"INTERFER", 5}, {"PHASEAMP", 3}};
const TypeTest twoDimensional[] = {
    {"2DSELDIR", 7}, {"2DSIMPLE", 7}, {"2DDOWNWD", 8}, {"CONCRVST", 10}, {"DSCREMAP", 9}};
const TypeTest threeDimensional[] = {{"1DOF3DSC", 11},    {"2DOF3DSP", 11}, {"CONCRVST", 14},
                                     {"DSCREMAP", ruleA}, {"DSCREM2D", 13}, {"PARCRVST", 14}};
const TypeTest fourDimensional[] = {{"DSCREM2D", 15}};

// Room for one more element, growing geometrically as push_back would.
template <class Vector> void reserveOneMore(Vector& vector)
{
    if (vector.size() == vector.capacity()) {
        vector.reserve(vector.capacity() < 16 ? 16 : 2 * vector.capacity());
    }
}

// The reference lists are kept sorted by address, as sets would be, but take a tenth of the memory.
void insertSorted(std::vector<const BrickletDescriptor*>& list, const BrickletDescriptor* bricklet)
{
    const auto position = std::lower_bound(list.begin(), list.end(), bricklet, std::less<const BrickletDescriptor*>());
    if (position == list.end() || *position != bricklet) {
        list.insert(position, bricklet);
    }
}

void eraseSorted(std::vector<const BrickletDescriptor*>& list, const BrickletDescriptor* bricklet)
{
    const auto position = std::lower_bound(list.begin(), list.end(), bricklet, std::less<const BrickletDescriptor*>());
    if (position != list.end() && *position == bricklet) {
        list.erase(position);
    }
}

template <size_t N> const TypeTest* findTest(const BrickletDescriptor* bricklet, const TypeTest (&tests)[N])
{
    for (const TypeTest& test : tests) {
        if (bricklet->hasViewType(test.viewType)) {
            return &test;
        }
    }
    return nullptr;
}

// The name of the axis that the bricklet's channel names as master axis; empty when it is missing.
Base::String getMasterAxisName(const BrickletDescriptor* bricklet)
{
    const ChunkCCS::ChannelDescription* channel = bricklet->getChannelDescription();
    if (!channel) {
        return Base::String();
    }
    const ChunkCCS::AxisDescription* axis = bricklet->getAxisDescription(channel->m_masterAxisID);
    return axis ? axis->m_name : Base::String();
}

}  // namespace

void ExpResult::addCCS(DSPFInChunkCCS* chunk)
{
    std::unique_ptr<DSPFInChunkCCS> owned(chunk);
    if (!chunk) {
        return;
    }
    Hold hold(*this);
    if (m_curCCS) {
        if (!m_bricklets.empty() && m_bricklets.back()->getChunkCCS() == m_curCCS.get()) {
            m_chunks.emplace_back(m_curCCS.release());
        } else {
            logMessage(Base::Trace, Base::Info, getLogPrefix() + L"Remove unused CCS chunk");
            m_curCCS.reset();
        }
    }
    m_curCCS = std::move(owned);
    m_axisParametersByChannel.clear();
    m_boundChannels.clear();
}

ExpResult::BoundChannel& ExpResult::findBoundChannel(const ChunkCCS::ChannelDescription* channel)
{
    // The channels of the current CCS chunk, which stays while they are listed.
    for (BoundChannel& bound : m_boundChannels) {
        if (bound.channel == channel) {
            return bound;
        }
    }
    if (m_boundChannels.capacity() == 0) {
        // Room for the channels of most CCS chunks; clearing keeps it.
        m_boundChannels.reserve(16);
    }
    BoundChannel& bound = m_boundChannels.emplace_back();
    bound.channel = channel;
    bound.name.assign(channel->m_name);
    return bound;
}

void ExpResult::addBricklet(ChunkBricklet* chunk, const Base::String& fileSpec, int readPosition)
{
    if (!chunk) {
        return;
    }
    if (auto* bricklet = dynamic_cast<DSPFInChunkBricklet*>(chunk)) {
        addBricklet(bricklet, false);
        return;
    }
    std::unique_ptr<ChunkBricklet> source(chunk);
    auto* bricklet = new DSPFInChunkBricklet(*source, fileSpec, readPosition);
    source.reset();
    addBricklet(bricklet, false);
}

void ExpResult::addBricklet(DSPFInChunkBricklet* chunk, bool skipDuplicateCheck)
{
    std::unique_ptr<DSPFInChunkBricklet> ownedChunk(chunk);
    if (!chunk) {
        return;
    }
    Hold hold(*this);
    // The texts below are built only on the way to a failure: binding a bricklet builds none.
    if (!m_brickletFilter.empty()) {
        const Base::String dataFileName = chunk->getFileName();
        if (m_brickletFilter.count(dataFileName) == 0) {
            BASE_TRACE(getPackageName(), Base::Info, L"ExpResult: Bricklet >" << dataFileName << L"< not in filter");
            return;
        }
    }
    if (chunk->getNumberOfData() <= 0) {
        reportProblem(Base::Errlog, Base::Error,
                      Base::String(L"Data object file >") + chunk->getFileName() + L"< contains no data");
        return;
    }
    const auto refuse = [&](const wchar_t* reason) KESTRELLE_REQUIRES(m_mutex) {
        reportProblem(Base::Errlog, Base::Error,
                      Base::String(L"Data object >") + toText(chunk->getBrickletSeqNumber()) + L"<: " + reason);
    };
    if (!m_curCCS) {
        refuse(L"No CCS description found");
        return;
    }
    const ChunkCCS::ChannelDataDescription* channelData =
        m_curCCS->getChannelDataDescription(chunk->getChannelDataID());
    if (!channelData) {
        refuse(L"Invalid data object id in CCS - no channel data descriptor found");
        return;
    }
    const ChunkCCS::ChannelDescription* channel = m_curCCS->getChannelDescription(channelData->m_masterChannelID);
    if (!channel) {
        refuse(L"Invalid channel id in CCS - no channel descriptor found");
        return;
    }
    BoundChannel& bound = findBoundChannel(channel);
    chunk->shareChannelName(bound.name);
    if (m_axisParameterSnapshot) {
        m_curCCS->setExperimentParameters(m_axisParameterSnapshot->getExpParameters());
    }
    const int dimensions = channelData->m_dimensions;
    const ExpParameters* parameters = getFrozenParameters(chunk);
    // The links a held-back bricklet replaces, noted by setLink.
    std::vector<LinkChange> replacedLinks;
    struct NoteLinks {
        std::vector<LinkChange>*& target;
        ~NoteLinks() { target = nullptr; }
    } noteLinks{m_replacedLinks};
    if (m_holdBackAnnouncements) {
        m_replacedLinks = &replacedLinks;
    }

    // Until the descriptor is listed, a failure frees it and its chunk with nothing left pointing at them.
    auto owned = std::make_unique<BrickletDescriptor>();
    BrickletDescriptor* bricklet = owned.get();
    bricklet->setExpResult(this);
    bricklet->setChunkMeta(m_curMeta);
    bricklet->setChunkExperiment(m_curExperiment);
    bricklet->setExpStructureSnapshot(m_curExpStructure);
    bricklet->setExpElParameters(const_cast<ExpParameters*>(parameters));
    bricklet->setChunkCCS(m_curCCS.get());
    // The group depends on the channel name and the file spec only.
    if (!bound.group.get() || !bound.groupFileSpec.isSameShare(chunk->getSharedFileSpec())) {
        chunk->assignChannelGroupName(bound.group);
        bound.groupFileSpec = chunk->getSharedFileSpec();
    }
    bricklet->setChunkBricklet(chunk, bound.group);
    // The axis parameters depend on the CCS, the channel (whose master axis starts the axis chain)
    // and the axis meta information only: made once per channel until one of them changes.
    std::shared_ptr<const ExpParameters>& axisParameters = m_axisParametersByChannel[channelData->m_masterChannelID];
    if (axisParameters) {
        bricklet->shareAxisParameters(axisParameters);
    } else {
        bricklet->setAxisParameters();
        axisParameters = bricklet->getSharedAxisParameters();
    }
    bool removedOlder = false;
    try {
        // The chain reader skips the duplicate check exactly for the bricklets inside its result files.
        bricklet->setEmbedded(skipDuplicateCheck);
        // The bricklet's channel, as its descriptor would find it again in the same CCS.
        std::shared_ptr<const ViewSnapshot>& views = m_channelViews[channel->m_channelID];
        if (!views) {
            views.reset(m_viewSnapshot.clone(channel->m_channelID));
        }
        bricklet->setViewSnapshot(views);

        const int type = decideBrickletType(bricklet, dimensions);
        bricklet->setBrickletType(static_cast<BrickletDescriptor::enBrickletType>(type));
        if (type == -1) {
            reportProblem(Base::Errlog, Base::Error,
                          Base::String(L"Data object >") + bricklet->getDisplayString() + L"<: " +
                              L"Unknown object data type (dim=" + toText(dimensions) + L")");
        }

        if (type == 0 || type == 2) {
            bricklet->setChunkMarkerSTS(m_markerSTS);
            if (!m_markerSTS) {
                reportBrickletProblem(Base::Trace, Base::Error, *bricklet, L"STS sample location is missing");
            }
        } else if (type == 1) {
            bricklet->setChunkMarkerProfileLocations(m_markerProfileLocations);
            if (!m_markerProfileLocations) {
                reportBrickletProblem(Base::Trace, Base::Error, *bricklet,
                                      L"Atom manipulation sample locations are missing");
            }
        }

        linkRepetitions(bricklet);

        bricklet->setChunkMarkerCreationComment(m_markerCreationComment);
        attachPendingImageComments(bricklet);
        bricklet->setChunkMarkerDataSetName(m_markerDataSetName);
        bricklet->setChunkMarkerSampleName(m_markerSampleName);
        bricklet->setChunkMarkerPallidorNode(m_markerPallidorNode);
        for (const auto& information : m_instrumentInformation) {
            bricklet->addChunkMarkerInstrumentInformation(information.second);
        }
        if (m_markerESpRegionIndex && type == 10) {
            bricklet->setChunkMarkerESpRegionIndex(m_markerESpRegionIndex);
            m_markerESpRegionIndex = nullptr;
        }
        const Identity identity(chunk->getChannelDataID(), chunk->getBrickletSeqNumber());
        const auto galleryKeys = m_galleryKeys.find(identity);
        if (galleryKeys != m_galleryKeys.end()) {
            for (const Base::String& key : galleryKeys->second) {
                bricklet->handleGalleryAction(m_galleryEntries.at(key));
            }
        }
        if (type == 12 || type == 10 || type == 14 || type == 9) {
            incrementMultipointBrickletCount();
            bricklet->setChunkMarkerMultiPointSupplementaryData(
                m_markerMultiPointSupplementaryData, m_markerEspBrickletsPerPoint, m_multipointBrickletCount);
        }

        // The older copy goes before the references are recorded: the result is the same as the
        // other way round (the older copy leaves every reference set), and the new descriptor is
        // not yet visible through the references while the removal is announced.
        removedOlder = removeDoubleBricklets(bricklet, skipDuplicateCheck);

        Identity location;
        const bool hasLocation = findLocationReference(bricklet, location);
        addReferences(bricklet, hasLocation ? &location : nullptr);
        appendBricklet(bricklet, chunk, hasLocation ? &location : nullptr);
    } catch (...) {
        removeFromReferences(bricklet);
        unlinkBricklet(bricklet);
        m_index->remove(bricklet);
        throw;
    }
    owned.release();
    ownedChunk.release();
    // A bricklet that replaced an older copy is announced at once, as that removal was.
    if (m_holdBackAnnouncements && !removedOlder) {
        HeldBack heldBack;
        heldBack.bricklet = bricklet;
        // What the set holds after this binding: the state a read that stops after it leaves.
        heldBack.statusCount = m_statusEntries.size();
        heldBack.multipointCount = m_multipointBrickletCount;
        heldBack.espRegionIndex = m_markerESpRegionIndex;
        heldBack.pendingImageComments = m_pendingImageComments;
        heldBack.replacedLinks = std::move(replacedLinks);
        if (m_heldBack.empty()) {
            // Room for a whole batch at once, not grown (and moved) eight times on the way.
            m_heldBack.reserve(heldBackBatchRoom);
        }
        m_heldBack.push_back(std::move(heldBack));
        publishHeldBackCount();
        return;
    }
    announceAllHeldBack();
    notifyReleased(ExpResultsEvent(ExpResultsEvent::ExpResultBrickletAdded, bricklet));
}

void ExpResult::setHoldBackAnnouncements(bool on)
{
    Hold hold(*this);
    m_holdBackAnnouncements = on;
    if (!on) {
        // The chain's read is over: the lists that grew with it give back the room they will not
        // use, up to half of it in each of the many small sets of a large load. A later read grows
        // them again as before.
        m_bricklets.shrink_to_fit();
        m_brickletSerials.shrink_to_fit();
        m_chunks.shrink_to_fit();
        m_statusEntries.shrink_to_fit();
        m_matchKeys.shrinkToFit();
        // The texts shared while bricklets were bound, and the notes of the groups listed: found
        // again when a later read binds more.
        m_boundChannels = std::vector<BoundChannel>();
        m_boundViewTypeRows = std::vector<BoundViewTypeRow>();
        m_notedChannelGroups = std::vector<const Base::String*>();
    }
}

bool ExpResult::announceHeldBack(size_t& announced, const std::function<bool()>& stop)
{
    Hold hold(*this);
    // The batch counts as one notification: what its listeners free is kept until its end.
    const Keeping keeping(*this);
    // A listener may clear the set meanwhile, and the held-back list with it.
    while (m_heldBackNext < m_heldBack.size()) {
        BrickletDescriptor* const bricklet = m_heldBack[m_heldBackNext++].bricklet;
        publishHeldBackCount();
        notifyReleasedKept(ExpResultsEvent(ExpResultsEvent::ExpResultBrickletAdded, bricklet));
        ++announced;
        if (stop()) {
            return false;
        }
    }
    // The batch is over: its room goes back too, or each of the many small sets of a large load
    // would keep a batch's worth of it.
    resetHeldBack();
    return true;
}

void ExpResult::announceAllHeldBack()
{
    size_t announced = 0;
    announceHeldBack(announced, [] { return false; });
}

void ExpResult::resetHeldBack()
{
    m_heldBack = std::vector<HeldBack>();
    m_heldBackNext = 0;
    publishHeldBackCount();
}

void ExpResult::publishHeldBackCount()
{
    m_heldBackCount.store(m_heldBack.size() - m_heldBackNext, std::memory_order_release);
}

void ExpResult::withdrawHeldBack()
{
    Hold hold(*this);
    while (m_heldBack.size() > m_heldBackNext) {
        takeBackBricklet(m_heldBack.back());
        m_heldBack.pop_back();
    }
    if (m_heldBackNext > 0) {
        HeldBack& last = m_heldBack.back();
        if (m_statusEntries.size() > last.statusCount) {
            m_statusEntries.erase(m_statusEntries.begin() + static_cast<std::ptrdiff_t>(last.statusCount),
                                  m_statusEntries.end());
        }
        m_multipointBrickletCount = last.multipointCount;
        m_markerESpRegionIndex = last.espRegionIndex;
        m_pendingImageComments = std::move(last.pendingImageComments);
    }
    resetHeldBack();
}

void ExpResult::takeBackBricklet(const HeldBack& heldBack)
{
    BrickletDescriptor* const bricklet = heldBack.bricklet;
    // Held-back bricklets are the last of the list, and nothing else takes one out.
    if (m_bricklets.empty() || m_bricklets.back() != bricklet) {
        return;
    }
    unlinkBricklet(bricklet);
    for (auto change = heldBack.replacedLinks.rbegin(); change != heldBack.replacedLinks.rend(); ++change) {
        if (change->successor) {
            change->bricklet->setSuccessor(change->previous);
        } else {
            change->bricklet->setPredecessor(change->previous);
        }
        m_index->addLink(change->bricklet, change->previous);
    }
    m_index->remove(bricklet);
    removeFromReferences(bricklet);
    m_bricklets.pop_back();
    m_brickletSerials.pop_back();
    m_matchKeys.erase(m_bricklets.size());
    m_channelNamesStale = true;
    std::unique_ptr<BaseChunk> chunk;
    if (!m_chunks.empty() && m_chunks.back().get() == bricklet->getChunkBricklet()) {
        chunk = std::move(m_chunks.back());
        m_chunks.pop_back();
    }
    // The descriptor before its chunk, which it may still release a load on.
    freeBricklet(std::unique_ptr<BrickletDescriptor>(bricklet));
    if (chunk) {
        Base::StdLock lock(m_freeMutex);
        if (m_notifications > 0) {
            m_keptDuringNotifications.push_back(std::shared_ptr<BaseChunk>(std::move(chunk)));
        }
    }
}

void ExpResult::appendBricklet(BrickletDescriptor* bricklet, DSPFInChunkBricklet* chunk, const Identity* location)
{
    BrickletIndex::Facts facts;
    facts.identity = Identity(chunk->getChannelDataID(), chunk->getBrickletSeqNumber());
    facts.fileSpec = &chunk->getSharedFileSpec();
    facts.channelName = &chunk->getChannelNameText();
    facts.type = bricklet->getBrickletType();
    facts.runCount = chunk->getRunCount();
    facts.hasLocation = location != nullptr;
    if (location) {
        facts.location = *location;
    }
    reserveOneMore(m_chunks);
    reserveOneMore(m_bricklets);
    reserveOneMore(m_brickletSerials);
    const BrickletMatchKeys::Key matchKey = m_matchKeys.prepare(*bricklet);
    m_index->add(bricklet, facts);
    // Nothing below allocates: the descriptor and its chunk are listed together or not at all.
    m_bricklets.push_back(bricklet);
    m_brickletSerials.push_back(m_nextSerial++);
    m_matchKeys.push(matchKey);
    m_chunks.emplace_back(chunk);
    // Once listed: a name that cannot join only leaves the names to be built anew.
    noteChannelName(bricklet);
}

const ExpParameters* ExpResult::getFrozenParameters(const DSPFInChunkBricklet* chunk)
{
    if (!m_curParameterSnapshot) {
        return nullptr;
    }
    // Keyed by the time stamp: a change within the second of the last copy is not seen.
    const bool reuse = !m_parameterSnapshots.empty() &&
        m_parameterSnapshots.back()->getTimeStamp() == m_curParameterSnapshot->getTimeStamp();
    BASE_TRACE(getPackageName(), Base::Info,
               getLogPrefix() << L"Data object >" << chunk->getChannelName() << L" " << chunk->getRunCount() << L"-"
                              << chunk->getCycleCount() << L"<: "
                              << (reuse ? L"No new parameter snapshot needed" : L"New parameter snapshot needed"));
    if (!reuse) {
        m_parameterSnapshots.emplace_back(m_curParameterSnapshot->freeze());
    }
    return m_parameterSnapshots.back()->getExpParameters();
}

int ExpResult::findViewTypeRow(const BrickletDescriptor* bricklet, int dimensions) const
{
    const std::shared_ptr<const ViewSnapshot>& views = bricklet->_viewSnapshot;
    for (const BoundViewTypeRow& bound : m_boundViewTypeRows) {
        if (bound.views == views && bound.dimensions == dimensions) {
            return bound.type;
        }
    }
    const TypeTest* test = nullptr;
    switch (dimensions) {
    case 1: test = findTest(bricklet, oneDimensional); break;
    case 2: test = findTest(bricklet, twoDimensional); break;
    case 3: test = findTest(bricklet, threeDimensional); break;
    case 4: test = findTest(bricklet, fourDimensional); break;
    default: break;
    }
    const int type = test ? test->type : noViewTypeRow;
    // The snapshots of the channels since the last View chunk: a few.
    if (m_boundViewTypeRows.size() >= 16) {
        m_boundViewTypeRows.clear();
    }
    m_boundViewTypeRows.push_back(BoundViewTypeRow{views, dimensions, type});
    return type;
}

int ExpResult::decideBrickletType(const BrickletDescriptor* bricklet, int dimensions) const
{
    if (dimensions < 1 || dimensions > 4) {
        return -1;
    }
    const int row = findViewTypeRow(bricklet, dimensions);
    switch (dimensions) {
    case 1: return row != noViewTypeRow ? row : 6;
    case 2: {
        if (row != noViewTypeRow) {
            return row;
        }
        return isESpExperiment() ? applyScannerRule() : 7;
    }
    case 3: {
        if (row != noViewTypeRow) {
            if (row != ruleA) {
                return row;
            }
            const Base::String axis = getMasterAxisName(bricklet);
            return axis == L"X" || axis == L"Kinetic Energy" ? 13 : 12;
        }
        if (!isESpExperiment()) {
            return -1;
        }
        const Base::String axis = getMasterAxisName(bricklet);
        return axis == L"X" || axis == L"Kinetic Energy.auger" || axis == L"Kinetic Energy.areaScan" ? 13 : -1;
    }
    default: return row != noViewTypeRow ? row : -1;
    }
}

int ExpResult::applyScannerRule() const
{
    const Base::String larkspan(L"LarkspanScanner");
    const Base::String deflector(L"DeflectorScanner");
    const std::vector<Base::String> scanners =
        m_curExpStructure ? m_curExpStructure->getExpElInstanceNames(&larkspan, nullptr) : std::vector<Base::String>();
    if (!scanners.empty() && m_curParameterSnapshot) {
        const ExpParameter* parameter =
            m_curParameterSnapshot->getExpParameters()->getParameter(scanners.front(), L"Experiment_Type");
        if (parameter && parameter->getValue()) {
            const Base::String type = parameter->getValue()->toString().toUpper();
            return type == L"L.L.S" || type == L"M.L.S" || type == L"L.P.S" || type == L"M.P.S" ? 9 : 10;
        }
    }
    const std::vector<Base::String> deflectors =
        m_curExpStructure ? m_curExpStructure->getExpElInstanceNames(&deflector, nullptr) : std::vector<Base::String>();
    return deflectors.empty() ? 10 : -1;
}

bool ExpResult::isESpExperiment() const
{
    Hold hold(*this);
    if (!m_curExpStructure || !m_curParameterSnapshot) {
        return false;
    }
    const Base::String spectroscopy(L"Spectroscopy");
    const std::vector<Base::String> instances = m_curExpStructure->getExpElInstanceNames(&spectroscopy, nullptr);
    if (instances.empty()) {
        return false;
    }
    const Base::String& instance = instances.front();
    return !m_curExpStructure->getExpElDeploymentParameter(instance, L"Experiment_Technique").empty() &&
        m_curParameterSnapshot->getExpParameters()->getParameter(instance, L"Experiment_Type") != nullptr;
}

// Asked for every spectrum and force curve that a load binds: the instances are visited in place, and the
// texts are made once.
bool ExpResult::hasParameterForElementType(const Base::String& elementType, const Base::String& parameterName) const
{
    Hold hold(*this);
    if (!m_curExpStructure || !m_curParameterSnapshot) {
        return false;
    }
    const ExpParameters* parameters = m_curParameterSnapshot->getExpParameters();
    return m_curExpStructure->isAnyInstanceOfType(
        elementType, [parameters, &parameterName](const Base::String& instance) {
            return parameters->getParameter(instance, parameterName) != nullptr;
        });
}

const ExpResult::RepetitionAnswers* ExpResult::getRepetitionAnswers() const
{
    if (!m_curExpStructure || !m_curParameterSnapshot) {
        return nullptr;
    }
    // A structure lives as long as the set's data; a revision is never given twice.
    const uint64_t revision = m_curParameterSnapshot->getRevision();
    RepetitionAnswers& answers = m_repetitionAnswers;
    if (answers.structure != m_curExpStructure || answers.revision != revision) {
        static const Base::String spsType(L"Spectroscopy");
        static const Base::String spsParameter(L"Device_1_Repetitions");
        static const Base::String forceCurveType(L"ForceCurve");
        static const Base::String forceCurveParameter(L"Repetitions");
        answers.sps = hasParameterForElementType(spsType, spsParameter);
        answers.forceCurve = hasParameterForElementType(forceCurveType, forceCurveParameter);
        answers.structure = m_curExpStructure;
        answers.revision = revision;
    }
    return &answers;
}

bool ExpResult::hasSPSRepetitions() const
{
    Hold hold(*this);
    const RepetitionAnswers* answers = getRepetitionAnswers();
    return answers != nullptr && answers->sps;
}

bool ExpResult::hasForceCurveRepetitions() const
{
    Hold hold(*this);
    const RepetitionAnswers* answers = getRepetitionAnswers();
    return answers != nullptr && answers->forceCurve;
}

void ExpResult::linkRepetitions(BrickletDescriptor* bricklet)
{
    const DSPFInChunkBricklet* chunk = bricklet->getChunkBricklet();
    const int type = bricklet->getBrickletType();
    const int runCount = chunk->getRunCount();
    const int cycleCount = chunk->getCycleCount();
    const bool repeated = type == 4 || type == 10 || type == 14 || (type == 0 && hasSPSRepetitions()) ||
        (type == 2 && hasForceCurveRepetitions());
    if (repeated) {
        if (cycleCount <= 1) {
            return;
        }
        // The newest descriptor of the same measurement ends the walk, linked or not.
        BrickletDescriptor* found = m_index->getNewestRepetition(type, runCount, chunk->getChannelDataID());
        if (!found || found->getChunkBricklet()->getCycleCount() != cycleCount - 1) {
            return;
        }
        if (bricklet->isEmbedded() && found->getChunkMarkerSTS() != bricklet->getChunkMarkerSTS()) {
            return;
        }
        setLink(found, bricklet);
    } else if (type == 3) {
        BrickletDescriptor* found = m_index->getNewestOfRun(3, runCount);
        if (!found) {
            return;
        }
        static const Base::String view(L"AmplPhase_V3");
        const int mine = bricklet->getViewSnapshot()->getAtomicNumber(view);
        const int theirs = found->getViewSnapshot()->getAtomicNumber(view);
        if (mine > theirs) {
            setLink(found, bricklet);
        } else {
            setLink(bricklet, found);
        }
    }
}

void ExpResult::setLink(BrickletDescriptor* predecessor, BrickletDescriptor* successor)
{
    if (const BrickletDescriptor* old = predecessor->getSuccessor()) {
        if (m_replacedLinks) {
            m_replacedLinks->push_back({predecessor, true, const_cast<BrickletDescriptor*>(old)});
        }
        m_index->removeLink(predecessor, old);
    }
    predecessor->setSuccessor(successor);
    m_index->addLink(predecessor, successor);
    if (const BrickletDescriptor* old = successor->getPredecessor()) {
        if (m_replacedLinks) {
            m_replacedLinks->push_back({successor, false, const_cast<BrickletDescriptor*>(old)});
        }
        m_index->removeLink(successor, old);
    }
    successor->setPredecessor(predecessor);
    m_index->addLink(successor, predecessor);
}

void ExpResult::unlinkBricklet(const BrickletDescriptor* bricklet)
{
    for (const BrickletDescriptor* other : m_index->getLinksTo(bricklet)) {
        auto* linked = const_cast<BrickletDescriptor*>(other);
        if (linked->getPredecessor() == bricklet) {
            linked->setPredecessor(nullptr);
        }
        if (linked->getSuccessor() == bricklet) {
            linked->setSuccessor(nullptr);
        }
        m_index->removeLink(linked, bricklet);
    }
    auto* self = const_cast<BrickletDescriptor*>(bricklet);
    if (const BrickletDescriptor* predecessor = self->getPredecessor()) {
        m_index->removeLink(self, predecessor);
        self->setPredecessor(nullptr);
    }
    if (const BrickletDescriptor* successor = self->getSuccessor()) {
        m_index->removeLink(self, successor);
        self->setSuccessor(nullptr);
    }
}

void ExpResult::attachPendingImageComments(BrickletDescriptor* bricklet)
{
    const DSPFInChunkBricklet* chunk = bricklet->getChunkBricklet();
    for (auto pending = m_pendingImageComments.begin(); pending != m_pendingImageComments.end();) {
        if (pending->comment.channelName != chunk->getChannelName()) {
            ++pending;
            continue;
        }
        const DataIdInfo& id = pending->comment.dataIdInfo;
        // A comment for this channel but another bricklet is dropped.
        if (id.dataId == 0 ||
            (id.dataId == chunk->getChannelDataID() && id.sequenceNumber == chunk->getBrickletSeqNumber())) {
            bricklet->addChunkMarkerImageComment(pending->marker);
        }
        pending = m_pendingImageComments.erase(pending);
    }
}

bool ExpResult::isCreatorVersion(const wchar_t* version) const
{
    return m_curMeta && m_curMeta->getFileCreatorVersion().find(version) != Base::String::npos;
}

bool ExpResult::mayReplaceOlderCopy(const DSPFInChunkBricklet& chunk) const
{
    Hold hold(*this);
    return isCreatorVersion(L"2.1") && m_index->getNewestWithFileSpec(chunk.getSharedFileSpec()) != nullptr;
}

bool ExpResult::removeDoubleBricklets(BrickletDescriptor* added, bool skip)
{
    if (skip || !added) {
        return false;
    }
    Hold hold(*this);
    if (!isCreatorVersion(L"2.1")) {
        return false;
    }
    // Walking from the newest: the newest copy of the data file is removed unless a descriptor of
    // the same channel from another file comes first.
    BrickletDescriptor* older = m_index->getNewestWithFileSpec(added->getChunkBricklet()->getSharedFileSpec());
    if (!older) {
        return false;
    }
    const BrickletDescriptor* sameChannel =
        m_index->getNewestWithChannelName(added->getChunkBricklet()->getChannelName());
    if (sameChannel && m_index->isNewer(sameChannel, older)) {
        return false;
    }
    // The bricklets bound before go out first, in their order; their listeners may change the set.
    if (m_heldBackNext < m_heldBack.size()) {
        announceAllHeldBack();
        return removeDoubleBricklets(added, skip);
    }
    const Base::String fileSpec = added->getFileSpec();
    // Out of the list, both reference maps and the links of its repetition neighbours, which
    // would otherwise keep pointing at it after it is freed.
    takeOutOfList(older);
    unlinkBricklet(older);
    m_index->remove(older);
    removeFromReferences(older);
    std::unique_ptr<BrickletDescriptor> removed(older);
    try {
        notifyReleased(ExpResultsEvent(ExpResultsEvent::ExpResultBrickletBeginRemove, older));
    } catch (...) {
        // The announcement did not reach everyone: keep the descriptor until the set is cleared.
        m_removedBricklets.push_back(std::move(removed));
        throw;
    }
    reportProblem(Base::Errlog, Base::Warning,
                  Base::String(L"First occurrence of result data file ") + fileSpec + L" removed");
    freeBricklet(std::move(removed));
    notifyReleased(ExpResultsEvent(ExpResultsEvent::ExpResultBrickletRemoved, fileSpec, this));
    return true;
}

bool ExpResult::findLocationReference(const BrickletDescriptor* bricklet, Identity& location) const
{
    SpsPosition position;
    if (bricklet->getSpsPosition(&position)) {
        location = Identity(position.dataIdInfo.dataId, position.dataIdInfo.sequenceNumber);
        return true;
    }
    ProfileLocations locations;
    if (bricklet->getProfileLocations(&locations)) {
        location = Identity(locations.dataIdInfo.dataId, locations.dataIdInfo.sequenceNumber);
        return true;
    }
    MultiPointSupplementaryData points;
    if (bricklet->getMultiPointSupplementaryData(&points)) {
        location = Identity(points.dataIdInfo.dataId, points.dataIdInfo.sequenceNumber);
        return true;
    }
    return false;
}

void ExpResult::addReference(const BrickletDescriptor* referencing, const BrickletDescriptor* referenced)
{
    auto references = [](const BrickletDescriptor* bricklet) -> BrickletDescriptor::References& {
        auto& held = const_cast<BrickletDescriptor*>(bricklet)->_references;
        if (!held) {
            held = std::make_unique<BrickletDescriptor::References>();
        }
        return *held;
    };
    insertSorted(references(referencing).referenced, referenced);
    insertSorted(references(referenced).dependant, referencing);
}

void ExpResult::addToReferencedBricklets(const BrickletDescriptor* bricklet)
{
    if (!bricklet) {
        return;
    }
    Hold hold(*this);
    Identity location;
    if (isCreatorVersion(L"1.0") || !findLocationReference(bricklet, location)) {
        return;
    }
    for (const BrickletDescriptor* referenced : m_index->getByIdentity(location)) {
        addReference(bricklet, referenced);
    }
}

void ExpResult::addToDependantBricklets(const BrickletDescriptor* bricklet)
{
    if (!bricklet) {
        return;
    }
    Hold hold(*this);
    if (isCreatorVersion(L"1.0")) {
        return;
    }
    const DSPFInChunkBricklet* chunk = bricklet->getChunkBricklet();
    const Identity identity(chunk->getChannelDataID(), chunk->getBrickletSeqNumber());
    for (const BrickletDescriptor* dependant : m_index->getByLocationReference(identity)) {
        addReference(dependant, bricklet);
    }
}

void ExpResult::addReferences(const BrickletDescriptor* bricklet, const Identity* location)
{
    // The two reference operations, with the location found once.
    if (isCreatorVersion(L"1.0")) {
        return;
    }
    if (location) {
        for (const BrickletDescriptor* other : m_index->getByIdentity(*location)) {
            addReference(bricklet, other);
        }
    }
    const DSPFInChunkBricklet* chunk = bricklet->getChunkBricklet();
    const Identity identity(chunk->getChannelDataID(), chunk->getBrickletSeqNumber());
    for (const BrickletDescriptor* other : m_index->getByLocationReference(identity)) {
        addReference(other, bricklet);
    }
}

void ExpResult::removeFromReferences(const BrickletDescriptor* bricklet)
{
    // Every pair is held from both sides: the other side of each of the descriptor's pairs lets go.
    auto* self = const_cast<BrickletDescriptor*>(bricklet);
    if (!self->_references) {
        return;
    }
    for (const BrickletDescriptor* other : self->_references->referenced) {
        eraseSorted(const_cast<BrickletDescriptor*>(other)->_references->dependant, bricklet);
    }
    for (const BrickletDescriptor* other : self->_references->dependant) {
        eraseSorted(const_cast<BrickletDescriptor*>(other)->_references->referenced, bricklet);
    }
    self->_references.reset();
}

void ExpResult::forgetReferences()
{
    for (BrickletDescriptor* bricklet : m_bricklets) {
        bricklet->_references.reset();
    }
}

}  // namespace Store
