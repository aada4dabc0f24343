#ifndef STORE_KESTRELLE_BRICKLETDESCRIPTOR_H
#define STORE_KESTRELLE_BRICKLETDESCRIPTOR_H

#include "Base/Core/String.h"
#include "Base/Threads/ThreadSafety.h"
#include "Store/Chunkfile/Model/ChunkCCS.h"
#include "Store/Kestrelle/Descriptor/BrickletIndex.h"
#include "Store/Kestrelle/Descriptor/SharedText.h"
#include "Store/Kestrelle/Markers/MarkerRecords.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Store {

class BrickletReaderListener;
class ChunkExperiment;
class ChunkMeta;
class DSPFInChunkBricklet;
class DSPFInChunkCCS;
class DSPFInChunkMarker;
class ExpParameters;
class ExpResult;
class ExperimentStructureImpl;
class FilterDescriptor;
class FilterItemsParameter;
class FilterItemsString;
class ViewSnapshot;

// One bricklet of a result set: all that tables, previews, filters and exports see of it. The result
// set creates it and wires it to the chunks and snapshots that were current when the bricklet was
// read; the descriptor reads nothing from files itself and hands out the bricklet's data through a
// reference-counted load and release on top of the bricklet data reader.
//
// loadData, freeData and cancelLoadData may be called from any thread; no listener is called while a
// lock of the descriptor is held. The other operations read what the result set wired in under its own
// lock.
class BrickletDescriptor {
public:
    enum enBrickletType : int32_t {
        Unset = -1,
        SPMSpectroscopy = 0,
        AtomManipulation = 1,
        ForceCurve = 2,
        PhaseAmplitudeCurve = 3,
        SignalOverTime = 4,
        InterferometerCurve = 5,
        Curve1D = 6,
        SPM2D = 7,
        ESp2D = 8,
        PathSpectroscopy = 9,
        ESpRegion = 10,
        VolumeCITS = 11,
        RawPathSpectroscopy = 12,
        ESpSEMSAM = 13,
        ESpSnapshotSequence = 14,
        ESpImageMap = 15,
    };

    // Bits: 1 forward and 2 backward along the fast axis, 4 up and 8 down along the slow one.
    enum enScanMode : int32_t { ScanModeNotComputed = -1, ScanModeUnknown = 0 };

    BrickletDescriptor();
    // Wires the descriptor and builds its axis parameters; throws when the CCS or bricklet chunk is
    // missing ("Internal error in bricklet data - line 864 in BrickletDsc").
    BrickletDescriptor(ExpResult* expResult, ChunkMeta* chunkMeta, ChunkExperiment* chunkExperiment,
                       ExperimentStructureImpl* expStructure, ExpParameters* expElParameters, DSPFInChunkCCS* chunkCCS,
                       DSPFInChunkBricklet* chunkBricklet);
    // Releases one outstanding load, then its own axis parameters, view snapshot and thumbnail.
    virtual ~BrickletDescriptor();

    // Two descriptors must never own one view snapshot, axis tree or thumbnail.
    BrickletDescriptor(const BrickletDescriptor&) = delete;
    BrickletDescriptor& operator=(const BrickletDescriptor&) = delete;

    // "SPM Spectroscopy" ... "ESp Image Map"; "Unset" for any other value.
    static Base::String brickletTypeToString(enBrickletType type);
    // "Unknown", "Fwd", ... "Fwd-Bwd/Up-Down"; "Unset" for 9, 10, 11, -1 and any other value.
    static Base::String scanModeToString(enScanMode mode);

    // Wiring, by the result set.
    void setExpResult(ExpResult* expResult) { _expResult = expResult; }
    void setChunkMeta(ChunkMeta* chunk)
    {
        _chunkMeta = chunk;
        _hasChunkMeta = chunk != nullptr;
        matchKeyChanged();
    }
    void setChunkExperiment(ChunkExperiment* chunk)
    {
        _chunkExperiment = chunk;
        matchKeyChanged();
    }
    void setExpStructureSnapshot(ExperimentStructureImpl* structure) { _expStructureSnapshot = structure; }
    void setExpElParameters(ExpParameters* parameters) { _expElParameters = parameters; }
    void setChunkCCS(DSPFInChunkCCS* chunk) { _chunkCCS = chunk; }
    // The chunk is complete when it is wired: its channel group and time stamp are taken for filter
    // matches then.
    void setChunkBricklet(DSPFInChunkBricklet* chunk);
    // The same for a chunk whose channel group `channelGroup` holds already (as the result set
    // found it for the chunk's channel name and file spec), shared rather than found again.
    void setChunkBricklet(DSPFInChunkBricklet* chunk, const SharedText& channelGroup);
    // Takes ownership, deleting the snapshot held before.
    void setViewSnapshot(ViewSnapshot* snapshot);
    // A snapshot that descriptors of the same channel share; none of them changes it.
    void setViewSnapshot(std::shared_ptr<const ViewSnapshot> snapshot) { _viewSnapshot = std::move(snapshot); }
    void setChunkMarkerSTS(DSPFInChunkMarker* marker) { _markerSTS = marker; }
    void setChunkMarkerProfileLocations(DSPFInChunkMarker* marker) { _markerProfileLocations = marker; }
    void setChunkMarkerCreationComment(DSPFInChunkMarker* marker)
    {
        _markerCreationComment = marker;
        matchKeyChanged();
    }
    void setChunkMarkerDataSetName(DSPFInChunkMarker* marker)
    {
        _markerDataSetName = marker;
        matchKeyChanged();
    }
    void setChunkMarkerSampleName(DSPFInChunkMarker* marker)
    {
        _markerSampleName = marker;
        matchKeyChanged();
    }
    void setChunkMarkerPallidorNode(DSPFInChunkMarker* marker) { _markerPallidorNode = marker; }
    void setChunkMarkerESpRegionIndex(DSPFInChunkMarker* marker) { _markerESpRegionIndex = marker; }
    void setChunkMarkerMultiPointSupplementaryData(DSPFInChunkMarker* marker, DSPFInChunkMarker* brickletsPerPoint,
                                                   int32_t multiPointBrickletCount);
    void addChunkMarkerImageComment(DSPFInChunkMarker* marker)
    {
        _markerImageComments.push_back(marker);
        matchKeyChanged();
    }
    void addChunkMarkerInstrumentInformation(DSPFInChunkMarker* marker)
    {
        _markerInstrumentInformation.push_back(marker);
    }
    void setBrickletType(enBrickletType type)
    {
        _brickletType = type;
        matchKeyChanged();
    }
    // Whether the bricklet chunk lies in a result file of the chain (not in a data file), as the
    // result set knows from where the chain reader met it.
    void setEmbedded(bool embedded) { _embedded = embedded; }
    void setGUID(uint64_t guid) { _guid = guid; }
    uint64_t getGUID() const { return _guid; }
    void markAsDirty(bool dirty) { _dirty = dirty; }
    bool isDirty() const { return _dirty; }

    // Plain getters.
    enBrickletType getBrickletType() const { return _brickletType; }
    const ExpResult* getExpResult() const { return _expResult; }
    ExpResult* getModifiableExpResult() const { return _expResult; }
    const ChunkMeta* getChunkMeta() const { return _chunkMeta; }
    const ChunkExperiment* getChunkExperiment() const { return _chunkExperiment; }
    const ExperimentStructureImpl* getExpStructureSnapshot() const { return _expStructureSnapshot; }
    const ExpParameters* getExpElParameters() const { return _expElParameters; }
    const ExpParameters* getAxisParameters() const { return _axisParameters.get(); }
    const DSPFInChunkCCS* getChunkCCS() const { return _chunkCCS; }
    DSPFInChunkBricklet* getChunkBricklet() const { return _chunkBricklet; }
    const ViewSnapshot* getViewSnapshot() const { return _viewSnapshot.get(); }
    const BrickletDescriptor* getPredecessor() const { return _predecessor; }
    const BrickletDescriptor* getSuccessor() const { return _successor; }
    bool isEmbedded() const { return _embedded; }
    const DSPFInChunkMarker* getChunkMarkerSTS() const { return _markerSTS; }
    const DSPFInChunkMarker* getChunkMarkerProfileLocations() const { return _markerProfileLocations; }
    const DSPFInChunkMarker* getChunkMarkerCreationComment() const { return _markerCreationComment; }
    const DSPFInChunkMarker* getChunkMarkerDataSetName() const { return _markerDataSetName; }
    const DSPFInChunkMarker* getChunkMarkerSampleName() const { return _markerSampleName; }
    const DSPFInChunkMarker* getChunkMarkerPallidorNode() const { return _markerPallidorNode; }
    const DSPFInChunkMarker* getChunkMarkerMultiPointSupplementaryData() const
    {
        return _markerMultiPointSupplementaryData;
    }
    const DSPFInChunkMarker* getChunkMarkerESpRegionIndex() const { return _markerESpRegionIndex; }
    std::vector<DSPFInChunkMarker*> getChunkMarkerImageComments() const { return _markerImageComments.toVector(); }
    std::vector<DSPFInChunkMarker*> getChunkMarkerInstrumentInformation() const
    {
        return _markerInstrumentInformation.toVector();
    }

    // From the bricklet chunk, which the descriptor must have.
    Base::String getChannelName() const;
    Base::String getChannelGroupName() const;
    int32_t getRunCycle() const;
    int32_t getScanCycle() const;
    Base::String getFileSpec() const;
    Base::String getFileName() const;
    int64_t getReadPosition() const;
    int32_t getDataItemCount() const;
    int32_t getMaxDataItemCount() const;
    int getMinimumValue() const;
    int getMaximumValue() const;
    // False while the chunk has no value range (smallest -2147483648 with largest 2147483647).
    bool getMinimumValue(int& minimum) const;
    bool getMaximumValue(int& maximum) const;
    bool getValueRange(int& minimum, int& maximum) const;
    bool hasBrickletData() const;

    // From the CCS chunk; null when the record is missing.
    const ChunkCCS::ChannelDataDescription* getChannelDataDescription() const;
    const ChunkCCS::ChannelDataDescription* getChannelDataDescription(int64_t id) const;
    const ChunkCCS::ChannelDescription* getChannelDescription() const;
    const ChunkCCS::ChannelDescription* getChannelDescription(int64_t id) const;
    const ChunkCCS::AxisDescription* getAxisDescription(int64_t id) const;
    // The axis chain, innermost (fastest) axis first; it ends at an id that names no axis or at an
    // axis met before.
    std::vector<ChunkCCS::AxisDescription> getAxisDescriptions() const;
    // -1 without a channel description.
    int64_t getChannelId() const;
    // -1 without a channel-data description.
    int32_t getDimensionCount() const;
    // (plain axis name, point count) for the axis chain, innermost first.
    std::vector<std::pair<Base::String, int32_t>> getAxisDimensions() const;
    // Computed once; a result of -1 is computed again at the next call.
    enScanMode getScanMode() const;

    // Views; false or empty without a view snapshot.
    std::vector<uint64_t> getViewTypes() const;
    bool hasViewType(uint64_t code) const;
    bool hasViewType(const char* letters) const;
    bool hasViewName(const Base::String& viewTypeName) const;

    // Marker data, parsed at every call.
    bool getSpsPosition(SpsPosition* position) const;
    bool getProfileLocations(ProfileLocations* locations) const;
    bool getCreationComment(Base::String* comment) const;
    Base::String getCreationComment() const;
    bool getDataSetName(Base::String* name) const;
    Base::String getDataSetName() const;
    bool getSampleName(Base::String* name) const;
    Base::String getSampleName() const;
    bool getPallidorNode(Base::String* node) const;
    Base::String getPallidorNode() const;
    // The texts of the image comments of that item index, all with -1.
    std::vector<Base::String> getImageComments(int itemIndex) const;
    std::vector<InstrumentInformation> getInstrumentInformation() const;
    bool getMultiPointSupplementaryData(MultiPointSupplementaryData* data) const;
    // From the region-index marker, or for an "ESp Region" bricklet from its parameters; -1 when unknown.
    int getESpRegionIndex() const;

    // Gallery: additions and rating changes replace the entry of their key, a removal erases it, an
    // erased gallery erases all. Under the lock of the result set, when the descriptor has one: its
    // filter matches read the rating on other threads.
    void handleGalleryAction(GalleryAction action);
    // The largest rating of the entries of that item index (all with -1); -1 without entries. Read
    // under the lock of the result set, when the descriptor has one: its loader may apply gallery
    // markers meanwhile.
    int getRating(int itemIndex) const;
    bool isMarkedAsFavourite(int itemIndex) const;

    // The result set's references of this bricklet; empty without a result set.
    std::vector<const BrickletDescriptor*> getReferencedBricklets() const;
    std::vector<const BrickletDescriptor*> getDependantBricklets() const;

    // Keeps a copy of the bytes, replacing an earlier one. A null or empty image removes it.
    void setThumbnail(const unsigned char* data, uint32_t size);
    bool hasThumbnailData() const;
    // A share of the stored bytes, null when there are none. The bytes never change and stay with the
    // caller while it holds the share, whatever thread replaces the thumbnail meanwhile.
    std::shared_ptr<const std::vector<uint8_t>> getThumbnail() const;

    // "<channel group> <run>-<cycle>", or "<channel group> <id code>-<sequence number>" when run or
    // cycle count is 0.
    Base::String getDisplayString() const;
    // What follows the channel group in that text, from the numbers it is made of (as the bricklet
    // chunk has them): " <run>-<cycle>", or " <id code>-<sequence number>".
    static void appendDisplayNumbers(Base::String& text, int32_t run, int32_t cycle, int64_t channelDataID,
                                     int32_t sequenceNumber);

    bool matches(const FilterDescriptor& filter) const;

    // Counts one more user of the bricklet's data and returns the data (with their count), or null and
    // 0 while an asynchronous load is pending. With `wait` the data are read at once in this thread;
    // without, the first user's request is queued for the reader's thread and its listener registered.
    // Every loadData needs its freeData.
    const int32_t* loadData(int& count, bool wait, BrickletReaderListener* listener);
    // One user less; the last one releases the data.
    void freeData(BrickletReaderListener* listener);
    // Takes a still queued request back; the count stays (freeData is still needed).
    void cancelLoadData(BrickletReaderListener* listener);

protected:
    friend class ExpResult;

    void setAxisParameters();
    // Axis parameters made for another descriptor of the same CCS and channel data, shared: none
    // of their holders changes them.
    void shareAxisParameters(std::shared_ptr<const ExpParameters> parameters)
    {
        _axisParameters = std::move(parameters);
    }
    const std::shared_ptr<const ExpParameters>& getSharedAxisParameters() const { return _axisParameters; }
    void setPredecessor(const BrickletDescriptor* predecessor) { _predecessor = predecessor; }
    void setSuccessor(const BrickletDescriptor* successor) { _successor = successor; }

private:
    friend class BrickletMatchKeys;

    // After a change of what the match keys of the result set mirror: the set makes the key again
    // while the descriptor is listed (only then has it an index entry). The set's own changes hold
    // its lock already; a change from elsewhere takes it.
    void matchKeyChanged()
    {
        if (_expResult != nullptr && _indexEntry.generation != 0) {
            refreshMatchKey();
        }
    }
    void refreshMatchKey();
    void applyGalleryAction(const GalleryAction& action);
    void completeDataIdInfo(DataIdInfo& id) const;
    int getItemRating(int itemIndex) const;
    // The tests of the lists that read more than the descriptor's first fields, apart from the
    // short path of a match.
    bool matchesComments(const FilterItemsString& items) const;
    bool matchesParameters(const FilterItemsParameter& items) const;
    const ChunkCCS::AxisDescription* getInnermostAxis() const;
    Base::String getTracePrefix(const wchar_t* operation) const;

    // What a filter match of channel group, saved time and rating reads, side by side in the first
    // 32 bytes of the descriptor: a match over many bricklets then reaches one cache line of most of
    // them (and none of their chunks). getRating(-1), kept up to date by the gallery actions.
    // Markers that most descriptors have none of: one pointer wide until the first.
    class MarkerList {
    public:
        bool empty() const { return !_markers; }
        void push_back(DSPFInChunkMarker* marker)
        {
            if (!_markers) {
                _markers = std::make_unique<std::vector<DSPFInChunkMarker*>>();
            }
            _markers->push_back(marker);
        }
        std::vector<DSPFInChunkMarker*> toVector() const
        {
            return _markers ? *_markers : std::vector<DSPFInChunkMarker*>();
        }
        DSPFInChunkMarker* const* begin() const { return _markers ? _markers->data() : nullptr; }
        DSPFInChunkMarker* const* end() const { return _markers ? _markers->data() + _markers->size() : nullptr; }

    private:
        std::unique_ptr<std::vector<DSPFInChunkMarker*>> _markers;
    };

    int32_t _rating = -1;
    // _chunkMeta != nullptr.
    bool _hasChunkMeta = false;
    bool _embedded = false;
    bool _dirty = true;
    int64_t _savedTime = 0;
    // Held exactly while a bricklet chunk is wired.
    SharedText _channelGroup;
    // Next, what a comment condition reads.
    DSPFInChunkMarker* _markerCreationComment = nullptr;
    MarkerList _markerImageComments;
    ChunkMeta* _chunkMeta = nullptr;
    DSPFInChunkBricklet* _chunkBricklet = nullptr;
    ChunkExperiment* _chunkExperiment = nullptr;
    ExpResult* _expResult = nullptr;
    ExperimentStructureImpl* _expStructureSnapshot = nullptr;
    ExpParameters* _expElParameters = nullptr;
    std::shared_ptr<const ExpParameters> _axisParameters;
    DSPFInChunkCCS* _chunkCCS = nullptr;
    std::shared_ptr<const ViewSnapshot> _viewSnapshot;
    DSPFInChunkMarker* _markerSTS = nullptr;
    DSPFInChunkMarker* _markerProfileLocations = nullptr;
    DSPFInChunkMarker* _markerDataSetName = nullptr;
    DSPFInChunkMarker* _markerSampleName = nullptr;
    DSPFInChunkMarker* _markerPallidorNode = nullptr;
    DSPFInChunkMarker* _markerMultiPointSupplementaryData = nullptr;
    DSPFInChunkMarker* _markerESpBrickletsPerPoint = nullptr;
    MarkerList _markerInstrumentInformation;
    DSPFInChunkMarker* _markerESpRegionIndex = nullptr;
    // Made with the first entry: most bricklets have none.
    std::unique_ptr<std::map<Base::String, GalleryAction>> _galleryEntries;
    uint64_t _guid = 0;
    // The small fields side by side, so that the descriptor (one per bricklet) has no padding.
    enBrickletType _brickletType = Unset;
    mutable std::atomic<int32_t> _scanMode{ScanModeNotComputed};
    int32_t _multiPointBrickletCount = 0;
    // Guards the reference count together with the release of the chunk's data, and the thumbnail.
    // A plain standard lock, one of a small set that all descriptors share (picked by the
    // descriptor's address): a lock of its own would take a tenth of a descriptor's memory. It is
    // never taken twice by one thread and held for short steps only. Only the bricklet chunk's data
    // lock is taken inside it (by the release of the data); no listener is called while it is held.
    Base::StdMutex& getDataMutex() const;
    int32_t _dataRefCnt KESTRELLE_GUARDED_BY(getDataMutex()) = 0;
    // Replaced whole, never changed in place: a reader keeps the bytes it was given.
    std::shared_ptr<const std::vector<uint8_t>> _thumbnail KESTRELLE_GUARDED_BY(getDataMutex());
    const BrickletDescriptor* _predecessor = nullptr;
    const BrickletDescriptor* _successor = nullptr;
    // The references between the descriptors of the result set, kept by it under its lock: each
    // list sorted by address, without repeats, every pair held from both sides. Made with the first
    // reference: most descriptors have none.
    struct References {
        std::vector<const BrickletDescriptor*> referenced;
        std::vector<const BrickletDescriptor*> dependant;
    };
    std::unique_ptr<References> _references;
    // Kept by the result set's index.
    friend class BrickletIndex;
    BrickletIndex::Entry _indexEntry;
};

}  // namespace Store

#endif
