/*
 * Turns the body of one chunk into indented text lines. BodyListing::list goes to the body and
 * picks a layout by the chunk's kind; decodeAndList decodes the body with that layout, and the
 * type of the decoded body selects the listBody overload that writes its fields into a Lines
 * collector. A body that fails to decode gives one line with the problem instead of fields. Once
 * it has reached the body, list moves the file to the end of the chunk whatever the decoder
 * consumed, so a caller can read chunk after chunk.
 */
#include "BodyListing.h"

#include "Store/Chunkfile/Bodies/BrickletBodyLayout.h"
#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/Bodies/DescriptionBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ParameterBodyLayouts.h"
#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include "Base/Values/Value.h"

#include <cstdio>
#include <functional>

namespace {

const char* const indent = "    ";

std::string utf8(const Base::String& text)
{
    return text.getString(false);
}

// The quotes keep an empty text and leading or trailing blanks visible in the listing.
std::string quoted(const Base::String& text)
{
    return "\"" + utf8(text) + "\"";
}

// Fifteen significant digits show 0.1 as 0.1 and not with its binary rounding. The longest result,
// such as -1.23456789012345e-308, has 22 characters and fits the buffer.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// The type name stands before the value, so that a number and a text with the same characters can
// be told apart. A missing value is listed as such and never dereferenced.
std::string valueText(const Base::Value* value)
{
    if (value == nullptr) {
        return "(none)";
    }
    return Base::Value::getTypeString(value->getTypeCode()).getString(false) + " " + quoted(value->toString());
}

// Eight letters of a view type code, first letter in the most significant byte.
std::string letters(int64_t code)
{
    std::string text;
    for (int shift = 56; shift >= 0; shift -= 8) {
        const char letter = static_cast<char>((static_cast<uint64_t>(code) >> shift) & 0xFF);
        text += letter >= 0x20 && letter < 0x7F ? letter : '?';
    }
    return text;
}

// Collects the lines of one body in the order they are added. A listBody overload only appends to
// it; decodeAndList owns it and takes the result at the end.
class Lines {
public:
    void add(const std::string& line, int depth = 0)
    {
        // Every line gets the four blanks of indent, which set it off from the chunk's own line,
        // and two more for each depth: a line at depth 1 starts with six blanks.
        m_lines.push_back(std::string(indent) + std::string(2 * static_cast<size_t>(depth), ' ') + line);
    }
    void field(const std::string& name, const std::string& value, int depth = 0) { add(name + " = " + value, depth); }
    // Moves the lines out, so it is meant as the last call on the object.
    std::vector<std::string> take() { return std::move(m_lines); }

private:
    std::vector<std::string> m_lines;
};

// Shared by the axes and channels of a CCS body. A set is one line, with its triplets as start,
// stop and step, for example " [0,9,1] [20,29,1]"; a set without triplets ends at the colon.
void listTableSets(Lines& lines, const std::vector<Store::ChunkCCS::TableSet>& tableSets)
{
    for (const Store::ChunkCCS::TableSet& tableSet : tableSets) {
        std::string triplets;
        for (const Store::ChunkCCS::Triplet& triplet : tableSet.m_triplets) {
            triplets += " [" + std::to_string(triplet.m_start) + "," + std::to_string(triplet.m_stop) + "," +
                std::to_string(triplet.m_step) + "]";
        }
        lines.add("TableSet triggered by axis " + std::to_string(tableSet.m_triggerAxisID) + ":" + triplets, 1);
    }
}

// The flag for a brief listing is unnamed in the overloads that ignore it. They keep it in the
// signature because decodeAndList calls all of them with the same three arguments.
void listBody(Lines& lines, const Store::MetaBody& body, bool)
{
    lines.field("FileCreatorName", quoted(body.fileCreatorName));
    lines.field("FileCreatorVersion", quoted(body.fileCreatorVersion));
    lines.field("TimeStamp", std::to_string(body.timeStamp));
    lines.field("FileUserName", quoted(body.fileUserName));
    lines.field("FileAccountName", quoted(body.fileAccountName));
    lines.field("KeyLength", std::to_string(body.keyLength));
    // The words come from the decoded list itself, not from a count up to keyLength.
    for (int32_t word : body.keyWords) {
        lines.field("KeyWord", std::to_string(word), 1);
    }
}

void listBody(Lines& lines, const Store::ExperimentBody& body, bool)
{
    lines.field("ExperimentName", quoted(body.experimentName));
    lines.field("ExperimentVersion", quoted(body.experimentVersion));
    lines.field("Description", quoted(body.description));
    lines.field("ExperimentPath", quoted(body.experimentPath));
    lines.field("ProjectName", quoted(body.projectName));
    lines.field("ProjectVersion", quoted(body.projectVersion));
    lines.field("ProjectPath", quoted(body.projectPath));
}

void listBody(Lines& lines, const Store::ExpStructBody& body, bool)
{
    // The general part is optional in this body. Without it the three fields are left out instead
    // of being shown empty, while instances and connections are listed either way.
    if (body.hasGeneralPart) {
        lines.field("Name", quoted(body.name));
        lines.field("Version", quoted(body.version));
        lines.field("Description", quoted(body.description));
    }
    for (const Store::ExpStructBody::Instance& instance : body.instances) {
        lines.add("Instance " + quoted(instance.name) + " of type " + quoted(instance.elementType) + " from catalog " +
                  quoted(instance.catalogName));
        for (const auto& parameter : instance.deploymentParameters) {
            lines.field(utf8(parameter.first), quoted(parameter.second), 1);
        }
    }
    for (const Store::ExpStructBody::Source& source : body.connections) {
        // A line is written for each pair of source and target: a source port with three targets
        // gives three lines, one without targets gives none.
        for (const Store::ExpStructBody::Target& target : source.targets) {
            lines.add("Connection " + utf8(source.instanceName) + "." + utf8(source.portName) + " -> " +
                      utf8(target.instanceName) + "." + utf8(target.portName));
        }
    }
}

// A body without fields still needs an overload, because decodeAndList calls listBody for whatever
// body type its layout names. The chunk then has no lines below it.
void listBody(Lines&, const Store::EmptyBody&, bool)
{
}

void listBody(Lines& lines, const Store::EEParamsBody& body, bool)
{
    for (const Store::EEParamsBody::Instance& instance : body.instances) {
        lines.add("Instance " + quoted(instance.name));
        for (const Store::EEParamsBody::Parameter& parameter : instance.parameters) {
            // The brackets are written even for a parameter without a unit, which then ends in [].
            lines.field(utf8(parameter.name), valueText(parameter.value.get()) + " [" + utf8(parameter.unit) + "]", 1);
        }
    }
}

void listBody(Lines& lines, const Store::EEParamModBody& body, bool)
{
    lines.field("InstanceName", quoted(body.instanceName));
    lines.field("ParameterName", quoted(body.parameterName));
    lines.field("Unit", quoted(body.unitName));
    lines.field("Value", valueText(body.value.get()));
    for (const auto& position : body.axisPositions) {
        lines.add("Axis " + std::to_string(position.first) + " at " + std::to_string(position.second), 1);
    }
}

// Axes, channels, channel data and scans refer to each other by id: a channel names its master
// axis, channel data its master channel, a scan its axis and channels. The ids are printed as they
// stand and are not looked up, so a reference to an id that is absent from the body still shows.
// Only the scans depend on brief.
void listBody(Lines& lines, const Store::CCSBody& body, bool brief)
{
    lines.field("RootAxisID", std::to_string(body.rootAxisID));
    for (const Store::ChunkCCS::AxisDescription& axis : body.axes) {
        lines.add("Axis " + std::to_string(axis.m_axisID) + ": master " + std::to_string(axis.m_masterAxisID) +
                  ", name " + quoted(axis.m_name) + ", scan function " + quoted(axis.m_scanFunctionTypeName) +
                  ", clocks " + std::to_string(axis.m_numberOfClocks) + ", iterations " +
                  std::to_string(axis.m_numberOfIterations));
        listTableSets(lines, axis.m_tableSets);
    }
    for (const Store::ChunkCCS::ChannelDescription& channel : body.channels) {
        std::string parameters;
        for (const auto& parameter : channel.m_transferFunctionParameters) {
            // The separator goes before every parameter but the first, which is recognised by the
            // text still being empty.
            parameters += (parameters.empty() ? "" : ", ") + utf8(parameter.first) + "=" + number(parameter.second);
        }
        lines.add("Channel " + std::to_string(channel.m_channelID) + ": master axis " +
                  std::to_string(channel.m_masterAxisID) + ", name " + quoted(channel.m_name) + ", unit " +
                  quoted(channel.m_unitName) + ", filter factor " + std::to_string(channel.m_filterFactor) +
                  ", transfer function " + quoted(channel.m_transferFunctionName) + " (" + parameters + ")");
        listTableSets(lines, channel.m_tableSets);
    }
    for (const Store::ChunkCCS::ChannelDataDescription& data : body.channelData) {
        lines.add("ChannelData " + std::to_string(data.m_channelDataID) + ": master channel " +
                  std::to_string(data.m_masterChannelID) + ", name " + quoted(data.m_name) + ", dimensions " +
                  std::to_string(data.m_dimensions) + ", item length " + std::to_string(data.m_itemLength));
    }
    for (const Store::ChunkCCS::ScanDescription& scan : body.scans) {
        const Store::ChunkCCS::ValueList& values = scan.m_values;
        std::string channels;
        for (int64_t channel : scan.m_channelIDs) {
            channels += " " + std::to_string(channel);
        }
        std::string line = "Scan of axis " + std::to_string(scan.m_axisID) + " in " + quoted(scan.m_unit) + ": " +
            std::to_string(values.m_count) + " values";
        // A brief listing keeps the number of values and the channels of a scan but leaves out the
        // raw and physical start and step.
        if (!brief) {
            line += ", raw " + std::to_string(values.m_rawStart) + " step " + std::to_string(values.m_rawStep) +
                ", physical " + number(values.m_start) + " step " + number(values.m_step) +
                (values.m_forwardAndBack ? ", forward and back" : "");
        }
        // Each channel id was added with a blank before it, so the ids follow the word directly,
        // as in "channels 3 4". An empty text means that the scan named no channels.
        lines.add(line + ", channels" + (channels.empty() ? std::string(" none") : channels));
    }
}

// The map yields its entries sorted by name, so the order of the lines says nothing about the
// order in the file.
void listParameters(Lines& lines, const std::map<Base::String, Base::String>& parameters)
{
    for (const auto& parameter : parameters) {
        lines.field(utf8(parameter.first), quoted(parameter.second), 1);
    }
}

void listBody(Lines& lines, const Store::ViewBody& body, bool)
{
    // The view type is a number that holds eight letters and is shown as those letters.
    lines.field("ViewType", letters(body.viewType));
    lines.field("ChannelID", std::to_string(body.channelID));
    lines.field("ViewName", quoted(body.viewName));
    lines.field("Caption", quoted(body.caption));
    for (const Base::String& processor : body.processors) {
        lines.field("Processor", quoted(processor), 1);
    }
    listParameters(lines, body.parameters);
}

void listBody(Lines& lines, const Store::ProcessorBody& body, bool)
{
    lines.field("ProcessorTypeName", quoted(body.processorTypeName));
    lines.field("ProcessorName", quoted(body.processorName));
    lines.field("Caption", quoted(body.caption));
    listParameters(lines, body.parameters);
}

// The listing goes as far as the bricklet does: without a description nothing else is shown,
// without a data part the description stands alone, and a brief listing stops after the number of
// items.
void listBody(Lines& lines, const Store::BrickletBody& body, bool brief)
{
    if (!body.hasDescription) {
        lines.add("(no description part)");
        return;
    }
    lines.field("ChannelDataID", std::to_string(body.channelDataID));
    lines.field("SequenceNumber", std::to_string(body.sequenceNumber));
    lines.field("StartIndex", std::to_string(body.startIndex));
    lines.field("MaxNumberOfData", std::to_string(body.maxNumberOfData));
    lines.field("NumberOfData", std::to_string(body.numberOfData));
    lines.field("ItemCode", quoted(body.itemCode));
    lines.field("ItemSize", std::to_string(body.itemSize));
    for (const auto& domain : body.domains) {
        lines.add("Domain from " + std::to_string(domain.first) + ", " + std::to_string(domain.second) + " items", 1);
    }
    if (!body.hasDataPart) {
        lines.add("(no data part)");
        return;
    }
    // The count is the field of the description, not the size of body.data, because a brief
    // listing has not read the data.
    lines.add("Data: " + std::to_string(body.numberOfData) + " items");
    if (brief) {
        return;
    }
    // Rows of eight items, the last one shorter: 20 items give rows of 8, 8 and 4. The inner loop
    // checks the size of the data as well as the end of the row for this reason.
    for (size_t start = 0; start < body.data.size(); start += 8) {
        std::string row;
        for (size_t i = start; i < body.data.size() && i < start + 8; ++i) {
            row += (i == start ? "" : " ") + std::to_string(body.data[i]);
        }
        lines.add(row, 1);
    }
}

void listBody(Lines& lines, const Store::BrickletReferenceBody& body, bool)
{
    lines.field("FileName", quoted(body.fileName));
}

void listBody(Lines& lines, const Store::IncidentBody& body, bool)
{
    lines.field("Cause", utf8(Store::ChunkIncidentCause::getName(body.cause)));
}

void listBody(Lines& lines, const Store::MarkerBody& body, bool)
{
    lines.field("MarkerData", quoted(body.markerData));
}

void listBody(Lines& lines, const Store::ChainBody& body, bool)
{
    lines.field("SequenceNumber", std::to_string(body.sequenceNumber));
    lines.field("FileName", quoted(body.fileName));
}

void listBody(Lines& lines, const Store::FileSeqBody& body, bool)
{
    lines.field("SequenceNumber", std::to_string(body.sequenceNumber));
}

// The layout supplies the body type, the decoding and the kind named in the error text. To list a
// further kind takes a layout, a listBody overload for its body type and a case in
// BodyListing::list. The file has to stand at the start of the body on entry; where it stands
// afterwards depends on how far the decoding came.
template <typename Layout> std::vector<std::string> decodeAndList(Store::DSPFResultInFile& file, int length, bool brief)
{
    typename Layout::Body body;
    Lines lines;
    // Doubles as the sign of failure: it stays empty only if the body was decoded.
    std::string problem;
    try {
        // A brief listing leaves the bricklet data on disk; it only counts them.
        if (!Store::decodeBody<Layout>(
                file, length, brief ? Store::DSPFBaseChunkReader::Body : Store::DSPFBaseChunkReader::BodyAndData,
                body)) {
            problem =
                "Body error: the body does not read as a " + utf8(Store::ChunkKinds::getName(Layout::kind)) + " body";
        }
    } catch (const Base::Exception& exception) {
        // The fixed prefix makes problem non-empty even if the exception carries no message, so
        // the check below cannot take the failure for a success. Exceptions of other types pass
        // through to the caller.
        problem = "Body error: " + utf8(exception.getMessage());
    }
    // Fields of a body that did not read may hold anything: only the problem is shown then.
    if (problem.empty()) {
        listBody(lines, body, brief);
    } else {
        lines.add(problem);
    }
    return lines.take();
}

}  // namespace

// Returns no lines if the file cannot be moved to the body, and none for a kind without a case
// below. A damaged body does not end in an exception of type Base::Exception here but in a line of
// text, so the caller can go on to the next chunk.
std::vector<std::string> BodyListing::list(Store::DSPFResultInFile& file, Store::ChunkKinds::KindOfChunk kind,
                                           int64_t bodyOffset, int length) const
{
    std::vector<std::string> lines;
    if (!file.stepTo(bodyOffset)) {
        return lines;
    }
    using Kinds = Store::ChunkKinds;
    // The kind is known only at run time while the layout is a template argument, so each case
    // names its own instance of decodeAndList.
    switch (kind) {
    case Kinds::chnk_Meta: lines = decodeAndList<Store::MetaBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_Experiment: lines = decodeAndList<Store::ExperimentBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_ExpStruct: lines = decodeAndList<Store::ExpStructBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_ExpStructMod: lines = decodeAndList<Store::ExpStructModBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_EEParams: lines = decodeAndList<Store::EEParamsBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_EEParamMod: lines = decodeAndList<Store::EEParamModBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_CCS: lines = decodeAndList<Store::CCSBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_View: lines = decodeAndList<Store::ViewBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_Processor: lines = decodeAndList<Store::ProcessorBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_Bricklet: lines = decodeAndList<Store::BrickletBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_BrickletReference:
        lines = decodeAndList<Store::BrickletReferenceBodyLayout>(file, length, m_brief);
        break;
    case Kinds::chnk_Incident: lines = decodeAndList<Store::IncidentBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_Marker: lines = decodeAndList<Store::MarkerBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_Chain: lines = decodeAndList<Store::ChainBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_FileSeq: lines = decodeAndList<Store::FileSeqBodyLayout>(file, length, m_brief); break;
    case Kinds::chnk_EOED: lines = decodeAndList<Store::EOEDBodyLayout>(file, length, m_brief); break;
    default: break;
    }
    // Decoding may stop early, on an error or with the data of a bricklet left unread, so the
    // position is set from the chunk's length: a body of 40 bytes at offset 116 leaves the file at
    // 156. Without this the caller would look for the next header inside the body.
    file.stepTo(bodyOffset + length);
    return lines;
}
