/*
 * Implements the abstract chunk interfaces with plain public fields, so a test assigns the fields
 * and passes the object to code that reads it through the getters. The constructors hand a
 * creation cause to the base class where it takes one and then overwrite the time stamp through
 * fixTimeStamp. Getters that return pointers or references lead into the chunk's own members, so
 * the chunk has to outlive their use. Related fields are not checked against each other; a test
 * that changes one sets the others to match. TypedBricklet adds the data items to the description
 * that Bricklet holds.
 */
#ifndef TESTS_SUPPORT_TESTCHUNKS_H
#define TESTS_SUPPORT_TESTCHUNKS_H

// Chunks of every kind whose content a test sets field by field, as the control system's chunks
// would hand it to the writers. Each keeps its time stamp fixed at 2012-01-01 00:00:00 UTC unless a
// test sets another, so that written chunks compare with byte images.

#include "Base/Values/Value.h"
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
#include "Store/Markup/Writing/ExperimentElementInstance.h"
#include "Store/Markup/Writing/ExperimentStructure.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace TestChunks {

using Store::ChunkCreationCause;

// Seconds since 1970-01-01 UTC: 15340 days of 86400 seconds, the days being 42 years of 365 plus
// 10 leap days.
const int64_t newYear2012 = 1325376000;

// Passes the chunk's present creation cause back in, so that only the time stamp changes. A test
// can call it again later with another time.
template <typename Chunk> void fixTimeStamp(Chunk& chunk, int64_t timeStamp = newYear2012)
{
    chunk.setHeaderInformation(timeStamp, chunk.getChunkCreationCause());
}

// The base class is default-constructed here, so this chunk names no creation cause of its own.
struct Chain : Store::ChunkChain {
    Chain(int sequenceNumber, const Base::String& fileName) : m_sequenceNumber(sequenceNumber), m_fileName(fileName)
    {
        fixTimeStamp(*this);
    }
    int getSequenceNumber() const override { return m_sequenceNumber; }
    // Returns a reference to the member, so assigning m_fileName later changes what an earlier
    // caller sees.
    const Base::String& getFileName() const override { return m_fileName; }

    int m_sequenceNumber;
    Base::String m_fileName;
};

// The number has no default: a test has to state its position in the sequence when it creates the
// chunk.
struct FileSeq : Store::ChunkFileSeq {
    explicit FileSeq(int sequenceNumber)
        : ChunkFileSeq(ChunkCreationCause::cause_Mandatory), m_sequenceNumber(sequenceNumber)
    {
        fixTimeStamp(*this);
    }
    int getSequenceNumber() const override { return m_sequenceNumber; }

    int m_sequenceNumber;
};

// Two causes meet here: the creation cause in the header is fixed to user initiated, while the
// incident cause is the one the test passes in.
struct Incident : Store::ChunkIncident {
    explicit Incident(Store::ChunkIncidentCause::Kind cause)
        : ChunkIncident(ChunkCreationCause::cause_UserInitiated), m_cause(cause)
    {
        fixTimeStamp(*this);
    }
    Store::ChunkIncidentCause::Kind getIncidentCause() const override { return m_cause; }

    Store::ChunkIncidentCause::Kind m_cause;
};

struct EOED : Store::ChunkEOED {
    EOED() : ChunkEOED(ChunkCreationCause::cause_Mandatory) { fixTimeStamp(*this); }
};

struct ExpStructMod : Store::ChunkExpStructMod {
    ExpStructMod() : ChunkExpStructMod(ChunkCreationCause::cause_Mandatory) { fixTimeStamp(*this); }
};

// Deployment parameters sit in a vector of pairs rather than a map, so their names come back in
// the order they were first set.
struct ElementInstance : Store::ExperimentElementInstance {
    ElementInstance(const Base::String& name, const Base::String& type, const Base::String& catalog)
        : m_name(name), m_type(type), m_catalog(catalog)
    {
    }
    void setDeploymentParameter(const Base::String& name, const Base::String& value) override
    {
        for (auto& parameter : m_parameters) {
            if (parameter.first == name) {
                // A known name keeps its place and only gets the new value: setting a, b and then
                // a again still lists a before b.
                parameter.second = value;
                return;
            }
        }
        m_parameters.emplace_back(name, value);
    }
    // The name is input and the value is output. If no parameter has that name, the value stays as
    // the caller left it, so an unset parameter cannot be told from one that already matched.
    void getDeploymentParameter(Base::String& name, Base::String& value) const override
    {
        for (const auto& parameter : m_parameters) {
            if (parameter.first == name) {
                value = parameter.second;
            }
        }
    }
    Base::String getName() const override { return m_name; }
    Base::String getElementType() const override { return m_type; }
    Base::String getCatalogName() const override { return m_catalog; }
    std::vector<Base::String> getDeploymentParameterNames() const override
    {
        std::vector<Base::String> names;
        for (const auto& parameter : m_parameters) {
            names.push_back(parameter.first);
        }
        return names;
    }

    Base::String m_name;
    Base::String m_type;
    Base::String m_catalog;
    std::vector<std::pair<Base::String, Base::String>> m_parameters;
};

// A structure as the writer sees it: element instances and connections in their text form.
struct Structure : Store::ExperimentStructure {
    // Nested structures are dropped, in keeping with the empty list and the count of 0 reported
    // below.
    void addNewExperimentStructure(Store::ExperimentStructure*) override { }
    Store::ExperimentElementInstance* addNewExperimentElementInstance(const Base::String& name,
                                                                      const Base::String& type,
                                                                      const Base::String& catalog) override
    {
        // Instances are held by pointer so that the address returned here stays valid when the
        // vector grows. The structure keeps ownership; the caller uses the result to set
        // deployment parameters.
        m_instances.push_back(std::make_unique<ElementInstance>(name, type, catalog));
        return m_instances.back().get();
    }
    void addNewConnection(const Base::String& source, const Base::String& sourcePort, const Base::String& target,
                          const Base::String& targetPort, const Base::String& colour) override
    {
        // Builds the text form: source A, port out, target B, port in and colour red give the key
        // "A.out" and the value "B.in,red". Without a colour the value is "B.in", with no trailing
        // comma.
        Base::String value = target + L"." + targetPort;
        if (!colour.empty()) {
            value += L"," + colour;
        }
        // A multimap, because one source port may lead to several targets.
        m_connections.emplace(source + L"." + sourcePort, value);
    }
    // Scripts are discarded, and getScriptCode accordingly returns an empty map.
    void addNewScript(const Base::String&, const Base::String&) override { }
    const std::vector<Store::ExperimentStructure*> getExperimentStructure() const override { return {}; }
    int getExperimentStructureCount() const override { return 0; }
    // Builds a new list of borrowed pointers on each call, in the order the instances were added.
    // The list is the caller's, the instances are not.
    const std::vector<Store::ExperimentElementInstance*> getExperimentElementInstance() const override
    {
        std::vector<Store::ExperimentElementInstance*> instances;
        for (const auto& instance : m_instances) {
            instances.push_back(instance.get());
        }
        return instances;
    }
    int getExperimentElementInstanceCount() const override { return static_cast<int>(m_instances.size()); }
    std::multimap<Base::String, Base::String> getConnections() const override { return m_connections; }
    std::map<Base::String, Base::String> getScriptCode() const override { return {}; }
    // Leaves all four output strings untouched.
    void getExperimentStructureInfo(Base::String&, Base::String&, Base::String&, Base::String&) const override { }

    std::vector<std::unique_ptr<ElementInstance>> m_instances;
    std::multimap<Base::String, Base::String> m_connections;
};

struct ExpStruct : Store::ChunkExpStruct {
    ExpStruct() : ChunkExpStruct(ChunkCreationCause::cause_Mandatory) { fixTimeStamp(*this); }
    const Base::String& getName() const override { return m_name; }
    const Base::String& getVersion() const override { return m_version; }
    const Base::String& getDescription() const override { return m_description; }
    // The pointers are borrowed from m_structures, so a structure removed from there must no
    // longer be used through an earlier result.
    std::vector<const Store::ExperimentStructure*> getExperimentStructures() const override
    {
        std::vector<const Store::ExperimentStructure*> structures;
        for (const auto& structure : m_structures) {
            structures.push_back(structure.get());
        }
        return structures;
    }

    Base::String m_name;
    Base::String m_version;
    Base::String m_description;
    // Tests append to this directly; a null entry would be handed on as a null pointer.
    std::vector<std::unique_ptr<Structure>> m_structures;
};

struct Experiment : Store::ChunkExperiment {
    Experiment() : ChunkExperiment(ChunkCreationCause::cause_Mandatory) { fixTimeStamp(*this); }
    const Base::String& getExperimentName() const override { return m_texts[0]; }
    const Base::String& getExperimentVersion() const override { return m_texts[1]; }
    const Base::String& getDescription() const override { return m_texts[2]; }
    const Base::String& getExperimentPath() const override { return m_texts[3]; }
    const Base::String& getProjectName() const override { return m_texts[4]; }
    const Base::String& getProjectVersion() const override { return m_texts[5]; }
    const Base::String& getProjectPath() const override { return m_texts[6]; }

    // The index follows the getters above: 0 to 2 are the experiment's name, version and
    // description, 3 its path, and 4 to 6 the project's name, version and path. Unset texts are
    // empty.
    Base::String m_texts[7];
};

// Four independent record lists answer two kinds of query: a whole list is copied out, with false
// meaning it is empty, and a single record is looked up by ID through find.
struct CCS : Store::ChunkCCS {
    CCS() : ChunkCCS(ChunkCreationCause::cause_Mandatory) { fixTimeStamp(*this); }
    int64_t getRootAxisID() const override { return m_rootAxisID; }
    // The output is overwritten even when false is returned, so old content in the caller's vector
    // never survives.
    bool getAxisDescriptions(std::vector<AxisDescription>& descriptions) const override
    {
        descriptions = m_axes;
        return !descriptions.empty();
    }
    // The result points into m_axes. Adding axes afterwards can reallocate the vector and leave
    // the pointer dangling, so a test fills the lists first.
    const AxisDescription* getAxisDescription(int64_t id) const override
    {
        return find(m_axes, &AxisDescription::m_axisID, id);
    }
    bool getChannelDescriptions(std::vector<ChannelDescription>& descriptions) const override
    {
        descriptions = m_channels;
        return !descriptions.empty();
    }
    const ChannelDescription* getChannelDescription(int64_t id) const override
    {
        return find(m_channels, &ChannelDescription::m_channelID, id);
    }
    bool getChannelDataDescriptions(std::vector<ChannelDataDescription>& descriptions) const override
    {
        descriptions = m_channelData;
        return !descriptions.empty();
    }
    const ChannelDataDescription* getChannelDataDescription(int64_t id) const override
    {
        return find(m_channelData, &ChannelDataDescription::m_channelDataID, id);
    }
    bool getScanDescriptions(std::vector<ScanDescription>& descriptions) const override
    {
        descriptions = m_scans;
        return !descriptions.empty();
    }
    // Scans are looked up by the ID of their axis and copied out, unlike the other single lookups,
    // which return pointers. When nothing matches, the description is left unchanged.
    bool getScanDescription(const int64_t& axisID, ScanDescription& description) const override
    {
        const ScanDescription* found = find(m_scans, &ScanDescription::m_axisID, axisID);
        if (found != nullptr) {
            description = *found;
        }
        return found != nullptr;
    }

    // The pointer to member selects which ID field is compared, so one search serves all four
    // record types. The first match wins if an ID occurs twice, and null means there is none.
    template <typename Record>
    static const Record* find(const std::vector<Record>& records, int64_t Record::*id, int64_t wanted)
    {
        for (const Record& record : records) {
            if (record.*id == wanted) {
                return &record;
            }
        }
        return nullptr;
    }

    // Not tied to m_axes: a test that adds a root axis also sets its ID here.
    int64_t m_rootAxisID = 0;
    std::vector<AxisDescription> m_axes;
    std::vector<ChannelDescription> m_channels;
    std::vector<ChannelDataDescription> m_channelData;
    std::vector<ScanDescription> m_scans;
};

struct EEParams : Store::ChunkEEParams {
    EEParams() : ChunkEEParams(ChunkCreationCause::cause_Mandatory) { fixTimeStamp(*this); }
    // The value becomes the chunk's; a null value stays null.
    void addParameter(const Base::String& instance, const Base::String& name, int valueType, const Base::String& unit,
                      std::unique_ptr<Base::Value> value)
    {
        // The directory grows with every call, so adding the same name twice lists it twice, while
        // its unit and value are replaced. The type is stored as passed and not taken from the
        // value, which lets a null value have one.
        m_directory[instance].emplace_back(name, valueType);
        m_units[{instance, name}] = unit;
        m_values[{instance, name}] = std::move(value);
    }
    // operator[] alone creates the entry, giving an instance that is listed with no parameters. An
    // instance that already has some is unaffected.
    void addInstance(const Base::String& instance) { m_directory[instance]; }
    ParameterDirectory getParameterDirectory() const override { return m_directory; }
    // Null stands for an unknown parameter as well as for one added with a null value; the
    // directory tells the two apart.
    const Base::Value* getParameterValue(const Base::String& instance, const Base::String& name) const override
    {
        const auto found = m_values.find({instance, name});
        return found == m_values.end() ? nullptr : found->second.get();
    }
    Base::String getParameterUnit(const Base::String& instance, const Base::String& name) const override
    {
        const auto found = m_units.find({instance, name});
        // An unknown parameter gives an empty unit, the same as one added without a unit.
        return found == m_units.end() ? Base::String() : found->second;
    }

    ParameterDirectory m_directory;
    std::map<std::pair<Base::String, Base::String>, Base::String> m_units;
    std::map<std::pair<Base::String, Base::String>, std::unique_ptr<Base::Value>> m_values;
};

struct EEParamMod : Store::ChunkEEParamMod {
    EEParamMod() : ChunkEEParamMod(ChunkCreationCause::cause_Mandatory) { fixTimeStamp(*this); }
    Base::String getInstanceName() const override { return m_instanceName; }
    Base::String getParameterName() const override { return m_parameterName; }
    Base::String getParameterUnit() const override { return m_unit; }
    // The value stays owned by the chunk and is null until a test sets m_value.
    const Base::Value* getParameterValue() const override { return m_value.get(); }
    int getParameterValueType() const override { return m_valueType; }
    std::map<int64_t, int64_t> getAxisPositions() const override { return m_axisPositions; }

    Base::String m_instanceName;
    Base::String m_parameterName;
    Base::String m_unit;
    std::unique_ptr<Base::Value> m_value;
    // Kept apart from m_value, so a test that sets a value sets the matching type code here too.
    int m_valueType = 0;
    std::map<int64_t, int64_t> m_axisPositions;
};

// The description of a bricklet; the items come from TypedBricklet.
struct Bricklet : Store::ChunkBricklet {
    Bricklet() : ChunkBricklet(ChunkCreationCause::cause_Mandatory) { fixTimeStamp(*this); }
    void setChannelName(Base::String name) override { m_channelName = name; }
    Base::String getChannelName() const override { return m_channelName; }
    // Any nonzero number counts as true, so the original number cannot be read back.
    void setInterimsBricklet(int isInterims) override { m_interims = isInterims != 0; }
    bool isInterimsBricklet() const override { return m_interims; }
    int64_t getChannelDataID() const override { return m_channelDataID; }
    int getBrickletSeqNumber() const override { return m_sequenceNumber; }
    int getRunCount() const override { return m_runCount; }
    int getCycleCount() const override { return m_cycleCount; }
    int64_t getStartIndex() const override { return m_startIndex; }
    int getMaxNumberOfData() const override { return m_maxNumberOfData; }
    int getNumberOfData() const override { return m_numberOfData; }
    Store::ChunkBrickletDataTypeCode::Kind getDataTypeCode() const override { return m_dataTypeCode; }
    int getSizeOfDataItem() const override { return m_sizeOfDataItem; }
    int getNumberOfDomains() const override { return static_cast<int>(m_domains.size()); }
    std::map<int, int> getDomains() const override { return m_domains; }
    // Derived from the two fields on every call: 100 items of 4 bytes give 400. The product is an
    // int, so it has to stay within that range.
    int getDataSize() const override { return m_numberOfData * m_sizeOfDataItem; }

    Base::String m_channelName;
    bool m_interims = false;
    int64_t m_channelDataID = 0;
    int m_sequenceNumber = 0;
    int m_runCount = 0;
    int m_cycleCount = 0;
    int64_t m_startIndex = 0;
    int m_maxNumberOfData = 0;
    // Not connected to the items of a TypedBricklet; a test sets it to the number it wants the
    // description to claim.
    int m_numberOfData = 0;
    Store::ChunkBrickletDataTypeCode::Kind m_dataTypeCode = Store::ChunkBrickletDataTypeCode::SI32;
    // Fits the default type SI32. A test that picks another data type code has to change this size
    // as well.
    int m_sizeOfDataItem = 4;
    std::map<int, int> m_domains;
};

// A bricklet that hands out items of type T in blocks of blockSize, one block per getData call,
// until all are out (then null); a blockSize of 0 hands out everything at every call, as a chunk
// that keeps its data in one array does.
template <typename T> struct TypedBricklet : Bricklet {
    // Takes over the items but leaves the description fields at their defaults, including the data
    // type code and the number of data.
    TypedBricklet(std::vector<T> items, int blockSize) : m_items(std::move(items)), m_blockSize(blockSize) { }

    using ChunkBricklet::getData;
    using ChunkBricklet::isPossible;
    bool isPossible(const T&) const override { return true; }
    // The first argument only selects the overload by its type; its value is not used. The
    // returned pointer leads into m_items and holds as long as that vector is not changed.
    const T* getData(const T&, int& count) const override
    {
        ++m_calls;
        // This mode does not advance m_next, so repeated calls return the same pointer and count.
        // The empty case is made null explicitly, since data() of an empty vector need not be.
        if (m_blockSize == 0) {
            count = static_cast<int>(m_items.size());
            return m_items.empty() ? nullptr : m_items.data();
        }
        if (m_next >= m_items.size()) {
            count = 0;
            return nullptr;
        }
        // The last block may be shorter: 5 items with a blockSize of 2 come out as 2, 2 and 1, and
        // the fourth call returns null with a count of 0.
        const size_t block = std::min(m_items.size() - m_next, static_cast<size_t>(m_blockSize));
        const T* items = m_items.data() + m_next;
        m_next += block;
        count = static_cast<int>(block);
        return items;
    }

    std::vector<T> m_items;
    int m_blockSize;
    // Mutable because getData is const yet has to remember its position. Setting it back to 0
    // hands the items out again.
    mutable size_t m_next = 0;
    // Counts the calls that returned null too, so a test can check how often a reader asked.
    mutable int m_calls = 0;
};

struct BrickletReference : Store::ChunkBrickletReference {
    BrickletReference() : ChunkBrickletReference(ChunkCreationCause::cause_Mandatory) { fixTimeStamp(*this); }
    Store::ChunkBricklet* getBricklet() const override { return m_bricklet; }
    Base::String getBaseName() const override { return m_baseName; }
    Base::String getDirectory() const override { return m_directory; }
    uint64_t getMaxFileLength() const override { return m_maxFileLength; }
    std::map<Base::String, Base::String> getFileTypePostfixes() const override { return m_postfixes; }

    // Borrowed: the test keeps the bricklet alive for as long as the reference is in use. Null
    // until one is set.
    Store::ChunkBricklet* m_bricklet = nullptr;
    Base::String m_baseName;
    Base::String m_directory;
    // 512 * 1024 * 1024; a test can lower it to reach the limit with little data.
    uint64_t m_maxFileLength = 536870912;
    std::map<Base::String, Base::String> m_postfixes;
};

}  // namespace TestChunks

#endif
