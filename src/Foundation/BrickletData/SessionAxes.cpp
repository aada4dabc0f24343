// The channel of a bricklet and the axes it was measured along, from the bricklet's CCS chunk. Axis
// names may carry a qualifier ("Scan::X"); callers may give either form, and names of other axes come
// back in the form the caller used.
#include "Foundation/BrickletData/SessionDataAccess.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"
#include "Store/Markup/Writing/ExperimentElementInstance.h"

namespace Kestrelle {

namespace {

// Two characters long; plainAxisNameOf skips exactly that many, so the two must change together.
const wchar_t* const qualifierSeparator = L"::";

// Cuts at the last separator, so "A::B::X" gives "X". A name without a separator comes back
// unchanged, which inCallersForm uses to tell the two forms apart.
std::wstring plainAxisNameOf(const std::wstring& name)
{
    const size_t separator = name.rfind(qualifierSeparator);
    return separator == std::wstring::npos ? name : name.substr(separator + 2);
}

// The name of another axis in the form of the name the caller gave.
std::wstring inCallersForm(const std::wstring& name, const std::wstring& callersName)
{
    // For the axis "Scan::X", a caller who gave "Y" gets "X", and one who gave "Scan::Y" gets
    // "Scan::X".
    return plainAxisNameOf(callersName) == callersName ? plainAxisNameOf(name) : name;
}

// The first axis of the bricklet whose name, whole or plain, is the given one; null when none is.
const Store::ChunkCCS::AxisDescription* findAxis(const std::vector<Store::ChunkCCS::AxisDescription>& axes,
                                                 const std::wstring& name)
{
    // List order decides between axes that share a plain name: with "A::X" before "B::X", asking
    // for "X" finds the first and asking for "B::X" finds the second.
    for (const Store::ChunkCCS::AxisDescription& axis : axes) {
        if (axis.m_name == name || plainAxisNameOf(axis.m_name) == name) {
            // Points into the caller's vector, so the result is valid just as long as that vector
            // lives and is not changed. This is why the callers keep the list in a local variable
            // instead of passing a temporary.
            return &axis;
        }
    }
    return nullptr;
}

// A bricklet without a descriptor gives an empty list. The search in findAxis then returns null,
// so callers have one failure to check instead of two.
std::vector<Store::ChunkCCS::AxisDescription> axesOf(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    return descriptor == nullptr ? std::vector<Store::ChunkCCS::AxisDescription>() : descriptor->getAxisDescriptions();
}

// The callers read scan after a true result only; false covers a missing descriptor, a missing CCS
// chunk and an axis without a scan description.
bool findScanDescription(void* bricklet, int64_t axisId, Store::ChunkCCS::ScanDescription& scan)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    return descriptor != nullptr && descriptor->getChunkCCS() != nullptr &&
        descriptor->getChunkCCS()->getScanDescription(axisId, scan);
}

// The name of an axis by identifier, in the caller's form; empty when no axis has it.
std::wstring axisNameById(const Store::BrickletDescriptor& descriptor, int64_t axisId, const std::wstring& callersName)
{
    // Identifier 0 stands for "no axis" throughout this code and is not looked up.
    const Store::ChunkCCS::AxisDescription* axis = axisId == 0 ? nullptr : descriptor.getAxisDescription(axisId);
    return axis == nullptr ? std::wstring() : inCallersForm(axis->m_name, callersName);
}

}  // namespace

int Session::getDimensionCount(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    return descriptor == nullptr ? 0 : descriptor->getDimensionCount();
}

// The bricklet chunk is checked as well as the descriptor before the name is asked for; without
// either the name is empty.
std::wstring Session::getChannelName(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    return descriptor == nullptr || descriptor->getChunkBricklet() == nullptr ? std::wstring()
                                                                              : descriptor->getChannelName();
}

std::wstring Session::getChannelGroupName(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    return descriptor == nullptr || descriptor->getChunkBricklet() == nullptr ? std::wstring()
                                                                              : descriptor->getChannelGroupName();
}

// Finds the experiment element that stands for the bricklet's channel by comparing the name each
// channel element was deployed with to the channel name. The result is the element's own instance
// name, which may differ from both; it is empty when there is no snapshot or no match.
std::wstring Session::getChannelInstanceName(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr || descriptor->getExpStructureSnapshot() == nullptr) {
        return std::wstring();
    }
    const std::wstring channelName = getChannelName(bricklet);
    std::wstring result;
    for (const Store::ExperimentElementInstance* instance :
         descriptor->getExpStructureSnapshot()->getExperimentElementInstance()) {
        // Other element types, and channel elements from other catalog entries, are passed over
        // before their parameters are read.
        if (instance == nullptr || instance->getElementType() != L"Channel" ||
            instance->getCatalogName() != L"ZIZEdozu") {
            continue;
        }
        Base::String parameter(L"Name");
        // Declared inside the loop, so that a name read from one instance cannot carry over to the
        // next.
        Base::String deployedName;
        instance->getDeploymentParameter(parameter, deployedName);
        // "Logical_Name" is a second choice, asked for when "Name" yields nothing; an instance
        // with both is compared by "Name".
        if (deployedName.empty()) {
            parameter = L"Logical_Name";
            instance->getDeploymentParameter(parameter, deployedName);
        }
        // No stop at a match: the last matching instance names the channel.
        if (deployedName == channelName) {
            result = instance->getName();
        }
    }
    return result;
}

std::wstring Session::getChannelUnit(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    const Store::ChunkCCS::ChannelDescription* channel =
        descriptor == nullptr ? nullptr : descriptor->getChannelDescription();
    return channel == nullptr ? std::wstring() : std::wstring(channel->m_unitName);
}

// Takes two lookups: the name leads to the axis, and the axis identifier leads to the scan
// description that holds the unit. The result is empty when either fails.
std::wstring Session::getAxisUnit(void* bricklet, std::wstring axisName)
{
    const std::vector<Store::ChunkCCS::AxisDescription> axes = axesOf(bricklet);
    const Store::ChunkCCS::AxisDescription* axis = findAxis(axes, axisName);
    Store::ChunkCCS::ScanDescription scan;
    if (axis == nullptr || !findScanDescription(bricklet, axis->m_axisID, scan)) {
        return std::wstring();
    }
    return scan.m_unit;
}

int Session::getAxisClocks(void* bricklet, std::wstring axisName)
{
    const std::vector<Store::ChunkCCS::AxisDescription> axes = axesOf(bricklet);
    const Store::ChunkCCS::AxisDescription* axis = findAxis(axes, axisName);
    // An unknown axis gives 0, which a caller cannot tell from an axis whose stored clock count is
    // 0.
    return axis == nullptr ? 0 : axis->m_numberOfClocks;
}

// Fills the result in two independent parts, the scan values and the trigger axis name. An unknown
// axis returns the descriptor as constructed; a known axis without a scan description still gets
// its trigger axis name.
Session::AxisDescriptor Session::getAxisDescriptor(void* bricklet, std::wstring axisName)
{
    AxisDescriptor result;
    const std::vector<Store::ChunkCCS::AxisDescription> axes = axesOf(bricklet);
    const Store::ChunkCCS::AxisDescription* axis = findAxis(axes, axisName);
    if (axis == nullptr) {
        return result;
    }
    Store::ChunkCCS::ScanDescription scan;
    if (findScanDescription(bricklet, axis->m_axisID, scan)) {
        const Store::ChunkCCS::ValueList& values = scan.m_values;
        // With fewer than two values there is no step, whatever the file says.
        const bool stepped = values.m_count >= 2;
        // Raw and physical values are copied side by side, not computed from each other. With one
        // value and a stored step of 0.5 the physical increment is 0.0; with two values it is 0.5.
        result.rawStart = values.m_rawStart;
        result.rawIncrement = stepped ? values.m_rawStep : 0;
        result.physicalStart = values.m_start;
        result.physicalIncrement = stepped ? values.m_step : 0.0;
        result.physicalUnit = scan.m_unit;
        // The scan shape comes from the axis, not from the scan description, yet it is set in this
        // branch alone, so it keeps its initial value when there is no scan description.
        result.triangular = axis->m_scanFunctionTypeName == L"triangular";
        result.valueCount = values.m_count;
    }
    // The descriptor cannot be null at this point: without one the axis list would have been empty
    // and the method would have returned above.
    result.triggerAxisName = axisNameById(*toDescriptor(bricklet), axis->m_masterAxisID, axisName);
    return result;
}

std::wstring Session::getTriggerAxisName(void* bricklet)
{
    // Through the table, so that an object that overrides the plain name changes this one too.
    return getPlainAxisName(getTriggerAxisQualifiedName(bricklet));
}

// The trigger axis is the channel's direct master, one step up; getRootAxisQualifiedName follows
// the same link to its end.
std::wstring Session::getTriggerAxisQualifiedName(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    const Store::ChunkCCS::ChannelDescription* channel =
        descriptor == nullptr ? nullptr : descriptor->getChannelDescription();
    // A channel with master 0 has no trigger axis, so the name is empty.
    if (channel == nullptr || channel->m_masterAxisID == 0) {
        return std::wstring();
    }
    const Store::ChunkCCS::AxisDescription* axis = descriptor->getAxisDescription(channel->m_masterAxisID);
    return axis == nullptr ? std::wstring() : std::wstring(axis->m_name);
}

std::wstring Session::getRootAxisName(void* bricklet)
{
    return getPlainAxisName(getRootAxisQualifiedName(bricklet));
}

// Follows master identifiers upward until an axis has master 0. If the channel's master is axis 3,
// axis 3 has master 2 and axis 2 has master 0, the result is the name of axis 2.
std::wstring Session::getRootAxisQualifiedName(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    const Store::ChunkCCS::ChannelDescription* channel =
        descriptor == nullptr ? nullptr : descriptor->getChannelDescription();
    if (channel == nullptr || descriptor->getChunkCCS() == nullptr) {
        return std::wstring();
    }
    // The walk from the trigger axis to the root takes at most one step per axis: a master that
    // names no axis, or a chain that comes back on itself, has no root.
    std::vector<Store::ChunkCCS::AxisDescription> allAxes;
    // The list is fetched for its size alone, as the limit on steps; the axes themselves are
    // looked up by identifier.
    descriptor->getChunkCCS()->getAxisDescriptions(allAxes);
    size_t steps = 0;
    for (int64_t id = channel->m_masterAxisID; id != 0;) {
        const Store::ChunkCCS::AxisDescription* axis = descriptor->getAxisDescription(id);
        // The null test comes first, so a step is counted for an axis that was found. With two
        // axes that name each other as master, steps 1 and 2 pass and step 3 exceeds the limit.
        if (axis == nullptr || ++steps > allAxes.size()) {
            return std::wstring();
        }
        id = axis->m_masterAxisID;
        if (id == 0) {
            return axis->m_name;
        }
    }
    // Reached just when the channel has no master to begin with, since the loop returns as soon as
    // a later identifier is 0.
    return std::wstring();
}

std::wstring Session::getPlainAxisName(std::wstring qualifiedName)
{
    return plainAxisNameOf(qualifiedName);
}

// Groups the intervals of one axis by the name of the axis that triggers them, written in the
// caller's form. An unknown axis and an axis without table sets both give an empty map.
std::map<std::wstring, std::vector<Session::IntervalDescriptor>> Session::getAxisTableSets(void* bricklet,
                                                                                           std::wstring axisName)
{
    std::map<std::wstring, std::vector<IntervalDescriptor>> result;
    const std::vector<Store::ChunkCCS::AxisDescription> axes = axesOf(bricklet);
    const Store::ChunkCCS::AxisDescription* axis = findAxis(axes, axisName);
    if (axis == nullptr) {
        return result;
    }
    for (const Store::ChunkCCS::TableSet& tableSet : axis->m_tableSets) {
        std::vector<IntervalDescriptor> intervals;
        intervals.reserve(tableSet.m_triplets.size());
        // The intervals keep the order of the stored triplets.
        for (const Store::ChunkCCS::Triplet& triplet : tableSet.m_triplets) {
            intervals.push_back(IntervalDescriptor{triplet.m_start, triplet.m_stop, triplet.m_step});
        }
        // A later table set of a trigger axis of the same name replaces the earlier one.
        result[axisNameById(*toDescriptor(bricklet), tableSet.m_triggerAxisID, axisName)] = std::move(intervals);
    }
    return result;
}

// Collects the active parameters of one axis, with the axis name matched whole or plain as in
// findAxis. The map is empty when no set matches, and also when the matching set has no active
// parameter.
std::map<std::wstring, Session::Parameter> Session::getAxisParameters(void* bricklet, std::wstring axisName)
{
    std::map<std::wstring, Parameter> result;
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr || descriptor->getAxisParameters() == nullptr) {
        return result;
    }
    for (const auto& set : descriptor->getAxisParameters()->getParameterSets()) {
        // A null set is skipped even if its name matches, so the search goes on to the next
        // candidate.
        if (set.second == nullptr || (set.first != axisName && plainAxisNameOf(set.first) != axisName)) {
            continue;
        }
        for (const auto& parameter : set.second->getParameterMap()) {
            if (parameter.second != nullptr && parameter.second->isActive()) {
                // Keyed by the parameter's own name, not by its key in the set; of two active
                // parameters with one name, the later replaces the earlier.
                result[parameter.second->getName()] = makeParameter(*parameter.second);
            }
        }
        // Stops at the first matching set, so parameters of two axes that share a plain name are
        // not mixed.
        break;
    }
    return result;
}

Session::Parameter Session::getAxisParameter(void* bricklet, std::wstring axisName, std::wstring parameterName)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr || descriptor->getAxisParameters() == nullptr) {
        return Parameter();
    }
    // By the exact key only, unlike the whole set.
    const Store::ExpParameter* parameter = descriptor->getAxisParameters()->getParameter(axisName, parameterName);
    // A missing parameter and an inactive one both give a default Parameter, so the caller cannot
    // tell them apart.
    return parameter == nullptr || !parameter->isActive() ? Parameter() : makeParameter(*parameter);
}

}  // namespace Kestrelle
