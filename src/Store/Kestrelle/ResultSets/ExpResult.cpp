/*
 * Holds in memory what has been read of one result: it owns the chunks, the bricklet descriptors
 * and the snapshots made from them, and answers filter, enumeration and reference queries on them.
 * The state is guarded by a recursive mutex taken through Hold, whose depth is counted so that
 * notifyReleased can give the mutex up entirely while listeners run and take it back afterwards.
 * What is freed while a notification is under way is parked under a second mutex until the last
 * notification has ended. The bricklet list, its serial numbers and its match keys run in parallel
 * by index, while the channel names are a cache that is rebuilt once it is marked stale. clearData
 * announces each removal before discardAll empties the rest without a word to the listeners.
 */
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogManager.h"
#include "Store/Chunkfile/Model/ChunkBrickletReference.h"
#include "Store/Chunkfile/Model/ChunkEEParamMod.h"
#include "Store/Chunkfile/Model/ChunkEEParams.h"
#include "Store/Chunkfile/Model/ChunkExpStruct.h"
#include "Store/Chunkfile/Model/ChunkExpStructMod.h"
#include "Store/Chunkfile/Model/ChunkExperiment.h"
#include "Store/Chunkfile/Model/ChunkIncident.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Chunkfile/Model/ChunkView.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Descriptor/BrickletIndex.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/ReaderContext/ReaderCtx.h"
#include "Store/Kestrelle/Snapshots/ExpParameterSnapshot.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"
#include "Store/Markup/Core/PackageName.h"

#include <algorithm>
#include <cwchar>
#include <exception>
#include <new>
#include <optional>

namespace Store {

namespace {

// The axis key of the filter options: the name after its last "::", cut before its last '.'.
Base::String getAxisKey(const Base::String& axisName)
{
    // The scope is cut first, so a dot in front of the last "::" plays no part: "a.b::Axis.x.y"
    // becomes "Axis.x.y" and then "Axis.x". A name with neither separator comes back unchanged.
    Base::String key = axisName;
    const size_t scope = key.rfind(L"::");
    if (scope != Base::String::npos) {
        key = key.substr(scope + 2);
    }
    const size_t dot = key.rfind(L'.');
    if (dot != Base::String::npos) {
        key = key.substr(0, dot);
    }
    return key;
}

}  // namespace

// The mutex is recursive, so a method that has a Hold may call another that takes one. The depth
// is changed only while the mutex is held: raised after locking here, lowered before unlocking in
// the destructor.
ExpResult::Hold::Hold(const ExpResult& result) : m_result(result)
{
    m_result.m_mutex.lock();
    ++m_result.m_holdDepth;
}

ExpResult::Hold::~Hold()
{
    --m_result.m_holdDepth;
    m_result.m_mutex.unlock();
}

ExpResult::ExpResult(const Base::String& fileSpec) : m_index(std::make_unique<BrickletIndex>())
{
    const Base::FileSpec spec(fileSpec);
    m_filePath = spec.getPathName();
    m_fileName = spec.getFileNameWithoutPath();
}

ExpResult::ExpResult(const Base::String& filePath, const Base::String& fileName)
    : m_filePath(filePath), m_fileName(fileName), m_index(std::make_unique<BrickletIndex>())
{
}

ExpResult::~ExpResult()
{
    // Stays true if the set was not retired, or if bricklets were listed after it was. A retired
    // and empty set goes without a second round of clear events.
    bool announce = true;
    {
        Hold hold(*this);
        // A set the registry let go of has announced its bricklets then.
        announce = !m_retired || !m_bricklets.empty();
    }
    // An exception must not leave a destructor, so both exception families are caught here.
    // clearData may then have stopped halfway, which is why discardAll runs again below; after a
    // complete clearData it finds nothing left to free.
    try {
        if (announce) {
            clearData();
        }
    } catch (const std::exception&) {
        // A listener that threw has ended the announcements; what is left goes without them.
    } catch (const Base::Exception&) {
    }
    Hold hold(*this);
    discardAll();
}

void ExpResult::retire()
{
    // The flag is set after the clearing, so a listener that throws leaves the set unretired and
    // the destructor announces what remains.
    clearData();
    Hold hold(*this);
    m_retired = true;
}

// The analysis counts no holds of a recursive lock: it cannot follow a function that gives up all
// the holds of its thread, whatever their number, and takes them all again.
void ExpResult::notifyReleased(const ExpResultsEvent& event) const KESTRELLE_NO_THREAD_SAFETY_ANALYSIS
{
    // Begun before the locks are given up, so that whatever another thread frees in the gap is
    // parked instead of deleted under a listener that still looks at it.
    const Keeping keeping(*this);
    notifyReleasedKept(event);
}

ExpResult::Keeping::Keeping(const ExpResult& result) : m_result(result)
{
    m_result.beginKeeping();
}

void ExpResult::beginKeeping() const
{
    // A count and not a flag, since notifications can nest or run on several threads at once. It
    // has its own mutex because it must work while m_mutex is given up.
    Base::StdLock lock(m_freeMutex);
    ++m_notifications;
}

void ExpResult::notifyReleasedKept(const ExpResultsEvent& event) const KESTRELLE_NO_THREAD_SAFETY_ANALYSIS
{
    // Called with at least one hold; only this thread reads or changes the depth meanwhile.
    const int depth = m_holdDepth;
    // Has to happen before the last unlock: from then on another thread may own the mutex and
    // count its own holds in this member.
    m_holdDepth = 0;
    // A recursive mutex is free for other threads only after as many unlocks as locks. When a
    // caller with a Hold calls clearData, the depth is 2 and both levels are given up here.
    for (int i = 0; i < depth; ++i) {
        m_mutex.unlock();
    }
    // Takes the locks back in a destructor so that it also happens when a listener throws; the
    // Hold objects further out unlock once each and rely on it. The depth is written last, when
    // the mutex belongs to this thread again.
    struct Retake {
        const ExpResult& result;
        int depth;
        ~Retake()
        {
            for (int i = 0; i < depth; ++i) {
                result.m_mutex.lock();
            }
            result.m_holdDepth = depth;
        }
    } retake{*this, depth};
    notifyListeners(&ExpResultsListener::expResultsChanged, event);
}

void ExpResult::endKeeping() const
{
    // The descriptors go first: one that still has a load out releases it on its chunk, which may be
    // among what was kept.
    std::vector<std::shared_ptr<void>> kept;
    // Declared after kept, because locals are destroyed in reverse order and the descriptors have
    // to go before the chunks.
    std::vector<std::unique_ptr<BrickletDescriptor>> freed;
    {
        Base::StdLock lock(m_freeMutex);
        // Only the end of the last notification empties the lists: with two under way, the first
        // to end takes the count from 2 to 1 and leaves them alone. Swapping them into locals lets
        // the destructors run after m_freeMutex is released.
        if (--m_notifications == 0) {
            freed.swap(m_freedDuringNotifications);
            kept.swap(m_keptDuringNotifications);
        }
    }
}

std::shared_ptr<const void> ExpResult::keepFreedData() const
{
    // Gives a token that parks freed data for as long as a copy of it lives, as a notification
    // does. Without a shared_ptr that owns the set there is nothing to keep it alive by, and the
    // result is null.
    std::shared_ptr<const ExpResult> self = weak_from_this().lock();
    if (!self) {
        return nullptr;
    }
    beginKeeping();
    // Read before the next line moves self into the deleter, as the order in which arguments are
    // evaluated is not fixed. The deleter owns a share of the set, so the set outlives the token.
    // If making the shared_ptr fails, the standard has the deleter called, which balances
    // beginKeeping.
    const ExpResult* const address = self.get();
    return std::shared_ptr<const void>(address, [self = std::move(self)](const void*) { self->endKeeping(); });
}

void ExpResult::freeBricklet(std::unique_ptr<BrickletDescriptor> bricklet) const
{
    {
        Base::StdLock lock(m_freeMutex);
        // The test and the parking share one lock, so endKeeping cannot empty the list between
        // them and leave the descriptor behind.
        if (m_notifications > 0) {
            m_freedDuringNotifications.push_back(std::move(bricklet));
        }
    }
    // Otherwise freed here, with no lock of the set's own taken for it.
}

namespace {

bool isLogged(Base::LogCategory category, Base::LogLevel level)
{
    // Tested first, so that the log manager instance is not asked for at all while this is false.
    // Such lines count as not logged.
    if (!Base::LogManager::_success) {
        return false;
    }
    const Base::LogManager& manager = Base::LogManager::getInstance();
    return category == Base::Errlog ? manager.isLoggingEnabled(getPackageName(), level)
                                    : manager.isTracingEnabled(getPackageName(), level);
}

void handleWholeText(Base::LogMessage& message, const Base::String& text)
{
    // The message may have carried an earlier line: clear() resets the stream's state flags, and
    // str() replaces the old contents instead of adding to them.
    message.getStream().clear();
    message.getStream().str(text);
    if (message.getCategory() == Base::Errlog) {
        Base::LogManager::getInstance().handleErrLog(&message);
    } else {
        Base::LogManager::getInstance().handleTrace(&message);
    }
}

// The message is optional so that it is made with the first line of its kind, not for all ten
// slots when a thread starts logging.
struct KeptMessage {
    std::optional<Base::LogMessage> message;
    bool busy = false;
};

// Set when the thread's kept messages are gone: a thread's last lines (the main thread's while the
// statics are torn down) get messages of their own.
thread_local bool keptMessagesGone = false;

struct KeptMessages {
    KeptMessage messages[2][5];
    KeptMessages() = default;
    KeptMessages(const KeptMessages&) = delete;
    KeptMessages& operator=(const KeptMessages&) = delete;
    ~KeptMessages() { keptMessagesGone = true; }
};

// Hands a whole line to the log, as the logging idiom streams it. It goes into the message's stream as
// its contents in one piece: a stream that grows to take it makes a buffer of 2 KiB first, and a load
// that logs a line per bricklet would make one each time, mostly in memory it touches for the first time.
// Each thread keeps a message per category and level, made with its first line: making one (its stream
// and the stream's locale) cost a third of each line. A line logged while the thread's message of its
// kind is being handled (by a handler that logs) gets a message of its own.
void logWholeText(Base::LogCategory category, Base::LogLevel level, const Base::String& text)
{
    // Keeps both indices inside the 2 by 5 array below; any other category or level gets a message
    // of its own. The flag is tested here because a thread_local object must not be touched after
    // its destruction.
    const bool known = !keptMessagesGone && (category == Base::Trace || category == Base::Errlog) &&
        level >= Base::Failure && level <= Base::Success;
    KeptMessage* slot = nullptr;
    if (known) {
        // Constructed when a thread first comes past here, and destroyed at that thread's end,
        // which sets keptMessagesGone.
        thread_local KeptMessages kept;
        slot = &kept.messages[category][level];
    }
    if (slot == nullptr || slot->busy) {
        Base::LogMessage message(getPackageName(), level, category);
        handleWholeText(message, text);
        return;
    }
    // Made before the slot is marked busy: should this throw, the slot stays free and empty for
    // the next line.
    if (!slot->message) {
        slot->message.emplace(getPackageName(), level, category);
    }
    slot->busy = true;
    // Frees the slot even when the handler throws. Left busy, it would send each later line of
    // this kind on this thread down the slower path above.
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{slot->busy};
    handleWholeText(*slot->message, text);
}

}  // namespace

void ExpResult::logMessage(Base::LogCategory category, Base::LogLevel level, const Base::String& message) const
{
    if (isLogged(category, level)) {
        logWholeText(category, level, message);
    }
}

// The log line carries the file name prefix, while the status gets the bare message. reportWhole
// differs in that its status has the prefix too.
void ExpResult::reportProblem(Base::LogCategory category, Base::LogLevel level, const Base::String& message)
{
    logMessage(category, level, getLogPrefix() + message);
    setStatus(message);
}

void ExpResult::reportWhole(Base::LogCategory category, Base::LogLevel level, const Base::String& message)
{
    const Base::String text = getLogPrefix() + message;
    logMessage(category, level, text);
    setStatus(text);
}

// Stores the message in parts and puts the text together when someone reads the status, which
// spares the string work for problems that nobody looks up.
void ExpResult::reportBrickletProblem(Base::LogCategory category, Base::LogLevel level,
                                      const BrickletDescriptor& bricklet, const wchar_t* reason)
{
    // The subject is the bricklet's display string: its chunk's group (as the descriptor holds it
    // from the binding) and numbers.
    StatusEntry entry;
    // Only the pointer is stored, so the reason has to live as long as the entry, as a string
    // literal does.
    entry.reason = reason;
    const DSPFInChunkBricklet& chunk = *bricklet.getChunkBricklet();
    if (bricklet._channelGroup.get() != nullptr) {
        // Shares the group text instead of copying it; the numbers are copied, so the entry needs
        // neither the descriptor nor its chunk later on.
        entry.group.share(bricklet._channelGroup);
        entry.channelDataID = chunk.getChannelDataID();
        entry.run = chunk.getRunCount();
        entry.cycle = chunk.getCycleCount();
        entry.sequenceNumber = chunk.getBrickletSeqNumber();
    } else {
        // Without a shared group the subject is made now, since the descriptor may be gone when
        // the text is wanted.
        entry.text = bricklet.getDisplayString();
    }
    // The log line as reportProblem writes it, made from its parts only when it is logged.
    if (isLogged(category, level)) {
        Base::String line;
        // Capacity only, to fill the line without regrowing: 11 for "ExpResult >", 16 for "<: Data
        // object >", 32 as room for the numbers and 3 for the last "<: ". A longer subject still
        // fits, at the price of another allocation.
        line.reserve(11 + m_fileName.size() + 16 + (entry.group.get() ? entry.group.get()->size() : entry.text.size()) +
                     32 + 3 + std::wcslen(reason));
        line.append(L"ExpResult >").append(m_fileName).append(L"<: Data object >");
        entry.appendSubject(line);
        line.append(L"<: ").append(reason);
        logWholeText(category, level, line);
    }
    // setStatus's trace, of the same text.
    BASE_TRACE(getPackageName(), Base::Info, entry.getText());
    // Last, because the log line and the trace above still read the entry that is moved away here.
    m_statusEntries.push_back(std::move(entry));
}

void ExpResult::StatusEntry::appendSubject(Base::String& subject) const
{
    if (const Base::String* name = group.get()) {
        subject.append(*name);
        BrickletDescriptor::appendDisplayNumbers(subject, run, cycle, channelDataID, sequenceNumber);
    } else {
        subject.append(text);
    }
}

Base::String ExpResult::StatusEntry::getText() const
{
    // A null reason marks an entry made by setStatus, whose text is already whole. Otherwise the
    // text is put together: subject "A" with reason "x" gives "Data object >A<: x".
    if (reason == nullptr) {
        return text;
    }
    Base::String whole;
    // 13 is the length of "Data object >"; the other figures are those of reportBrickletProblem.
    whole.reserve(13 + (group.get() ? group.get()->size() : text.size()) + 32 + 3 + std::wcslen(reason));
    whole.append(L"Data object >");
    appendSubject(whole);
    whole.append(L"<: ").append(reason);
    return whole;
}

Base::String ExpResult::getLogPrefix() const
{
    return Base::String(L"ExpResult >") + m_fileName + L"<: ";
}

// Each notifyReleased below gives up the mutex, so nothing learned about the list before such a
// call may be relied on after it.
void ExpResult::clearData()
{
    Hold hold(*this);
    // Bricklets bound but not yet announced leave unannounced: no listener has heard of them.
    while (m_heldBack.size() > m_heldBackNext) {
        // Taken back from the end, last bound first: with five entries and m_heldBackNext at 3,
        // entries 4 and 3 go and the first three stay for resetHeldBack.
        takeBackBricklet(m_heldBack.back());
        m_heldBack.pop_back();
    }
    resetHeldBack();
    forgetReferences();
    notifyReleased(ExpResultsEvent(ExpResultsEvent::ExpResultBrickletsBeginClear, this));
    // Asks the list anew on each round instead of keeping an iterator, which a change made during
    // a notification would invalidate.
    while (!m_bricklets.empty()) {
        // Starting at the end keeps removal cheap: takeOutOfList searches from there, and erasing
        // the last entry moves no others.
        BrickletDescriptor* bricklet = m_bricklets.back();
        notifyReleased(ExpResultsEvent(ExpResultsEvent::ExpResultBrickletBeginRemove, bricklet));
        // A listener on this thread may have changed the list meanwhile: free only what is still listed.
        if (!takeOutOfList(bricklet)) {
            continue;
        }
        // A share of the chunk's file spec outlives the chunk; its text is made only if a listener asks.
        SharedFileSpec fileSpec = bricklet->getChunkBricklet()->getSharedFileSpec();
        // Both steps need the living descriptor, so they come before it is handed over to be
        // freed.
        unlinkBricklet(bricklet);
        m_index->remove(bricklet);
        freeBricklet(std::unique_ptr<BrickletDescriptor>(bricklet));
        notifyReleased(ExpResultsEvent(ExpResultsEvent::ExpResultBrickletRemoved, std::move(fileSpec), this));
    }
    // Sent while the chunks and snapshots still exist, so listeners can still read them from the
    // set; discardAll then takes them away.
    notifyReleased(ExpResultsEvent(ExpResultsEvent::ExpResultBrickletsCleared, this));
    discardAll();
}

// Empties the set without an event and brings it back to its new state. Reader context, file name
// and bricklet filter stay as they are.
void ExpResult::discardAll()
{
    // What descriptors point into (chunks, snapshots, views) outlives a notification under way on
    // another thread, as the descriptors themselves do.
    keepDuringNotifications(m_expStructures, m_curParameterSnapshot, m_parameterSnapshots, m_curCCS, m_viewSnapshot,
                            m_channelViews, m_axisParametersByChannel, m_axisParameterSnapshot, m_chunks);
    // Reached with entries still listed when announcements were cut short, or when bricklets were
    // added during the last one.
    for (BrickletDescriptor* bricklet : m_bricklets) {
        freeBricklet(std::unique_ptr<BrickletDescriptor>(bricklet));
    }
    m_bricklets.clear();
    m_brickletSerials.clear();
    m_channelNames.clear();
    m_channelNamesStale = false;
    m_boundChannels.clear();
    m_boundViewTypeRows.clear();
    m_repetitionAnswers = RepetitionAnswers();
    m_notedChannelGroups.clear();
    m_matchKeys.clear();
    m_removedBricklets.clear();
    resetHeldBack();
    m_index->clear();

    // These point to objects owned by m_chunks and m_expStructures, so they are reset before those
    // are emptied.
    m_curMeta = nullptr;
    m_curExperiment = nullptr;
    m_curExpStructure = nullptr;
    m_expStructures.clear();
    m_curParameterSnapshot.reset();
    m_parameterSnapshots.clear();
    m_curCCS.reset();

    m_viewSnapshot.clear();
    m_channelViews.clear();
    m_axisParametersByChannel.clear();
    m_galleryEntries.clear();
    m_galleryKeys.clear();
    m_galleryActions.clear();

    m_markerSTS = nullptr;
    m_markerProfileLocations = nullptr;
    m_markerCreationComment = nullptr;
    m_markerDataSetName = nullptr;
    m_markerSampleName = nullptr;
    m_markerPallidorNode = nullptr;
    m_markerMultiPointSupplementaryData = nullptr;
    m_markerEspBrickletsPerPoint = nullptr;
    m_markerParameterArrayBegin = nullptr;
    m_markerESpRegionIndex = nullptr;
    m_multipointBrickletCount = 0;
    m_pendingImageComments.clear();
    m_instrumentInformation.clear();
    m_axisParameterSnapshot.reset();

    // Emptied after the members that refer to chunks, such as the view snapshot, which was given
    // plain pointers by addView.
    m_chunks.clear();

    m_statusEntries.clear();
    // Assigned directly and not through setReadStatus, so no status event is sent.
    m_readStatus = rs_New;
}

// Compares addresses and does not look into the descriptor, so it may be called with a pointer to
// one that is already gone. Returns false, with nothing changed, if it is not listed.
bool ExpResult::takeOutOfList(const BrickletDescriptor* bricklet)
{
    const auto position = std::find(m_bricklets.rbegin(), m_bricklets.rend(), bricklet);
    if (position == m_bricklets.rend()) {
        return false;
    }
    // The base of a reverse iterator lies one behind its element, hence the extra step. With five
    // entries and the match at index 3, position.base() is index 4 and next(position).base() is
    // index 3.
    const auto index = std::distance(m_bricklets.begin(), std::next(position).base());
    // List, serial numbers and match keys are addressed by the same index, so the entry has to
    // leave all three.
    m_bricklets.erase(m_bricklets.begin() + index);
    m_brickletSerials.erase(m_brickletSerials.begin() + index);
    m_matchKeys.erase(static_cast<size_t>(index));
    // The name cannot simply be erased from the set, as another bricklet may still use it.
    m_channelNamesStale = true;
    return true;
}

void ExpResult::refreshMatchKey(const BrickletDescriptor* bricklet)
{
    Hold hold(*this);
    // A descriptor outside the index has no place in the order that the search below depends on.
    if (!m_index->contains(bricklet)) {
        return;
    }
    // The list keeps the order in which the descriptors joined the index: found in a few steps,
    // however large the set.
    const BrickletIndex& index = *m_index;
    const auto position = std::lower_bound(
        m_bricklets.begin(), m_bricklets.end(), bricklet,
        [&index](const BrickletDescriptor* a, const BrickletDescriptor* b) { return index.isNewer(b, a); });
    // lower_bound gives the place where the bricklet belongs; one that is in the index but not in
    // the list ends at a neighbour or at the end, and is left alone.
    if (position != m_bricklets.end() && *position == bricklet) {
        m_matchKeys.update(static_cast<size_t>(position - m_bricklets.begin()), *bricklet);
        m_channelNamesStale = true;
    }
}

void ExpResult::setReaderCtx(IReaderCtx* readerCtx)
{
    m_readerCtx.reset(readerCtx);
}

// The set takes ownership. The current pointer moves to the newest chunk, while earlier ones stay
// in m_chunks, so pointers handed out before remain valid until the set is emptied. addExperiment
// works the same way.
void ExpResult::addMeta(ChunkMeta* chunk)
{
    if (!chunk) {
        return;
    }
    Hold hold(*this);
    m_chunks.emplace_back(chunk);
    m_curMeta = chunk;
}

void ExpResult::addExperiment(ChunkExperiment* chunk)
{
    if (!chunk) {
        return;
    }
    Hold hold(*this);
    m_chunks.emplace_back(chunk);
    m_curExperiment = chunk;
}

void ExpResult::addExpStruct(ChunkExpStruct* chunk)
{
    // This chunk does not join m_chunks and is deleted on return, so the structure made from it
    // must not refer back to it. The same holds for the parameter chunks below.
    const std::unique_ptr<ChunkExpStruct> owned(chunk);
    if (!chunk) {
        return;
    }
    Hold hold(*this);
    // Earlier structures stay in the list, so a pointer from getExpStructureSnapshot survives the
    // arrival of a newer one.
    m_expStructures.push_back(std::make_unique<ExperimentStructureImpl>(chunk));
    m_curExpStructure = m_expStructures.back().get();
}

void ExpResult::addExpStructMod(ChunkExpStructMod* chunk)
{
    // The caller has given up ownership, so the chunk is deleted although nothing of it is kept;
    // deleting null does nothing. Processor, incident and reference chunks are treated alike.
    delete chunk;
}

void ExpResult::addEEParams(ChunkEEParams* chunk)
{
    const std::unique_ptr<ChunkEEParams> owned(chunk);
    if (!chunk) {
        return;
    }
    Hold hold(*this);
    m_curParameterSnapshot = std::make_unique<ExpElParameterSnapshot>(chunk);
}

void ExpResult::addEEParamMod(ChunkEEParamMod* chunk)
{
    const std::unique_ptr<ChunkEEParamMod> owned(chunk);
    if (!chunk) {
        return;
    }
    Hold hold(*this);
    // Modifications change the current snapshot in place. One that arrives before any parameter
    // chunk has nothing to apply to and is dropped.
    if (m_curParameterSnapshot) {
        m_curParameterSnapshot->applyParameterModification(chunk);
    }
}

void ExpResult::addView(ChunkView* chunk)
{
    if (!chunk) {
        return;
    }
    Hold hold(*this);
    m_chunks.emplace_back(chunk);
    m_viewSnapshot.addView(chunk);
    // Whatever was stored per channel before was made without this view, so it is dropped.
    m_channelViews.clear();
}

void ExpResult::addProcessor(BaseChunk* chunk)
{
    delete chunk;
}

void ExpResult::addIncident(ChunkIncident* chunk)
{
    delete chunk;
}

void ExpResult::addBrickletReference(ChunkBrickletReference* chunk)
{
    delete chunk;
}

void ExpResult::incrementMultipointBrickletCount()
{
    Hold hold(*this);
    // Bricklets that come before this marker is set are not counted.
    if (m_markerMultiPointSupplementaryData) {
        ++m_multipointBrickletCount;
    }
}

Base::String ExpResult::getFilePath() const
{
    Hold hold(*this);
    return m_filePath;
}

Base::String ExpResult::getFileName() const
{
    Hold hold(*this);
    return m_fileName;
}

Base::String ExpResult::getFileSpec() const
{
    Hold hold(*this);
    return Base::FileSpec(m_filePath, m_fileName).getFileName();
}

void ExpResult::setBrickletFilter(std::set<Base::String> filter)
{
    Hold hold(*this);
    m_brickletFilter = std::move(filter);
}

std::set<Base::String> ExpResult::getBrickletFilter() const
{
    Hold hold(*this);
    return m_brickletFilter;
}

bool ExpResult::hasAllBrickletsFromFilter() const
{
    Hold hold(*this);
    // Compares counts, not names: with three names in the filter it becomes true when three
    // bricklets are listed. An empty filter gives false, even for an empty set.
    return !m_brickletFilter.empty() && m_brickletFilter.size() == m_bricklets.size();
}

void ExpResult::setStatus(const Base::String& status)
{
    Hold hold(*this);
    BASE_TRACE(getPackageName(), Base::Info, status);
    StatusEntry entry;
    // The reason stays null, which tells getText to return this text as it is.
    entry.text = status;
    m_statusEntries.push_back(std::move(entry));
}

Base::String ExpResult::getStatus() const
{
    Hold hold(*this);
    return m_statusEntries.empty() ? Base::String() : m_statusEntries.back().getText();
}

std::vector<Base::String> ExpResult::getStatusMessages() const
{
    Hold hold(*this);
    std::vector<Base::String> messages;
    messages.reserve(m_statusEntries.size());
    for (const StatusEntry& entry : m_statusEntries) {
        messages.push_back(entry.getText());
    }
    return messages;
}

void ExpResult::setReadStatus(enReadStatus status)
{
    Hold hold(*this);
    m_readStatus = status;
    // The status is stored first, so listeners that ask for it see the new one. They run without
    // the mutex, so the status may have changed again by the time this returns.
    notifyReleased(ExpResultsEvent(ExpResultsEvent::ExpResultStatusChanged, this));
}

ExpResult::enReadStatus ExpResult::getReadStatus() const
{
    Hold hold(*this);
    return m_readStatus;
}

Base::String ExpResult::getReadStatusString() const
{
    return getReadStatusString(getReadStatus());
}

Base::String ExpResult::getReadStatusString(int status)
{
    switch (status) {
    case rs_New: return L"new";
    case rs_InProgress: return L"in progress";
    case rs_Aborted: return L"aborted";
    case rs_FinishedSuccessfully: return L"finished successfully";
    case rs_FinishedIncomplete: return L"finished successfully (incomplete)";
    case rs_FinishedWithError: return L"finished with error status";
    // Takes an int, so values outside the enumeration can arrive and end here.
    default: return L"unknown";
    }
}

// The vector is the caller's own, but the chunks still belong to the set and go when it is
// cleared.
std::vector<BaseChunk*> ExpResult::getAllChunks() const
{
    Hold hold(*this);
    std::vector<BaseChunk*> chunks;
    chunks.reserve(m_chunks.size());
    for (const auto& chunk : m_chunks) {
        chunks.push_back(chunk.get());
    }
    return chunks;
}

const ChunkMeta* ExpResult::getChunkMeta() const
{
    Hold hold(*this);
    return m_curMeta;
}

const ChunkExperiment* ExpResult::getChunkExperiment() const
{
    Hold hold(*this);
    return m_curExperiment;
}

Base::String ExpResult::getExperimentName() const
{
    Hold hold(*this);
    return m_curExperiment ? m_curExperiment->getExperimentName() : Base::String();
}

const ExperimentStructureImpl* ExpResult::getExpStructureSnapshot() const
{
    Hold hold(*this);
    return m_curExpStructure;
}

const ExpElParameterSnapshot* ExpResult::getExpElParameterSnapshot() const
{
    Hold hold(*this);
    return m_curParameterSnapshot.get();
}

void ExpResult::setCurExpStructureSnapshot(const ExperimentStructureImpl* snapshot)
{
    // Null leaves the current structure in place, whereas setCurExpElParameterSnapshot drops its
    // snapshot on null.
    if (!snapshot) {
        return;
    }
    Hold hold(*this);
    m_expStructures.push_back(std::make_unique<ExperimentStructureImpl>(*snapshot));
    m_curExpStructure = m_expStructures.back().get();
}

void ExpResult::setCurExpElParameterSnapshot(const ExpElParameterSnapshot* snapshot)
{
    Hold hold(*this);
    // The clone is made before the old snapshot is released, so passing the current snapshot
    // itself works.
    m_curParameterSnapshot.reset(snapshot ? snapshot->clone() : nullptr);
}

std::vector<Base::String> ExpResult::getExpElInstanceNames(const Base::String* elementType,
                                                           const Base::String* catalogName) const
{
    Hold hold(*this);
    if (!m_curExpStructure) {
        return {};
    }
    return m_curExpStructure->getExpElInstanceNames(elementType, catalogName);
}

std::set<Base::String> ExpResult::getChannelNamesSet() const
{
    Hold hold(*this);
    return channelNamesLocked();
}

// The caller must have a Hold, and keep it while using the returned reference: the set behind it
// is rebuilt here or extended by noteChannelName.
const std::set<Base::String>& ExpResult::channelNamesLocked() const
{
    if (m_channelNamesStale) {
        // Built aside and swapped in: if an allocation fails, the old names and the stale mark are
        // untouched and the next call tries again.
        std::set<Base::String> names;
        for (const BrickletDescriptor* bricklet : m_bricklets) {
            if (bricklet) {
                Base::String name = bricklet->getChannelGroupName();
                if (!name.empty()) {
                    names.insert(std::move(name));
                }
            }
        }
        m_channelNames.swap(names);
        m_channelNamesStale = false;
        // The noted entries are addresses of group texts that may have gone with removed
        // bricklets. They are not looked at while the names are stale, and are forgotten here
        // before they could be compared again.
        m_notedChannelGroups.clear();
    }
    return m_channelNames;
}

// Adds the name of a newly listed bricklet to the cache, which saves a rebuild over the whole list
// for each one.
void ExpResult::noteChannelName(const BrickletDescriptor* bricklet)
{
    // The coming rebuild reads the list and will find this bricklet there.
    if (m_channelNamesStale) {
        return;
    }
    try {
        // The descriptor's shared group is the chunk's group text: compared in place, and copied only
        // when it is new to the set.
        if (const Base::String* group = bricklet->_channelGroup.get()) {
            // Looks for the address, not the text: a hundred bricklets that share one group text
            // cost one string comparison, and the rest end here. An equal text at another address
            // is caught by the set lookup below.
            if (std::find(m_notedChannelGroups.begin(), m_notedChannelGroups.end(), group) !=
                m_notedChannelGroups.end()) {
                return;
            }
            if (!group->empty() && m_channelNames.find(*group) == m_channelNames.end()) {
                m_channelNames.insert(*group);
            }
            m_notedChannelGroups.push_back(group);
            return;
        }
        Base::String name = bricklet->getChannelGroupName();
        if (!name.empty()) {
            m_channelNames.insert(std::move(name));
        }
    } catch (const std::bad_alloc&) {
        // The bricklet is listed already: the names are built again when next read.
        m_channelNamesStale = true;
    }
}

// Sorted and without duplicates, as the names come from a set. Working on a copy, it needs no Hold
// of its own.
std::vector<Base::String> ExpResult::getChannelNames() const
{
    const std::set<Base::String> names = getChannelNamesSet();
    return std::vector<Base::String>(names.begin(), names.end());
}

namespace {

// What supplyBrickletFilterOptions gives, each in a set of its own.
struct BrickletOptionSets {
    std::set<Base::String> dataSets;
    std::set<Base::String> samples;
    std::set<BrickletDescriptor::enBrickletType> types;
};

// Fills all three sets in one pass over the bricklets, even when the caller wants just one; who
// needs several does better to call supplyBrickletFilterOptions once.
BrickletOptionSets gatherBrickletOptionSets(const ExpResult& result)
{
    BrickletOptionSets sets;
    result.supplyBrickletFilterOptions(sets.dataSets, sets.samples, sets.types);
    return sets;
}

}  // namespace

std::set<Base::String> ExpResult::getDataSetsSet() const
{
    return gatherBrickletOptionSets(*this).dataSets;
}

std::set<Base::String> ExpResult::getSamplesSet() const
{
    return gatherBrickletOptionSets(*this).samples;
}

std::set<BrickletDescriptor::enBrickletType> ExpResult::getBrickletTypesSet() const
{
    return gatherBrickletOptionSets(*this).types;
}

// Adds to the sets it is given without clearing them, so the options of several results can be
// collected in the same sets.
void ExpResult::supplyBrickletFilterOptions(std::set<Base::String>& dataSets, std::set<Base::String>& samples,
                                            std::set<BrickletDescriptor::enBrickletType>& types) const
{
    Hold hold(*this);
    // Neighbours mostly share their markers and their type: each run of them is looked at once.
    const DSPFInChunkMarker* dataSetParsed = nullptr;
    const DSPFInChunkMarker* sampleParsed = nullptr;
    bool typed = false;
    BrickletDescriptor::enBrickletType lastType{};
    Base::String name;
    for (const BrickletDescriptor* bricklet : m_bricklets) {
        if (!bricklet) {
            continue;
        }
        // A bricklet with the marker of the one before is skipped. Markers A, A, B, A are asked
        // three times, and the set absorbs the repeated name. A null marker never counts as a
        // repeat, so each such bricklet is asked.
        if (bricklet->_markerDataSetName != dataSetParsed || dataSetParsed == nullptr) {
            dataSetParsed = bricklet->_markerDataSetName;
            // The string is reused across bricklets and both kinds of name, so the previous value
            // has to go first.
            name.clear();
            if (bricklet->getDataSetName(&name) && !name.empty()) {
                dataSets.insert(name);
            }
        }
        if (bricklet->_markerSampleName != sampleParsed || sampleParsed == nullptr) {
            sampleParsed = bricklet->_markerSampleName;
            name.clear();
            if (bricklet->getSampleName(&name) && !name.empty()) {
                samples.insert(name);
            }
        }
        const BrickletDescriptor::enBrickletType type = bricklet->getBrickletType();
        // The flag is needed for the first bricklet, whose type could equal the initial value of
        // lastType and would then be left out.
        if (!typed || type != lastType) {
            types.insert(type);
            lastType = type;
            typed = true;
        }
    }
}

void ExpResult::supplyExpElParameterFilterOptions(ExpParameters* options) const
{
    Hold hold(*this);
    // Both are needed: the snapshot has the values by instance, and the structure tells the
    // element type of an instance.
    if (!options || !m_curParameterSnapshot || !m_curExpStructure) {
        return;
    }
    for (const auto& set : m_curParameterSnapshot->getExpParameters()->getParameterSets()) {
        // Offered per element type, not per instance.
        const Base::String type = m_curExpStructure->getExpElInstanceType(set.first);
        for (const auto& parameter : set.second->getParameterMap()) {
            options->updateParameter(type, parameter.second->getName(), parameter.second->getUnit(),
                                     parameter.second->getValue());
        }
    }
}

void ExpResult::supplyAxisParameterFilterOptions(ExpParameters* options) const
{
    Hold hold(*this);
    if (!options || !m_axisParameterSnapshot) {
        return;
    }
    for (const auto& set : m_axisParameterSnapshot->getExpParameters()->getParameterSets()) {
        // Axis sets whose names shorten to the same key are offered together under it.
        const Base::String key = getAxisKey(set.first);
        for (const auto& parameter : set.second->getParameterMap()) {
            options->updateParameter(key, parameter.second->getName(), parameter.second->getUnit(),
                                     parameter.second->getValue());
        }
    }
}

bool ExpResult::matches(const FilterDescriptor& filter) const
{
    if (!filter.hasActiveEntries()) {
        return true;
    }
    Hold hold(*this);
    const FilterDescriptor::enMatchMode mode = filter.getMatchMode();
    const bool anyMode = mode == FilterDescriptor::enMatchMode(1);
    // In mode 1 the result starts false and each criterion is tried, so one hit can turn it. In
    // other modes it starts true, and the name criteria are skipped once it is false.
    bool result = !anyMode;
    // Without an experiment chunk this criterion is passed over and does not count as a mismatch;
    // the user criterion does the same without a meta chunk.
    if ((result || anyMode) && filter.getExperimentFilterItems().hasActiveEntries() && m_curExperiment) {
        const bool found = filter.getExperimentFilterItems().matches(m_curExperiment->getExperimentName(), false);
        result = filter.evaluateMatch(result, found, mode);
    }
    if ((result || anyMode) && filter.getChannelFilterItems().hasActiveEntries()) {
        // The names are used by reference, which the Hold taken above allows.
        const bool found = filter.getChannelFilterItems().matches(channelNamesLocked());
        result = filter.evaluateMatch(result, found, mode);
    }
    if ((result || anyMode) && filter.getUserFilterItems().hasActiveEntries() && m_curMeta) {
        const bool found = filter.getUserFilterItems().matches(m_curMeta->getFileAccountName(), false);
        result = filter.evaluateMatch(result, found, mode);
    }
    const bool brickletLists = ((result || anyMode) && filter.getSavedDateTimeFilterItems().hasActiveEntries()) ||
        filter.getRunCycleFilterItems().hasActiveEntries() || filter.getScanCycleFilterItems().hasActiveEntries() ||
        filter.getRatingFilterItems().hasActiveEntries() || filter.getBrickletTypeFilterItems().hasActiveEntries() ||
        filter.getFillLevelFilterItems().hasActiveEntries() || filter.getCommentFilterItems().hasActiveEntries() ||
        filter.getDataSetFilterItems().hasActiveEntries() || filter.getSampleFilterItems().hasActiveEntries() ||
        filter.getParameterFilterItems().hasActiveEntries();
    if (brickletLists) {
        void* context = nullptr;
        BrickletDescriptor* bricklet = nullptr;
        // One matching bricklet is enough, so the search ends at the first. The context has to be
        // closed even when none was found, because findFirstBricklet creates it before it looks.
        const bool found = findFirstBricklet(&context, &filter, &bricklet);
        findCloseBricklet(&context);
        result = filter.evaluateMatch(result, found, mode);
    }
    return result;
}

int ExpResult::getBrickletCount(const FilterDescriptor* filter) const
{
    Hold hold(*this);
    const int all = static_cast<int>(m_bricklets.size());
    if (!filter || !filter->hasActiveEntries()) {
        return all;
    }
    // If the scan throws, the error is logged and the full count is returned, as though there were
    // no filter.
    try {
        BrickletMatchKeys::Scan scan(m_matchKeys, *filter);
        return static_cast<int>(scan.count(m_bricklets));
    } catch (const std::exception&) {
    } catch (const Base::Exception&) {
    }
    BASE_ERRLOG(getPackageName(), Base::Error, L"ExpResult::getBrickletCount: Exception");
    return all;
}

// Remembers a serial number and not an index, so changes to the list between steps neither skip
// nor repeat a bricklet. With serials 10, 11 and 14, a step that returned 11 leaves 12, and the
// next one finds 14 even if 11 has been removed. The filter is not copied and must outlive the
// enumeration.
struct ExpResult::EnumerationContext {
    const FilterDescriptor* filter = nullptr;
    // The serial number from which the next step looks on.
    uint64_t nextSerial = 0;
};

// Creates the context and takes the first step, from serial 0. The caller owns the context and
// must pass it to findCloseBricklet, also when the result is false. Without a place for the
// context nothing is searched.
bool ExpResult::findFirstBricklet(void** context, const FilterDescriptor* filter, BrickletDescriptor** bricklet) const
{
    if (bricklet) {
        *bricklet = nullptr;
    }
    if (!context) {
        return false;
    }
    auto* enumeration = new EnumerationContext;
    enumeration->filter = filter;
    *context = enumeration;
    return findNextBricklet(enumeration, bricklet);
}

// The bricklet pointer may be null when only the existence of a match matters. After a false
// result the context stays usable, and a further call finds matching bricklets added since.
bool ExpResult::findNextBricklet(void* context, BrickletDescriptor** bricklet) const
{
    if (bricklet) {
        *bricklet = nullptr;
    }
    auto* enumeration = static_cast<EnumerationContext*>(context);
    if (!enumeration) {
        return false;
    }
    Hold hold(*this);
    // The serial numbers ascend along the list, whatever joined or left it since the last step.
    const auto start = std::lower_bound(m_brickletSerials.begin(), m_brickletSerials.end(), enumeration->nextSerial);
    // One scan for the whole step: it remembers the outcomes of texts that the bricklets share.
    std::optional<BrickletMatchKeys::Scan> scan;
    if (enumeration->filter) {
        scan.emplace(m_matchKeys, *enumeration->filter);
    }
    for (size_t i = static_cast<size_t>(start - m_brickletSerials.begin()); i < m_bricklets.size(); ++i) {
        // Moved on before the match is tested, so rejected bricklets are not tested again in the
        // next step.
        enumeration->nextSerial = m_brickletSerials[i] + 1;
        BrickletDescriptor* candidate = m_bricklets[i];
        if (candidate && (!scan || scan->matches(i, candidate))) {
            if (bricklet) {
                *bricklet = candidate;
            }
            return true;
        }
    }
    return false;
}

bool ExpResult::findCloseBricklet(void** context) const
{
    closeEnumeration(context);
    return true;
}

void ExpResult::closeEnumeration(void** context)
{
    // The caller's pointer is nulled after the delete, so closing the same context twice does no
    // harm.
    if (context) {
        delete static_cast<EnumerationContext*>(*context);
        *context = nullptr;
    }
}

void ExpResult::enumerateBricklets(const FilterDescriptor* filter) const
{
    Hold hold(*this);
    BASE_TRACE(getPackageName(), Base::Info, L"ExpResult::enumerateBricklets: Current read bricklet entries: ");
    std::optional<BrickletMatchKeys::Scan> scan;
    if (filter) {
        scan.emplace(m_matchKeys, *filter);
    }
    for (size_t i = 0; i < m_bricklets.size(); ++i) {
        const BrickletDescriptor* bricklet = m_bricklets[i];
        if (!bricklet || (scan && !scan->matches(i, bricklet))) {
            continue;
        }
        // May be null, in which case the line is traced with an empty experiment name.
        const ChunkExperiment* experiment = bricklet->getChunkExperiment();
        BASE_TRACE(getPackageName(), Base::Info,
                   L" - " << (experiment ? experiment->getExperimentName() : Base::String()) << L" : "
                          << bricklet->getDisplayString());
    }
}

bool ExpResult::getSavedRange(int64_t& from, int64_t& to) const
{
    Hold hold(*this);
    from = 0;
    to = 0;
    if (!m_bricklets.empty()) {
        // Takes the first and last bricklet in list order and does not look at the times in
        // between.
        from = m_bricklets.front()->getChunkBricklet()->getHeaderInformation().getTimeStamp();
        to = m_bricklets.back()->getChunkBricklet()->getHeaderInformation().getTimeStamp();
    } else if (m_curMeta) {
        // Without bricklets the meta chunk's time serves as both ends.
        from = m_curMeta->getTimeStamp();
        to = from;
    }
    // Zero stands for no time. With stamps 0 and 500 the result is false, though to has been set
    // to 500.
    return from != 0 && to != 0;
}

std::vector<const BrickletDescriptor*> ExpResult::getReferencedBricklets(const BrickletDescriptor* bricklet) const
{
    Hold hold(*this);
    // Membership is checked before the descriptor is read here, so one that is not in the index
    // gives an empty list.
    if (!bricklet || !m_index->contains(bricklet)) {
        return {};
    }
    // A bricklet without links has no _references object. The vector is a copy, so the caller can
    // walk it after the Hold has ended, but the descriptors in it still belong to the set.
    return bricklet->_references ? bricklet->_references->referenced : std::vector<const BrickletDescriptor*>();
}

std::vector<const BrickletDescriptor*> ExpResult::getDependantBricklets(const BrickletDescriptor* bricklet) const
{
    Hold hold(*this);
    if (!bricklet || !m_index->contains(bricklet)) {
        return {};
    }
    return bricklet->_references ? bricklet->_references->dependant : std::vector<const BrickletDescriptor*>();
}

std::vector<const BrickletDescriptor*> ExpResult::getReferencedBricklets(const DataIdInfo* dataIdInfo) const
{
    if (!dataIdInfo) {
        return {};
    }
    Hold hold(*this);
    // Looks up by data ID and sequence number together; several descriptors can share that pair.
    // The index's own list is held by reference, so it is copied before the Hold ends.
    const BrickletIndex::List& list =
        m_index->getByIdentity(BrickletIndex::Identity(dataIdInfo->dataId, dataIdInfo->sequenceNumber));
    return std::vector<const BrickletDescriptor*>(list.begin(), list.end());
}

}  // namespace Store
