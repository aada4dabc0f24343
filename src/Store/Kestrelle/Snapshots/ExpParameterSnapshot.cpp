/*
 * Holds a parameter tree in one of two states, owned or shared and read-only, and applies
 * parameter changes to it. Readers go through getExpParameters, which picks the tree in use.
 * Changes go through changeParameters, which first turns a shared tree into an owned one and gives
 * the snapshot a new revision; the time stamp is set after the change has succeeded. freeze goes
 * the other way and turns the owned tree into a shared one, so that frozen copies cost little
 * until the next change.
 */
#include "Store/Kestrelle/Snapshots/ExpParameterSnapshot.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Value.h"
#include "Store/Chunkfile/Model/ChunkEEParamMod.h"
#include "Store/Chunkfile/Model/ChunkEEParams.h"
#include "Store/Chunkfile/Model/ChunkMarker.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParams.h"
#include "Store/Markup/Core/PackageName.h"

#include <atomic>
#include <cwchar>
#include <memory>
#include <string>

namespace Store {

namespace {

const wchar_t* const axisMetaInformationPrefix = L"ZELB$AXIS_META_INFORMATION-";
const wchar_t* const axisDataError = L"Error in Axis Parameter Data";

}  // namespace

ExpParameterSnapshot::ExpParameterSnapshot() = default;

ExpParameterSnapshot::~ExpParameterSnapshot() = default;

std::vector<const ExpParameter*> ExpParameterSnapshot::getParameters(const Base::String& setName,
                                                                     const Base::String& pattern, int index) const
{
    return getExpParameters()->getParameters(setName, pattern, index);
}

int ExpParameterSnapshot::getCountParameters() const
{
    return getExpParameters()->getCountParameters();
}

Base::String ExpParameterSnapshot::toString() const
{
    return getExpParameters()->toString();
}

// Hands out 1, 2, 3 and so on across all snapshots and threads. Relaxed order is enough, because
// the numbers only have to differ and do not guard other data.
uint64_t ExpParameterSnapshot::makeRevision()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Fills m_parameters, so the target must be a fresh snapshot: if it held a shared tree, readers
// would go on seeing that one. The source may be in either state.
void ExpParameterSnapshot::copyFrom(const ExpParameterSnapshot& source)
{
    m_revision = makeRevision();
    for (const auto& set : source.getExpParameters()->getParameterSets()) {
        m_parameters.addParameterSet(set.first, set.second.get());
    }
    m_timeStamp = source.m_timeStamp;
}

ExpParameters& ExpParameterSnapshot::changeParameters()
{
    // Every change of the tree goes through here.
    m_revision = makeRevision();
    if (m_shared) {
        // The change copies only the set it touches; the frozen copies keep the others with it.
        ExpParameters copy;
        // The copy is filled before the members are touched, so if this throws the shared tree is
        // still in place.
        copy.shareSetsOf(*m_shared);
        m_parameters.swap(copy);
        // Must be reset, as getExpParameters prefers the shared tree and would hide the changes
        // made to the owned one.
        m_shared.reset();
    }
    return m_parameters;
}

const wchar_t* const ExpElParameterSnapshot::ForeignInstanceName = L"-Foreign";

ExpElParameterSnapshot::ExpElParameterSnapshot() = default;

ExpElParameterSnapshot::ExpElParameterSnapshot(const ChunkEEParams* chunk)
{
    if (chunk == nullptr) {
        return;
    }
    m_timeStamp = chunk->getHeaderInformation().getTimeStamp();
    // Its records were made as the loop below makes them, every parameter active.
    if (const auto* read = dynamic_cast<const DSPFInChunkEEParams*>(chunk)) {
        // Nothing is copied here: m_parameters stays empty, and the first change makes the owned
        // tree.
        m_shared = read->getSharedParameters();
        return;
    }
    for (const auto& instance : chunk->getParameterDirectory()) {
        for (const auto& parameter : instance.second) {
            const Base::Value* value = chunk->getParameterValue(instance.first, parameter.first);
            // A parameter that is listed without a value is left out.
            if (value != nullptr) {
                m_parameters.addParameter(instance.first, parameter.first,
                                          chunk->getParameterUnit(instance.first, parameter.first), *value);
            }
        }
    }
}

void ExpElParameterSnapshot::applyParameterModification(const ChunkEEParamMod* chunk)
{
    if (chunk == nullptr) {
        return;
    }
    changeParameters().updateParameter(chunk->getInstanceName(), chunk->getParameterName(), chunk->getParameterUnit(),
                                       chunk->getParameterValue());
    m_timeStamp = chunk->getHeaderInformation().getTimeStamp();
}

void ExpElParameterSnapshot::addForeignParameter(const Base::String& name, const Base::String& unit,
                                                 const Base::String& typeName, const Base::String& valueText,
                                                 int64_t timeStamp)
{
    // The value is made before changeParameters is called. If that gives null or throws, tree,
    // revision and time stamp are all unchanged.
    const std::unique_ptr<Base::Value> value = Base::Value::factory(typeName, valueText);
    if (value == nullptr) {
        return;
    }
    changeParameters().addParameter(ForeignInstanceName, name, unit, *value);
    m_timeStamp = timeStamp;
}

void ExpElParameterSnapshot::updateForeignParameter(const Base::String& name, const Base::String& unit,
                                                    const Base::String& typeName, const Base::String& valueText,
                                                    int64_t timeStamp)
{
    const std::unique_ptr<Base::Value> value = Base::Value::factory(typeName, valueText);
    if (value == nullptr) {
        return;
    }
    changeParameters().updateParameter(ForeignInstanceName, name, unit, value.get());
    m_timeStamp = timeStamp;
}

void ExpElParameterSnapshot::removeForeignParameter(const Base::String& name, int64_t timeStamp)
{
    // Never set back, so from now on freeze makes clones. It is set before the change, so it holds
    // even if the change throws halfway.
    m_mayHoldInactive = true;
    changeParameters().removeParameter(ForeignInstanceName, name);
    m_timeStamp = timeStamp;
}

void ExpElParameterSnapshot::resizeParameterArray(const Base::String& instanceName, const Base::String& name,
                                                  int number, int oldSize, int newSize, int64_t timeStamp)
{
    m_mayHoldInactive = true;
    changeParameters().removeParameterArrayElements(instanceName, name, number, oldSize, newSize);
    m_timeStamp = timeStamp;
}

ExpElParameterSnapshot* ExpElParameterSnapshot::clone() const
{
    // The clone starts with m_mayHoldInactive false, which is right because copyFrom leaves
    // inactive parameters out. The smart pointer frees the clone if copying throws.
    auto copy = std::make_unique<ExpElParameterSnapshot>();
    copy->copyFrom(*this);
    return copy.release();
}

// Two calls without a change in between hand out the same tree. The next change of this snapshot
// then works on a copy, so the frozen ones keep the old state.
ExpElParameterSnapshot* ExpElParameterSnapshot::freeze()
{
    // Keeps inactive parameters out of shared trees: the changes that set the flag also make the
    // tree an owned one, and after that it is not shared again.
    if (m_mayHoldInactive) {
        return clone();
    }
    if (!m_shared) {
        auto tree = std::make_shared<ExpParameters>();
        // The tree is moved and not copied, and m_parameters is left empty. The revision stays,
        // since the content is the same.
        tree->swap(m_parameters);
        m_shared = std::move(tree);
    }
    auto frozen = std::make_unique<ExpElParameterSnapshot>();
    frozen->m_shared = m_shared;
    frozen->m_timeStamp = m_timeStamp;
    return frozen.release();
}

void AxisParameterSnapshot::addAxisMetaInformation(const ChunkMarker* marker)
{
    const Base::String text = marker == nullptr ? Base::String() : marker->getMarkerData();
    const size_t prefixLength = std::wcslen(axisMetaInformationPrefix);
    // The prefix has 27 characters, so a text of exactly 27 has no data and gives an empty string.
    const Base::String data = text.size() > prefixLength ? text.substr(prefixLength) : Base::String();
    const std::vector<Base::String> pieces = data.tokenize(L';', false);
    if (pieces.empty()) {
        const Base::String message = Base::String(axisDataError) + L" - line " + Base::String(std::to_wstring(262)) +
            L" in ExpParameterSnapshot";
        BASE_ERRLOG(getPackageName(), Base::Error, message);
        throw Base::Exception(message);
    }
    const Base::String& axis = pieces[0];
    // The new set is made aside and swapped in only when the whole text is good.
    ExpParameters incoming;
    for (size_t i = 1; i < pieces.size(); ++i) {
        // Data "X;a,5,V,T" gives axis X and one parameter a with value text 5, unit V and type T.
        // The factory takes the type first, hence fields[3] before fields[1].
        const std::vector<Base::String> fields = pieces[i].tokenize(L',', true);
        if (fields.size() != 4) {
            throw ResultStoreException(axisDataError);
        }
        const std::unique_ptr<Base::Value> value = Base::Value::factory(fields[3], fields[1]);
        if (value == nullptr) {
            BASE_ERRLOG(getPackageName(), Base::Error,
                        L"Missing value for >" << axis << L"." << fields[0] << L"< in Axis Parameter Data");
            continue;
        }
        incoming.addParameter(axis, fields[0], fields[2], *value);
    }
    ExpParameters& parameters = changeParameters();
    // The old set goes first, so parameters that the new marker does not name disappear. If no
    // parameter was usable there may be no set to add, and the axis then has none.
    parameters.removeParameterSet(axis);
    if (const ExpParameterSet* set = incoming.getParameterSet(axis)) {
        parameters.addParameterSet(axis, set);
    }
    m_timeStamp = marker->getHeaderInformation().getTimeStamp();
}

AxisParameterSnapshot* AxisParameterSnapshot::clone() const
{
    auto copy = std::make_unique<AxisParameterSnapshot>();
    copy->copyFrom(*this);
    return copy.release();
}

}  // namespace Store
