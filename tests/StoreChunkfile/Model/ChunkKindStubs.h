/*
 * Supplies concrete classes for the abstract chunk kinds so that tests can construct, copy and
 * compare them without a result file. Each constructor hands the creation cause to its base class,
 * which sets the kind; the chain stub takes no cause. Strings come from one shared constant, while
 * numbers, containers and pointers are mostly zero, empty or null. The bricklet stub is the
 * exception with state: it keeps a channel name and an interims flag and hands out a small array
 * whose count, item size and total size must agree.
 */
#ifndef TESTS_STORECHUNKFILE_CHUNKKINDSTUBS_H
#define TESTS_STORECHUNKFILE_CHUNKKINDSTUBS_H

// One implementation of every chunk kind, as another library derives them: each answers its
// operations with fixed values, so that the classes can be made and told apart.

#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Chunkfile/Model/ChunkBrickletReference.h"
#include "Store/Chunkfile/Model/ChunkCCS.h"
#include "Store/Chunkfile/Model/ChunkChain.h"
#include "Store/Chunkfile/Model/ChunkEEParamMod.h"
#include "Store/Chunkfile/Model/ChunkEEParams.h"
#include "Store/Chunkfile/Model/ChunkEOED.h"
#include "Store/Chunkfile/Model/ChunkExpStruct.h"
#include "Store/Chunkfile/Model/ChunkExpStructMod.h"
#include "Store/Chunkfile/Model/ChunkExperiment.h"
#include "Store/Chunkfile/Model/ChunkFileSeq.h"
#include "Store/Chunkfile/Model/ChunkIncident.h"
#include "Store/Chunkfile/Model/ChunkMarker.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Chunkfile/Model/ChunkProcessor.h"
#include "Store/Chunkfile/Model/ChunkView.h"

namespace Stubs {

using Store::ChunkCreationCause;

// Several operations return a reference, so the string has to outlive the call; a static does, a
// local would dangle. As the function is inline, all source files that include this header share
// the same object.
inline const Base::String& text()
{
    static const Base::String value(L"text");
    return value;
}

// As in the other stubs, the constructor is explicit, so a bare cause never turns into a chunk by
// itself. A struct derives publicly by default, which lets tests use these classes through
// BaseChunk.
struct Meta : Store::ChunkMeta {
    explicit Meta(ChunkCreationCause::Kind cause) : ChunkMeta(cause) { }
    const Base::String& getFileCreatorName() const override { return text(); }
    const Base::String& getFileCreatorVersion() const override { return text(); }
    const Base::String& getFileUserName() const override { return text(); }
    const Base::String& getFileAccountName() const override { return text(); }
    // The meta chunk's own value, apart from the time stamp in the chunk header, which is read
    // through getHeaderInformation().
    int64_t getTimeStamp() const override { return 1; }
    int getKeyLength() const override { return 0; }
};

// All seven texts are references to the same string, so a mix-up between two of these operations
// would not show in their values.
struct Experiment : Store::ChunkExperiment {
    explicit Experiment(ChunkCreationCause::Kind cause) : ChunkExperiment(cause) { }
    const Base::String& getExperimentName() const override { return text(); }
    const Base::String& getExperimentVersion() const override { return text(); }
    const Base::String& getDescription() const override { return text(); }
    const Base::String& getExperimentPath() const override { return text(); }
    const Base::String& getProjectName() const override { return text(); }
    const Base::String& getProjectVersion() const override { return text(); }
    const Base::String& getProjectPath() const override { return text(); }
};

struct ExpStruct : Store::ChunkExpStruct {
    explicit ExpStruct(ChunkCreationCause::Kind cause) : ChunkExpStruct(cause) { }
    const Base::String& getName() const override { return text(); }
    const Base::String& getVersion() const override { return text(); }
    const Base::String& getDescription() const override { return text(); }
    // An empty list of pointers: the stub owns no structures.
    std::vector<const Store::ExperimentStructure*> getExperimentStructures() const override { return {}; }
};

// Needs no overrides, since the base class leaves no operation pure; otherwise making one with new
// would not compile.
struct ExpStructMod : Store::ChunkExpStructMod {
    explicit ExpStructMod(ChunkCreationCause::Kind cause) : ChunkExpStructMod(cause) { }
};

// Ignores the names passed in: whatever parameter is asked for, the value is null and the unit is
// the shared text. Callers must therefore check the value even where a unit is given.
struct EEParams : Store::ChunkEEParams {
    explicit EEParams(ChunkCreationCause::Kind cause) : ChunkEEParams(cause) { }
    ParameterDirectory getParameterDirectory() const override { return {}; }
    const Base::Value* getParameterValue(const Base::String&, const Base::String&) const override { return nullptr; }
    Base::String getParameterUnit(const Base::String&, const Base::String&) const override { return text(); }
};

// Here the strings are returned by value, so callers get a string of their own and not a reference
// to the shared one.
struct EEParamMod : Store::ChunkEEParamMod {
    explicit EEParamMod(ChunkCreationCause::Kind cause) : ChunkEEParamMod(cause) { }
    Base::String getInstanceName() const override { return text(); }
    Base::String getParameterName() const override { return text(); }
    Base::String getParameterUnit() const override { return text(); }
    // Null together with value type 0, so there is no value to be read by that type.
    const Base::Value* getParameterValue() const override { return nullptr; }
    int getParameterValueType() const override { return 0; }
    std::map<int64_t, int64_t> getAxisPositions() const override { return {}; }
};

// Describes nothing. Operations with an output parameter return false and leave the caller's
// vector or description as it was, and lookups by id give null for every id, including the root
// axis id 0.
struct CCS : Store::ChunkCCS {
    explicit CCS(ChunkCreationCause::Kind cause) : ChunkCCS(cause) { }
    int64_t getRootAxisID() const override { return 0; }
    bool getAxisDescriptions(std::vector<AxisDescription>&) const override { return false; }
    const AxisDescription* getAxisDescription(int64_t) const override { return nullptr; }
    bool getChannelDescriptions(std::vector<ChannelDescription>&) const override { return false; }
    const ChannelDescription* getChannelDescription(int64_t) const override { return nullptr; }
    bool getChannelDataDescriptions(std::vector<ChannelDataDescription>&) const override { return false; }
    const ChannelDataDescription* getChannelDataDescription(int64_t) const override { return nullptr; }
    bool getScanDescriptions(std::vector<ScanDescription>&) const override { return false; }
    bool getScanDescription(const int64_t&, ScanDescription&) const override { return false; }
};

// Each call returns new strings and containers, so a caller may change a result without touching
// the stub.
struct View : Store::ChunkView {
    explicit View(ChunkCreationCause::Kind cause) : ChunkView(cause) { }
    Base::String getViewName() const override { return text(); }
    Base::String getViewTypeName() const override { return text(); }
    int64_t getViewType() const override { return 0; }
    Base::String getCaption() const override { return text(); }
    int64_t getChannelID() const override { return 0; }
    std::map<Base::String, Base::String> getViewParameters() const override { return {}; }
    std::vector<Base::String> getProcessors() const override { return {}; }
};

// Parameters are an empty map, which is a valid answer and not a failure.
struct Processor : Store::ChunkProcessor {
    explicit Processor(ChunkCreationCause::Kind cause) : ChunkProcessor(cause) { }
    Base::String getProcessorName() const override { return text(); }
    Base::String getProcessorTypeName() const override { return text(); }
    Base::String getCaption() const override { return text(); }
    std::map<Base::String, Base::String> getProcessorParameters() const override { return {}; }
};

// Only the Int32 pair of the data operations is overridden, as the result store's bricklet does.
struct Bricklet : Store::ChunkBricklet {
    // The name starts empty and the flag at 0, so both setters have a visible effect when a test
    // calls them.
    explicit Bricklet(ChunkCreationCause::Kind cause) : ChunkBricklet(cause) { }
    void setChannelName(Base::String name) override { m_channelName = name; }
    Base::String getChannelName() const override { return m_channelName; }
    // Takes an int but is read back as a bool: 0 means no, and any other value, such as 1 or -1,
    // means yes.
    void setInterimsBricklet(int isInterims) override { m_interims = isInterims; }
    bool isInterimsBricklet() const override { return m_interims != 0; }
    int64_t getChannelDataID() const override { return 0; }
    int getBrickletSeqNumber() const override { return 0; }
    int getRunCount() const override { return 0; }
    int getCycleCount() const override { return 0; }
    int64_t getStartIndex() const override { return 0; }
    // The sizes belong together: 3 items of 4 bytes make the 12 of getDataSize(), which is also
    // the size of m_data. Change them with the array, its type code and the count set in
    // getData().
    int getMaxNumberOfData() const override { return 3; }
    int getNumberOfData() const override { return 3; }
    Store::ChunkBrickletDataTypeCode::Kind getDataTypeCode() const override
    {
        return Store::ChunkBrickletDataTypeCode::SI32;
    }
    int getSizeOfDataItem() const override { return 4; }
    int getNumberOfDomains() const override { return 0; }
    std::map<int, int> getDomains() const override { return {}; }
    int getDataSize() const override { return 12; }

    using ChunkBricklet::getData;
    using ChunkBricklet::isPossible;
    // The argument selects the overload by its type and its value is ignored. Overriding one
    // overload hides the base class's others in this struct, so the two using declarations bring
    // them back for calls made on a Bricklet itself.
    bool isPossible(const int32_t&) const override { return true; }
    // Hands out the member array without copying it. The pointer belongs to the bricklet and is
    // valid as long as that object lives.
    const int32_t* getData(const int32_t&, int& count) const override
    {
        count = 3;
        return m_data;
    }

    Base::String m_channelName;
    int m_interims = 0;
    // Three different values, so a test can tell by data[2] == 3 that it got the whole array and
    // not just its start.
    int32_t m_data[3] = {1, 2, 3};
};

// Refers to no bricklet: getBricklet() gives null, so a caller has to check before following it.
struct BrickletReference : Store::ChunkBrickletReference {
    explicit BrickletReference(ChunkCreationCause::Kind cause) : ChunkBrickletReference(cause) { }
    Store::ChunkBricklet* getBricklet() const override { return nullptr; }
    Base::String getBaseName() const override { return text(); }
    Base::String getDirectory() const override { return text(); }
    uint64_t getMaxFileLength() const override { return 0; }
    std::map<Base::String, Base::String> getFileTypePostfixes() const override { return {}; }
};

// Reports the unknown cause, which keeps it apart from DataSaveChunkIncident with its enabled and
// disabled causes.
struct Incident : Store::ChunkIncident {
    explicit Incident(ChunkCreationCause::Kind cause) : ChunkIncident(cause) { }
    Store::ChunkIncidentCause::Kind getIncidentCause() const override
    {
        return Store::ChunkIncidentCause::inct_Unknown;
    }
};

// Has no data members of its own, so the copy tests for BaseChunk use it: whatever is carried over
// comes from the base class.
struct Marker : Store::ChunkMarker {
    explicit Marker(ChunkCreationCause::Kind cause) : ChunkMarker(cause) { }
    Base::String getMarkerData() const override { return text(); }
};

// The only stub made without a cause, because the base class settles it. The number 2 follows the
// 1 of FileSeq, as in a first file that names the second.
struct Chain : Store::ChunkChain {
    Chain() = default;
    int getSequenceNumber() const override { return 2; }
    const Base::String& getFileName() const override { return text(); }
};

struct FileSeq : Store::ChunkFileSeq {
    explicit FileSeq(ChunkCreationCause::Kind cause) : ChunkFileSeq(cause) { }
    int getSequenceNumber() const override { return 1; }
};

// Adds just a constructor with a free choice of cause, whereas DefaultChunkEOED takes none.
struct EOED : Store::ChunkEOED {
    explicit EOED(ChunkCreationCause::Kind cause) : ChunkEOED(cause) { }
};

}  // namespace Stubs

#endif
