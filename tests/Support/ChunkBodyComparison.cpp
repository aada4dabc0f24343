/*
 * Defines equality for decoded chunk bodies and their nested records, so that tests can compare a
 * whole body in one assertion, along with two short printers for failure messages. The operators
 * build on one another: a body compares its lists with ==, which calls the operators of the
 * records inside, down to single fields. They stand in namespace Store, beside the body types,
 * where argument-dependent lookup finds them from library templates such as those of gtest.
 * Experiment parameter values are held by pointer and go through sameValue, which compares what is
 * pointed to. A field added to a record must be added to its operator too, or differences in it go
 * unnoticed.
 */
#include "Support/ChunkBodyTestSupport.h"

#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/XYPair.h"

namespace BodyTest {

// Compares the null state first, then the type code, and last the content, in parts or as text
// depending on the type.
bool sameValue(const Base::Value* a, const Base::Value* b)
{
    // Two absent values are equal, and an absent one never equals a present one. This has to come
    // before the type codes are read through the pointers.
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    // The switch below converts both values by the type code of a, so the codes must agree first.
    // Otherwise values of different types with the same text could also pass as equal.
    if (a->getTypeCode() != b->getTypeCode()) {
        return false;
    }
    switch (a->getTypeCode()) {
    case Base::ValueMoveVector: return a->toMoveVector() == b->toMoveVector();
    case Base::ValueMoveVectorPair:
        return a->toMoveVectorPair().getFirstMoveVector() == b->toMoveVectorPair().getFirstMoveVector() &&
            a->toMoveVectorPair().getSecondMoveVector() == b->toMoveVectorPair().getSecondMoveVector();
    case Base::ValueXYPair:
        return a->toXYPair().getX() == b->toXYPair().getX() && a->toXYPair().getY() == b->toXYPair().getY();
    // Table sets count as equal when their texts are equal.
    case Base::ValueTableset: return a->toTableset().toString() == b->toTableset().toString();
    // Any other type is compared by its text, so a difference that toString does not show is not
    // detected.
    default: return a->toString() == b->toString();
    }
}

}  // namespace BodyTest

namespace Store {

// The match is exact, with no tolerance for rounding in start, stop or step.
bool operator==(const ChunkCCS::Triplet& a, const ChunkCCS::Triplet& b)
{
    return a.m_start == b.m_start && a.m_stop == b.m_stop && a.m_step == b.m_step;
}

bool operator==(const ChunkCCS::TableSet& a, const ChunkCCS::TableSet& b)
{
    return a.m_triggerAxisID == b.m_triggerAxisID && a.m_triplets == b.m_triplets;
}

// Raw and converted start and step are both compared, so lists with equal raw numbers but a
// different m_start are unequal.
bool operator==(const ChunkCCS::ValueList& a, const ChunkCCS::ValueList& b)
{
    return a.m_rawStart == b.m_rawStart && a.m_rawStep == b.m_rawStep && a.m_start == b.m_start &&
        a.m_step == b.m_step && a.m_count == b.m_count && a.m_forwardAndBack == b.m_forwardAndBack;
}

bool operator==(const ChunkCCS::AxisDescription& a, const ChunkCCS::AxisDescription& b)
{
    return a.m_axisID == b.m_axisID && a.m_masterAxisID == b.m_masterAxisID && a.m_name == b.m_name &&
        a.m_scanFunctionTypeName == b.m_scanFunctionTypeName && a.m_numberOfClocks == b.m_numberOfClocks &&
        a.m_numberOfIterations == b.m_numberOfIterations && a.m_tableSets == b.m_tableSets;
}

// The transfer function's name and its parameters both count: the same function with another
// parameter makes a different channel.
bool operator==(const ChunkCCS::ChannelDescription& a, const ChunkCCS::ChannelDescription& b)
{
    return a.m_channelID == b.m_channelID && a.m_masterAxisID == b.m_masterAxisID && a.m_name == b.m_name &&
        a.m_tableSets == b.m_tableSets && a.m_filterFactor == b.m_filterFactor && a.m_unitName == b.m_unitName &&
        a.m_transferFunctionName == b.m_transferFunctionName &&
        a.m_transferFunctionParameters == b.m_transferFunctionParameters;
}

bool operator==(const ChunkCCS::ChannelDataDescription& a, const ChunkCCS::ChannelDataDescription& b)
{
    return a.m_channelDataID == b.m_channelDataID && a.m_masterChannelID == b.m_masterChannelID &&
        a.m_name == b.m_name && a.m_dimensions == b.m_dimensions && a.m_itemLength == b.m_itemLength;
}

bool operator==(const ChunkCCS::ScanDescription& a, const ChunkCCS::ScanDescription& b)
{
    return a.m_axisID == b.m_axisID && a.m_unit == b.m_unit && a.m_values == b.m_values &&
        a.m_channelIDs == b.m_channelIDs;
}

// There is no content to compare, so any two are equal. With this operator, code templated on a
// layout can compare this body like the others.
bool operator==(const EmptyBody&, const EmptyBody&)
{
    return true;
}

bool operator==(const ChainBody& a, const ChainBody& b)
{
    return a.sequenceNumber == b.sequenceNumber && a.fileName == b.fileName;
}

bool operator==(const FileSeqBody& a, const FileSeqBody& b)
{
    return a.sequenceNumber == b.sequenceNumber;
}

bool operator==(const IncidentBody& a, const IncidentBody& b)
{
    return a.cause == b.cause;
}

bool operator==(const MarkerBody& a, const MarkerBody& b)
{
    return a.markerData == b.markerData;
}

bool operator==(const BrickletReferenceBody& a, const BrickletReferenceBody& b)
{
    return a.fileName == b.fileName;
}

bool operator==(const ExperimentBody& a, const ExperimentBody& b)
{
    return a.experimentName == b.experimentName && a.experimentVersion == b.experimentVersion &&
        a.description == b.description && a.experimentPath == b.experimentPath && a.projectName == b.projectName &&
        a.projectVersion == b.projectVersion && a.projectPath == b.projectPath;
}

bool operator==(const ExpStructBody::Instance& a, const ExpStructBody::Instance& b)
{
    return a.name == b.name && a.elementType == b.elementType && a.catalogName == b.catalogName &&
        a.deploymentParameters == b.deploymentParameters;
}

bool operator==(const ExpStructBody::Target& a, const ExpStructBody::Target& b)
{
    return a.instanceName == b.instanceName && a.portName == b.portName;
}

// Equal source ports are not enough: a connection that lacks one of the targets is a different
// one.
bool operator==(const ExpStructBody::Source& a, const ExpStructBody::Source& b)
{
    return a.instanceName == b.instanceName && a.portName == b.portName && a.targets == b.targets;
}

// The hasGeneralPart flag is compared besides the texts, so a body without the general part
// differs from one whose general part has only empty texts.
bool operator==(const ExpStructBody& a, const ExpStructBody& b)
{
    return a.hasGeneralPart == b.hasGeneralPart && a.name == b.name && a.version == b.version &&
        a.description == b.description && a.instances == b.instances && a.connections == b.connections;
}

// Comparing the value pointers themselves would compare addresses, and two bodies decoded
// separately would never match. The declared valueType is checked as well, which still tells two
// parameters apart when both values are null.
bool operator==(const EEParamsBody::Parameter& a, const EEParamsBody::Parameter& b)
{
    return a.name == b.name && a.unit == b.unit && a.valueType == b.valueType &&
        BodyTest::sameValue(a.value.get(), b.value.get());
}

bool operator==(const EEParamsBody::Instance& a, const EEParamsBody::Instance& b)
{
    return a.name == b.name && a.parameters == b.parameters;
}

bool operator==(const EEParamsBody& a, const EEParamsBody& b)
{
    return a.instances == b.instances;
}

// The value is compared by content here too, and the same change at other axis positions counts as
// a different modification.
bool operator==(const EEParamModBody& a, const EEParamModBody& b)
{
    return a.instanceName == b.instanceName && a.parameterName == b.parameterName && a.unitName == b.unitName &&
        a.valueType == b.valueType && BodyTest::sameValue(a.value.get(), b.value.get()) &&
        a.axisPositions == b.axisPositions;
}

// The stored keyLength is compared separately from the keywords, so a wrong length shows even when
// the words agree.
bool operator==(const MetaBody& a, const MetaBody& b)
{
    return a.fileCreatorName == b.fileCreatorName && a.fileCreatorVersion == b.fileCreatorVersion &&
        a.timeStamp == b.timeStamp && a.fileUserName == b.fileUserName && a.fileAccountName == b.fileAccountName &&
        a.keyLength == b.keyLength && a.keyWords == b.keyWords;
}

bool operator==(const ProcessorBody& a, const ProcessorBody& b)
{
    return a.processorTypeName == b.processorTypeName && a.processorName == b.processorName && a.caption == b.caption &&
        a.parameters == b.parameters;
}

// The processors are compared through the ProcessorBody operator, so a changed caption in one of
// them makes the views unequal.
bool operator==(const ViewBody& a, const ViewBody& b)
{
    return a.viewType == b.viewType && a.channelID == b.channelID && a.viewName == b.viewName &&
        a.caption == b.caption && a.processors == b.processors && a.parameters == b.parameters;
}

// The three flags tell apart states that otherwise look alike: with data empty on both sides,
// bodies that differ in hasData are still unequal.
bool operator==(const BrickletBody& a, const BrickletBody& b)
{
    return a.hasDescription == b.hasDescription && a.channelDataID == b.channelDataID &&
        a.sequenceNumber == b.sequenceNumber && a.startIndex == b.startIndex &&
        a.maxNumberOfData == b.maxNumberOfData && a.numberOfData == b.numberOfData && a.itemCode == b.itemCode &&
        a.itemSize == b.itemSize && a.domains == b.domains && a.hasDataPart == b.hasDataPart &&
        a.hasData == b.hasData && a.data == b.data;
}

// Equality reaches down through axes and table sets to the triplets, so one different step deep
// inside makes the whole bodies unequal.
bool operator==(const CCSBody& a, const CCSBody& b)
{
    return a.rootAxisID == b.rootAxisID && a.axes == b.axes && a.channels == b.channels &&
        a.channelData == b.channelData && a.scans == b.scans;
}

// Prints the root and the list sizes only, so two unequal bodies can print the same text, for
// example when just an axis name differs. Without this operator gtest would fall back to a dump of
// raw bytes.
std::ostream& operator<<(std::ostream& stream, const CCSBody& body)
{
    return stream << "{CCS root " << body.rootAxisID << ", " << body.axes.size() << " axes, " << body.channels.size()
                  << " channels, " << body.channelData.size() << " channel data, " << body.scans.size() << " scans}";
}

// N is the number the body states, while the items at the end are those really held in data. The
// two can differ, as in a body with N 100 and 0 items when no data was loaded.
std::ostream& operator<<(std::ostream& stream, const BrickletBody& body)
{
    return stream << "{Bricklet id " << body.channelDataID << ", seq " << body.sequenceNumber << ", N "
                  << body.numberOfData << ", code " << body.itemCode.getString(false) << ", size " << body.itemSize
                  << ", " << body.domains.size() << " domains, " << body.data.size() << " items}";
}

}  // namespace Store
