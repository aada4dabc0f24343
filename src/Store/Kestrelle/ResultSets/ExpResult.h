#ifndef STORE_KESTRELLE_EXPRESULT_H
#define STORE_KESTRELLE_EXPRESULT_H

#include "Base/Core/String.h"
#include "Base/Logging/LogMessage.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ObservedSubject.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Descriptor/SharedFileSpec.h"
#include "Store/Kestrelle/Descriptor/SharedText.h"
#include "Store/Kestrelle/Filters/BrickletMatchKeys.h"
#include "Store/Kestrelle/Markers/MarkerRecords.h"
#include "Store/Kestrelle/ResultSets/ExpResultsEvent.h"
#include "Store/Kestrelle/ResultSets/ExpResultsListener.h"
#include "Store/Kestrelle/Views/ViewSnapshot.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace Store {

class AxisParameterSnapshot;
class BaseChunk;
class BrickletIndex;
class ChunkBricklet;
class ChunkBrickletReference;
class ChunkEEParamMod;
class ChunkEEParams;
class ChunkExpStruct;
class ChunkExpStructMod;
class ChunkExperiment;
class ChunkIncident;
class ChunkMarker;
class ChunkMeta;
class ChunkView;
class DSPFInChunkBricklet;
class DSPFInChunkCCS;
class DSPFInChunkMarker;
class ExpElParameterSnapshot;
class ExpParameters;
class ExperimentStructureImpl;
class FilterDescriptor;
class IReaderCtx;

// One result set: what was read from one chain of result files. The chain reader fills it on its
// thread through the add operations, in file order; other threads read it through the getters, the
// filter match and the bricklet enumeration, all synchronised by the set's recursive lock.
//
// Every notification goes out with every hold of that lock given up, so that a listener of a
// blocking hint (ExpResultBrickletBeginRemove, ExpResultBrickletsBeginClear) may keep this thread
// until another thread that needs the lock has let go of the bricklets named; what the hint names
// is freed only after the notification returns.
//
// The registry holds its sets by shared pointer; a thread that got a share (from the registry or
// an event) may use the set after the registry let go of it. Such a set was cleared then, with
// the announcements of its bricklets; what is added later is freed with the set.
class ExpResult : public Base::ObservedSubject<ExpResultsListener, ExpResultsEvent>,
                  public std::enable_shared_from_this<ExpResult> {
    friend class BrickletDescriptor;
    friend class DSPFResultChainReader;
    friend class ExpResultManager;

public:
    enum enReadStatus : int32_t {
        rs_New = 0,
        rs_InProgress = 1,
        rs_Aborted = 2,
        rs_FinishedSuccessfully = 3,
        rs_FinishedIncomplete = 4,
        rs_FinishedWithError = 5
    };

    // From the full name of the chain's first file.
    explicit ExpResult(const Base::String& fileSpec);
    ExpResult(const Base::String& filePath, const Base::String& fileName);
    ~ExpResult() override;

    ExpResult(const ExpResult&) = delete;
    ExpResult& operator=(const ExpResult&) = delete;

    // Announces and frees every bricklet, then forgets everything read; the names, the bricklet
    // filter, the identifier, the reading context and the listeners stay.
    void clearData();
    // Takes ownership.
    void setReaderCtx(IReaderCtx* readerCtx);

    // Chunk intake, in file order; each takes ownership of the chunk it is given.
    void addMeta(ChunkMeta* chunk);
    void addExperiment(ChunkExperiment* chunk);
    void addExpStruct(ChunkExpStruct* chunk);
    void addExpStructMod(ChunkExpStructMod* chunk);
    void addEEParams(ChunkEEParams* chunk);
    void addEEParamMod(ChunkEEParamMod* chunk);
    void addView(ChunkView* chunk);
    void addProcessor(BaseChunk* chunk);
    void addIncident(ChunkIncident* chunk);
    void addBrickletReference(ChunkBrickletReference* chunk);
    // Keeps the current CCS chunk when the newest bricklet uses it, and makes this one current.
    void addCCS(DSPFInChunkCCS* chunk);
    // Binds the bricklet to what is current. True skips the search for an older copy of the same
    // data file (a bricklet inside a result file).
    void addBricklet(DSPFInChunkBricklet* chunk, bool skipDuplicateCheck);
    void addBricklet(ChunkBricklet* chunk, const Base::String& fileSpec, int readPosition);
    // A malformed marker is reported and dropped; no exception leaves.
    void addMarker(ChunkMarker* chunk);
    void addMarker(DSPFInChunkMarker* marker);

    Base::String getFilePath() const;
    Base::String getFileName() const;
    Base::String getFileSpec() const;
    void setBrickletFilter(std::set<Base::String> filter);
    std::set<Base::String> getBrickletFilter() const;
    bool hasAllBrickletsFromFilter() const;
    void setGUID(uint64_t guid) { m_guid.store(guid, std::memory_order_relaxed); }
    uint64_t getGUID() const { return m_guid.load(std::memory_order_relaxed); }

    void setStatus(const Base::String& status);
    Base::String getStatus() const;
    std::vector<Base::String> getStatusMessages() const;
    void setReadStatus(enReadStatus status);
    enReadStatus getReadStatus() const;
    Base::String getReadStatusString() const;

    std::vector<BaseChunk*> getAllChunks() const;
    const ChunkMeta* getChunkMeta() const;
    const ChunkExperiment* getChunkExperiment() const;
    Base::String getExperimentName() const;
    std::vector<Base::String> getExpElInstanceNames(const Base::String* elementType,
                                                    const Base::String* catalogName) const;

    std::set<Base::String> getChannelNamesSet() const;
    std::vector<Base::String> getChannelNames() const;
    std::set<Base::String> getDataSetsSet() const;
    std::set<Base::String> getSamplesSet() const;
    // Every type, -1 included.
    std::set<BrickletDescriptor::enBrickletType> getBrickletTypesSet() const;
    // Adds the data-set names, sample names and types of the bricklets to the sets, in one pass; the
    // three getters above give each of them alone.
    void supplyBrickletFilterOptions(std::set<Base::String>& dataSets, std::set<Base::String>& samples,
                                     std::set<BrickletDescriptor::enBrickletType>& types) const;
    void supplyExpElParameterFilterOptions(ExpParameters* options) const;
    void supplyAxisParameterFilterOptions(ExpParameters* options) const;

    bool matches(const FilterDescriptor& filter) const;
    // Every descriptor when the filter is null or has no active entries.
    int getBrickletCount(const FilterDescriptor* filter) const;
    // The context survives the list growing, shrinking or being cleared between two steps; a step
    // never returns a descriptor that is no longer in the list.
    bool findFirstBricklet(void** context, const FilterDescriptor* filter, BrickletDescriptor** bricklet) const;
    bool findNextBricklet(void* context, BrickletDescriptor** bricklet) const;
    bool findCloseBricklet(void** context) const;
    void enumerateBricklets(const FilterDescriptor* filter) const;
    // From the first to the last bricklet's chunk time; without bricklets the Meta chunk's time.
    bool getSavedRange(int64_t& from, int64_t& to) const;

    std::vector<const BrickletDescriptor*> getReferencedBricklets(const BrickletDescriptor* bricklet) const;
    std::vector<const BrickletDescriptor*> getDependantBricklets(const BrickletDescriptor* bricklet) const;
    // The descriptors, in list order, whose chunk has the record's channel-data id and sequence number.
    std::vector<const BrickletDescriptor*> getReferencedBricklets(const DataIdInfo* dataIdInfo) const;

    // The read status as text: "new" ... "finished with error status", "unknown" for other values.
    static Base::String getReadStatusString(int status);

    // Until the returned hold goes, what the set frees (descriptors, and what they point into) is
    // kept, as while a notification runs: a listener that hands the announcements of a clearing on
    // to another thread lets the clearing go on and still reads every named descriptor there. The
    // hold keeps the set; the last one to go frees what was kept, on its thread. Null for a set that
    // no shared pointer owns.
    std::shared_ptr<const void> keepFreedData() const;
    // Reads what a loader thread may still change of a listed descriptor (its gallery, as markers
    // arrive after the bricklet was announced) under the set's lock.
    template <class Read> auto readBricklet(Read&& read) const
    {
        Hold hold(*this);
        return read();
    }

protected:
    IReaderCtx* getReaderCtx() const { return m_readerCtx.get(); }
    // Counts a multipoint bricklet while a multipoint block is open.
    void incrementMultipointBrickletCount();

    bool isESpExperiment() const;
    bool hasSPSRepetitions() const;
    bool hasForceCurveRepetitions() const;
    // True when an older copy was removed (and announced).
    bool removeDoubleBricklets(BrickletDescriptor* added, bool skip);
    void addToReferencedBricklets(const BrickletDescriptor* bricklet);
    void addToDependantBricklets(const BrickletDescriptor* bricklet);

    void addGalleryMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addSTSMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addProfileLocationsMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addCreationCommentMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addImageCommentMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addDataSetNameMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addSampleNameMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addPallidorNodeMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addMultiPointSupplementaryDataMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addEspBrickletsPerPointMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addInstrumentInformationMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addESpRegionIndexMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addForeignParameterMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addParameterArrayMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    void addAxisMetaInformationMarker(DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);

private:
    // One hold of the lock, counted, so that a notification can give up every hold of this thread.
    class KESTRELLE_SCOPED_CAPABILITY Hold {
    public:
        explicit Hold(const ExpResult& result) KESTRELLE_ACQUIRE(result.m_mutex);
        ~Hold() KESTRELLE_RELEASE();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        const ExpResult& m_result;
    };
    // An image comment waiting for its bricklet, parsed once.
    struct PendingImageComment {
        DSPFInChunkMarker* marker;
        ImageComment comment;
    };
    struct EnumerationContext;
    using Identity = std::pair<int64_t, int32_t>;
    // A status text, or the parts of a bricklet's problem that make it: the numbers and a share of
    // the channel group of the bricklet's display string (so that the text outlives the bricklet),
    // and a reason of static storage.
    struct StatusEntry {
        Base::String text;
        const wchar_t* reason = nullptr;
        SharedText group;
        int64_t channelDataID = 0;
        int32_t run = 0;
        int32_t cycle = 0;
        int32_t sequenceNumber = 0;
        // The bricklet's display string appended to `text`.
        void appendSubject(Base::String& text) const;
        Base::String getText() const;
    };

    // Frees an enumeration context of any result set, without touching the set.
    static void closeEnumeration(void** context);
    const ExperimentStructureImpl* getExpStructureSnapshot() const;
    const ExpElParameterSnapshot* getExpElParameterSnapshot() const;
    // Kept from the design; nothing calls them.
    void setCurExpStructureSnapshot(const ExperimentStructureImpl* snapshot);
    void setCurExpElParameterSnapshot(const ExpElParameterSnapshot* snapshot);

    // Notifies with every hold of the lock given up, and takes them all again afterwards. Only
    // while this thread holds the lock.
    void notifyReleased(const ExpResultsEvent& event) const KESTRELLE_REQUIRES(m_mutex);
    // One notification or hold for its scope: until the last has ended, freed descriptors are kept.
    class Keeping {
    public:
        explicit Keeping(const ExpResult& result);
        ~Keeping() { m_result.endKeeping(); }
        Keeping(const Keeping&) = delete;
        Keeping& operator=(const Keeping&) = delete;

    private:
        const ExpResult& m_result;
    };
    // notifyReleased within a Keeping of the caller's: a batch of events counts as one notification,
    // so that what its listeners free is kept until the batch is over.
    void notifyReleasedKept(const ExpResultsEvent& event) const KESTRELLE_REQUIRES(m_mutex);
    void beginKeeping() const;
    // Frees a descriptor that is out of every list of the set, or, while a notification of the set
    // runs on some thread (with the set's lock given up), keeps it until the last one has returned:
    // an event names its bricklet by address, and another thread's listener may still read it.
    void freeBricklet(std::unique_ptr<BrickletDescriptor> bricklet) const;
    // Ends one notification or hold; the last frees what was kept meanwhile.
    void endKeeping() const;
    // The same for what the descriptors point into: while a notification runs, the members move to a
    // keep of their own (and are left empty), to be freed with the freed descriptors.
    template <class... Members> void keepDuringNotifications(Members&... members)
    {
        Base::StdLock lock(m_freeMutex);
        if (m_notifications > 0) {
            (m_keptDuringNotifications.push_back(std::make_shared<Members>(std::move(members))), ...);
            ((members = Members()), ...);
        }
    }
    // By the registry that lets go of the set: clearData, remembered so that the set's end does
    // not announce the same bricklets again.
    void retire();
    Base::String getLogPrefix() const KESTRELLE_REQUIRES(m_mutex);
    void logMessage(Base::LogCategory category, Base::LogLevel level, const Base::String& message) const;
    // The log line "ExpResult >" + file name + "<: " + message, and the message as status text.
    void reportProblem(Base::LogCategory category, Base::LogLevel level, const Base::String& message)
        KESTRELLE_REQUIRES(m_mutex);
    // The same, with the whole line as status text.
    void reportWhole(Base::LogCategory category, Base::LogLevel level, const Base::String& message)
        KESTRELLE_REQUIRES(m_mutex);
    // reportProblem of "Data object >" + the bricklet's display string + "<: " + reason, for a
    // bricklet just bound: its status text is made only when the status is asked for, since many
    // bricklets of a large set may have one.
    void reportBrickletProblem(Base::LogCategory category, Base::LogLevel level, const BrickletDescriptor& bricklet,
                               const wchar_t* reason) KESTRELLE_REQUIRES(m_mutex);
    // Frees everything without announcing it.
    void discardAll() KESTRELLE_REQUIRES(m_mutex);
    bool takeOutOfList(const BrickletDescriptor* bricklet) KESTRELLE_REQUIRES(m_mutex);
    // By a listed descriptor whose values that its match key mirrors changed: the key is made again.
    void refreshMatchKey(const BrickletDescriptor* bricklet);
    // A change of a descriptor of the set, under the set's lock, and its key made again.
    template <class Change> void changeBricklet(const BrickletDescriptor* bricklet, Change&& change)
    {
        Hold hold(*this);
        change();
        refreshMatchKey(bricklet);
    }

    // Binding.
    const ExpParameters* getFrozenParameters(const DSPFInChunkBricklet* chunk) KESTRELLE_REQUIRES(m_mutex);
    int decideBrickletType(const BrickletDescriptor* bricklet, int dimensions) const KESTRELLE_REQUIRES(m_mutex);
    // The type of the first row of the type table of that dimension count whose view type the
    // bricklet's views have, or INT_MIN for none: found once for each view snapshot that the
    // bricklets of a channel share.
    int findViewTypeRow(const BrickletDescriptor* bricklet, int dimensions) const KESTRELLE_REQUIRES(m_mutex);
    int applyScannerRule() const KESTRELLE_REQUIRES(m_mutex);
    bool hasParameterForElementType(const Base::String& elementType, const Base::String& parameterName) const;
    // What hasSPSRepetitions and hasForceCurveRepetitions found for the current structure and the
    // revision of the current parameters: asked for every spectrum and force curve, they change seldom.
    struct RepetitionAnswers {
        const ExperimentStructureImpl* structure = nullptr;
        uint64_t revision = 0;
        bool sps = false;
        bool forceCurve = false;
    };
    const RepetitionAnswers* getRepetitionAnswers() const KESTRELLE_REQUIRES(m_mutex);
    void linkRepetitions(BrickletDescriptor* bricklet) KESTRELLE_REQUIRES(m_mutex);
    void attachPendingImageComments(BrickletDescriptor* bricklet) KESTRELLE_REQUIRES(m_mutex);
    void setLink(BrickletDescriptor* predecessor, BrickletDescriptor* successor) KESTRELLE_REQUIRES(m_mutex);
    void unlinkBricklet(const BrickletDescriptor* bricklet) KESTRELLE_REQUIRES(m_mutex);
    bool findLocationReference(const BrickletDescriptor* bricklet, Identity& location) const;
    void addReferences(const BrickletDescriptor* bricklet, const Identity* location) KESTRELLE_REQUIRES(m_mutex);
    void removeFromReferences(const BrickletDescriptor* bricklet);
    // Empties every descriptor's reference lists.
    void forgetReferences() KESTRELLE_REQUIRES(m_mutex);
    static void addReference(const BrickletDescriptor* referencing, const BrickletDescriptor* referenced);
    void appendBricklet(BrickletDescriptor* bricklet, DSPFInChunkBricklet* chunk, const Identity* location)
        KESTRELLE_REQUIRES(m_mutex);
    bool isCreatorVersion(const wchar_t* version) const KESTRELLE_REQUIRES(m_mutex);

    // Announcements of added bricklets held back by the chain reader, so that a run of bricklets goes
    // out in one batch. Each held-back bricklet keeps what its binding and the chunks after it until
    // the next one may change, so that a batch cut short by a cancel leaves the set as a read that
    // stopped after the last bricklet announced would have: the bricklets after it are taken back
    // out unannounced.
    struct LinkChange {
        BrickletDescriptor* bricklet;
        bool successor;
        BrickletDescriptor* previous;
    };
    struct HeldBack {
        BrickletDescriptor* bricklet = nullptr;
        size_t statusCount = 0;
        int32_t multipointCount = 0;
        DSPFInChunkMarker* espRegionIndex = nullptr;
        std::vector<PendingImageComment> pendingImageComments;
        // The links that binding it replaced, to be put back when it is taken out again.
        std::vector<LinkChange> replacedLinks;
    };
    // On while the chain reader collects a batch; when it goes off, nothing may be held back.
    void setHoldBackAnnouncements(bool on);
    // Asked after every bricklet chunk: read without the set's lock.
    size_t getHeldBackCount() const { return m_heldBackCount.load(std::memory_order_acquire); }
    // Announces the held-back bricklets in order, under one hold of the set, until none is left
    // (true: the batch is over) or stop answers true after one of them (false). announced counts
    // those that went out, also when a listener throws.
    bool announceHeldBack(size_t& announced, const std::function<bool()>& stop);
    // Takes the bricklets not yet announced back out of the set, and puts back what the set held
    // after the last one announced.
    void withdrawHeldBack();
    // Whether binding the chunk might replace an older copy of its data file, which is announced at once.
    bool mayReplaceOlderCopy(const DSPFInChunkBricklet& chunk) const;
    void announceAllHeldBack() KESTRELLE_REQUIRES(m_mutex);
    // Empties the held-back list; and what getHeldBackCount reads after a change of the list.
    void resetHeldBack() KESTRELLE_REQUIRES(m_mutex);
    void publishHeldBackCount() KESTRELLE_REQUIRES(m_mutex);
    void takeBackBricklet(const HeldBack& heldBack) KESTRELLE_REQUIRES(m_mutex);
    // The channel group names of the listed bricklets, from the cache below.
    const std::set<Base::String>& channelNamesLocked() const KESTRELLE_REQUIRES(m_mutex);
    void noteChannelName(const BrickletDescriptor* bricklet) KESTRELLE_REQUIRES(m_mutex);

    // Marker handling.
    void dropMalformedMarker(const DSPFInChunkMarker* marker, const Base::String& message) KESTRELLE_REQUIRES(m_mutex);
    void forgetMarker(const DSPFInChunkMarker* marker) KESTRELLE_REQUIRES(m_mutex);
    // The oldest bricklet of the identity (and of the channel, when one is given).
    BrickletDescriptor* findOldestBricklet(const DataIdInfo& id, const Base::String* channelName) const
        KESTRELLE_REQUIRES(m_mutex);
    void storeGalleryEntry(const GalleryAction& action) KESTRELLE_REQUIRES(m_mutex);
    void eraseGalleryEntry(const Base::String& key) KESTRELLE_REQUIRES(m_mutex);

    mutable Base::Mutex m_mutex;
    // The holds of m_mutex by the thread that owns it; read and written only by that thread.
    mutable int m_holdDepth KESTRELLE_GUARDED_BY(m_mutex) = 0;
    Base::String m_filePath KESTRELLE_GUARDED_BY(m_mutex);
    Base::String m_fileName KESTRELLE_GUARDED_BY(m_mutex);
    std::set<Base::String> m_brickletFilter KESTRELLE_GUARDED_BY(m_mutex);
    // Every status set since the set was cleared, the last one the current status.
    std::vector<StatusEntry> m_statusEntries KESTRELLE_GUARDED_BY(m_mutex);
    enReadStatus m_readStatus KESTRELLE_GUARDED_BY(m_mutex) = rs_New;
    std::vector<std::unique_ptr<BaseChunk>> m_chunks KESTRELLE_GUARDED_BY(m_mutex);
    ChunkMeta* m_curMeta KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    ChunkExperiment* m_curExperiment KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    ExperimentStructureImpl* m_curExpStructure KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    std::vector<std::unique_ptr<ExperimentStructureImpl>> m_expStructures KESTRELLE_GUARDED_BY(m_mutex);
    std::unique_ptr<ExpElParameterSnapshot> m_curParameterSnapshot KESTRELLE_GUARDED_BY(m_mutex);
    std::vector<std::unique_ptr<ExpElParameterSnapshot>> m_parameterSnapshots KESTRELLE_GUARDED_BY(m_mutex);
    std::unique_ptr<DSPFInChunkCCS> m_curCCS KESTRELLE_GUARDED_BY(m_mutex);
    std::vector<BrickletDescriptor*> m_bricklets KESTRELLE_GUARDED_BY(m_mutex);
    // Descriptors taken out of the list whose removal a throwing listener interrupted: freed with
    // the set, so that nothing the announcement named is freed behind its back.
    std::vector<std::unique_ptr<BrickletDescriptor>> m_removedBricklets KESTRELLE_GUARDED_BY(m_mutex);
    // Notifications under way and the descriptors freed meanwhile (a leaf lock; see freeBricklet).
    mutable Base::StdMutex m_freeMutex;
    mutable int m_notifications KESTRELLE_GUARDED_BY(m_freeMutex) = 0;
    mutable std::vector<std::unique_ptr<BrickletDescriptor>>
        m_freedDuringNotifications KESTRELLE_GUARDED_BY(m_freeMutex);
    mutable std::vector<std::shared_ptr<void>> m_keptDuringNotifications KESTRELLE_GUARDED_BY(m_freeMutex);
    // Parallel to m_bricklets: ascending numbers given as descriptors join, never reused, so that an
    // enumeration finds its place again after the list changed.
    std::vector<uint64_t> m_brickletSerials KESTRELLE_GUARDED_BY(m_mutex);
    // The channel group names of m_bricklets: a filter choice matches every set against them, and
    // building them walked the whole list each time. Names join as bricklets join; a removal marks
    // them stale, and the next reader builds them anew.
    mutable std::set<Base::String> m_channelNames KESTRELLE_GUARDED_BY(m_mutex);
    mutable bool m_channelNamesStale KESTRELLE_GUARDED_BY(m_mutex) = false;
    // The channel names of the current CCS chunk's channels, each with the channel group that it
    // gives in the file of the bricklet bound last on that channel: the bricklets of a chain repeat a
    // few of each, and share these texts instead of finding them one by one. The group is held with
    // the file spec it was found for, so that an equal share means an equal text.
    struct BoundChannel {
        const ChunkCCS::ChannelDescription* channel = nullptr;
        SharedText name;
        SharedFileSpec groupFileSpec;
        SharedText group;
    };
    std::vector<BoundChannel> m_boundChannels KESTRELLE_GUARDED_BY(m_mutex);
    // The answers of findViewTypeRow, each held with the snapshot it was found for.
    struct BoundViewTypeRow {
        std::shared_ptr<const ViewSnapshot> views;
        int dimensions = 0;
        int type = 0;
    };
    mutable std::vector<BoundViewTypeRow> m_boundViewTypeRows KESTRELLE_GUARDED_BY(m_mutex);
    // See getRepetitionAnswers.
    mutable RepetitionAnswers m_repetitionAnswers KESTRELLE_GUARDED_BY(m_mutex);
    // The shared group texts already in m_channelNames, by address: while the names are not stale
    // no bricklet has left the list or changed its group since they were noted, so each is still held
    // by the bricklet that brought it.
    mutable std::vector<const Base::String*> m_notedChannelGroups KESTRELLE_GUARDED_BY(m_mutex);
    BoundChannel& findBoundChannel(const ChunkCCS::ChannelDescription* channel) KESTRELLE_REQUIRES(m_mutex);
    // Parallel to m_bricklets as well: what the filter matches read of each descriptor.
    BrickletMatchKeys m_matchKeys KESTRELLE_GUARDED_BY(m_mutex);
    ViewSnapshot m_viewSnapshot KESTRELLE_GUARDED_BY(m_mutex);
    // The views of one channel as the descriptors bound since the last View chunk share them.
    std::unordered_map<int64_t, std::shared_ptr<const ViewSnapshot>> m_channelViews KESTRELLE_GUARDED_BY(m_mutex);
    // The axis parameters by channel id as the descriptors bound since the last CCS chunk or axis
    // meta information share them.
    std::unordered_map<int64_t, std::shared_ptr<const ExpParameters>>
        m_axisParametersByChannel KESTRELLE_GUARDED_BY(m_mutex);
    std::vector<GalleryAction> m_galleryActions KESTRELLE_GUARDED_BY(m_mutex);
    std::map<Base::String, GalleryAction> m_galleryEntries KESTRELLE_GUARDED_BY(m_mutex);
    // The keys of m_galleryEntries by the data identity that their entry names.
    std::map<Identity, std::set<Base::String>> m_galleryKeys KESTRELLE_GUARDED_BY(m_mutex);
    DSPFInChunkMarker* m_markerSTS KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    DSPFInChunkMarker* m_markerProfileLocations KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    DSPFInChunkMarker* m_markerCreationComment KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    std::vector<PendingImageComment> m_pendingImageComments KESTRELLE_GUARDED_BY(m_mutex);
    DSPFInChunkMarker* m_markerDataSetName KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    DSPFInChunkMarker* m_markerSampleName KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    DSPFInChunkMarker* m_markerPallidorNode KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    DSPFInChunkMarker* m_markerMultiPointSupplementaryData KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    DSPFInChunkMarker* m_markerEspBrickletsPerPoint KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    int32_t m_multipointBrickletCount KESTRELLE_GUARDED_BY(m_mutex) = 0;
    DSPFInChunkMarker* m_markerParameterArrayBegin KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    std::map<Base::String, DSPFInChunkMarker*> m_instrumentInformation KESTRELLE_GUARDED_BY(m_mutex);
    DSPFInChunkMarker* m_markerESpRegionIndex KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    std::unique_ptr<AxisParameterSnapshot> m_axisParameterSnapshot KESTRELLE_GUARDED_BY(m_mutex);
    std::atomic<uint64_t> m_guid{0};
    // Hashed rather than ordered: their order is not visible, and a large set binds as fast as a small one.
    //
    // Set and used by the chain reader of the set only, on its thread: not guarded by m_mutex.
    std::unique_ptr<IReaderCtx> m_readerCtx;
    // Look-ups by data identity, file spec, channel and repetition key, so that binding a bricklet
    // costs the same in a large set as in a small one.
    const std::unique_ptr<BrickletIndex> m_index KESTRELLE_PT_GUARDED_BY(m_mutex);
    uint64_t m_nextSerial KESTRELLE_GUARDED_BY(m_mutex) = 1;
    bool m_holdBackAnnouncements KESTRELLE_GUARDED_BY(m_mutex) = false;
    // The last bricklets of m_bricklets, in list order; those before m_heldBackNext are announced.
    std::vector<HeldBack> m_heldBack KESTRELLE_GUARDED_BY(m_mutex);
    size_t m_heldBackNext KESTRELLE_GUARDED_BY(m_mutex) = 0;
    // Those not yet announced, written under the lock.
    std::atomic<size_t> m_heldBackCount{0};
    // While a held-back bricklet is bound: where setLink notes the links it replaces.
    std::vector<LinkChange>* m_replacedLinks KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    // Cleared by the registry that let go of it: its bricklets were announced then, and the set's
    // end announces them again only if new ones joined since.
    bool m_retired KESTRELLE_GUARDED_BY(m_mutex) = false;
};

}  // namespace Store

#endif
