/*
 * Measures, writes, reads and describes the bodies of the experiment and experiment structure
 * chunks, and splits connection texts into instance and port names. An experiment body is a
 * signature and seven strings. A structure body is a signature and three parts for general data,
 * instances and connections, each led by an identifier and a length. The lengths are computed from
 * the body before the content is written, so the length methods must match encode byte for byte,
 * and decode and describe must keep the same order. Truncated data makes decode return false,
 * while a part length of 0 throws.
 */
#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"

#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Output/ChunkFormatDescription.h"

namespace Store {

namespace {

using Field = ChunkFieldDescription;

// Both layouts measure and write this one signature, so the counted and the written size come from
// the same object.
const TemporarySignature experimentPlaceholder;

int64_t experimentLengthOf(const Base::String& text)
{
    return DSPFBodyEncoder::getStringLength(text);
}

// A present part starts with its length, which may not be 0.
bool readPartLength(DSPFBodyDecoder& decoder, const wchar_t* emptyMessage)
{
    // The length is only checked and then dropped: 0 throws with the caller's message, a negative
    // value counts as a failed read, and a positive one lets the caller go on. The part's end
    // follows from its counts and strings, not from this number.
    int32_t length = 0;
    if (!decoder.readInt32(length)) {
        return false;
    }
    if (length == 0) {
        throw ResultStoreException(emptyMessage);
    }
    return length > 0;
}

}  // namespace

// Every string that encode writes has its term here; a new field needs a term as well as a write
// and a read.
int64_t ExperimentBodyLayout::getLength(const Body& body)
{
    return DSPFBodyEncoder::getSignatureLength(experimentPlaceholder) + experimentLengthOf(body.experimentName) +
        experimentLengthOf(body.experimentVersion) + experimentLengthOf(body.description) +
        experimentLengthOf(body.experimentPath) + experimentLengthOf(body.projectName) +
        experimentLengthOf(body.projectVersion) + experimentLengthOf(body.projectPath);
}

void ExperimentBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeSignature(experimentPlaceholder);
    encoder.writeString(body.experimentName);
    encoder.writeString(body.experimentVersion);
    encoder.writeString(body.description);
    encoder.writeString(body.experimentPath);
    encoder.writeString(body.projectName);
    encoder.writeString(body.projectVersion);
    encoder.writeString(body.projectPath);
}

// The && chain reads the fields strictly in the order encode wrote them and skips the rest after a
// failure. The detail level is ignored.
bool ExperimentBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int)
{
    return decoder.readSignature() && decoder.readString(body.experimentName) &&
        decoder.readString(body.experimentVersion) && decoder.readString(body.description) &&
        decoder.readString(body.experimentPath) && decoder.readString(body.projectName) &&
        decoder.readString(body.projectVersion) && decoder.readString(body.projectPath);
}

void ExperimentBodyLayout::describe(ChunkFormatDescription& description)
{
    description.addBodyField(Field::Signature, L"Signature");
    description.addBodyField(Field::String, L"Experiment Name");
    description.addBodyField(Field::String, L"Experiment Version Identifier");
    description.addBodyField(Field::String, L"Textual Description");
    description.addBodyField(Field::String, L"Path to VaDU experiment");
    description.addBodyField(Field::String, L"ProjectName");
    description.addBodyField(Field::String, L"ProjectVersion");
    description.addBodyField(Field::String, L"ProjectPath");
}

// Like the other part lengths, this counts only the content, without the identifier and length
// fields in front of it.
int64_t ExpStructBodyLayout::getGeneralPartLength(const Body& body)
{
    return experimentLengthOf(body.name) + experimentLengthOf(body.version) + experimentLengthOf(body.description);
}

int64_t ExpStructBodyLayout::getInstancesPartLength(const Body& body)
{
    // Starts with the instance count, so a part without instances has length 4, not the 0 that
    // readPartLength refuses.
    int64_t length = 4;
    for (const Body::Instance& instance : body.instances) {
        // The 4 at the end is the instance's own count of deployment parameters, present even when
        // there are none.
        length += experimentLengthOf(instance.name) + experimentLengthOf(instance.elementType) +
            experimentLengthOf(instance.catalogName) + 4;
        for (const auto& parameter : instance.deploymentParameters) {
            length += experimentLengthOf(parameter.first) + experimentLengthOf(parameter.second);
        }
    }
    return length;
}

int64_t ExpStructBodyLayout::getConnectionsPartLength(const Body& body)
{
    // The connection count itself; as with the instances, an empty list still gives a length of 4.
    int64_t length = 4;
    for (const Body::Source& source : body.connections) {
        // The 4 is the number of targets of this source.
        length += experimentLengthOf(source.instanceName) + experimentLengthOf(source.portName) + 4;
        for (const Body::Target& target : source.targets) {
            length += experimentLengthOf(target.instanceName) + experimentLengthOf(target.portName);
        }
    }
    return length;
}

// Each 8 is a part's identifier and length. With no instances and no connections the total is the
// signature, the general part's strings and 8 + 8 + 4 + 8 + 4 = 32 bytes.
int64_t ExpStructBodyLayout::getLength(const Body& body)
{
    return DSPFBodyEncoder::getSignatureLength(experimentPlaceholder) + 8 + getGeneralPartLength(body) + 8 +
        getInstancesPartLength(body) + 8 + getConnectionsPartLength(body);
}

// All three parts are written in this order, even with empty lists and whatever hasGeneralPart
// says.
void ExpStructBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeSignature(experimentPlaceholder);
    encoder.writeInt32(generalPartId);
    encoder.writeInt32(static_cast<int32_t>(getGeneralPartLength(body)));
    encoder.writeString(body.name);
    encoder.writeString(body.version);
    encoder.writeString(body.description);

    encoder.writeInt32(instancesPartId);
    encoder.writeInt32(static_cast<int32_t>(getInstancesPartLength(body)));
    encoder.writeInt32(static_cast<int32_t>(body.instances.size()));
    for (const Body::Instance& instance : body.instances) {
        encoder.writeString(instance.name);
        encoder.writeString(instance.elementType);
        encoder.writeString(instance.catalogName);
        // Each nested count must directly precede its entries, since decode sizes its loop by it.
        encoder.writeInt32(static_cast<int32_t>(instance.deploymentParameters.size()));
        for (const auto& parameter : instance.deploymentParameters) {
            encoder.writeString(parameter.first);
            encoder.writeString(parameter.second);
        }
    }

    encoder.writeInt32(connectionsPartId);
    encoder.writeInt32(static_cast<int32_t>(getConnectionsPartLength(body)));
    encoder.writeInt32(static_cast<int32_t>(body.connections.size()));
    for (const Body::Source& source : body.connections) {
        encoder.writeString(source.instanceName);
        encoder.writeString(source.portName);
        encoder.writeInt32(static_cast<int32_t>(source.targets.size()));
        for (const Body::Target& target : source.targets) {
            encoder.writeString(target.instanceName);
            encoder.writeString(target.portName);
        }
    }
}

bool ExpStructBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int)
{
    if (!decoder.readSignature()) {
        return false;
    }
    // Each part identifier is a fresh Int32, whatever the part before it was.
    bool present = false;
    // Failing to read an identifier ends the decoding, whereas a part that is not present is
    // skipped and leaves its fields in the body untouched.
    if (!decoder.readPartIdentifier(generalPartId, present)) {
        return false;
    }
    if (present) {
        if (!readPartLength(decoder, L"Failed to read ExpStruct chunk - general part is empty.") ||
            !decoder.readString(body.name) || !decoder.readString(body.version) ||
            !decoder.readString(body.description)) {
            return false;
        }
        // Set only after all three strings were read, so a caller can tell a stored general part
        // with empty strings from a missing one.
        body.hasGeneralPart = true;
    }

    if (!decoder.readPartIdentifier(instancesPartId, present)) {
        return false;
    }
    if (present) {
        int32_t count = 0;
        // The 16 goes with the three strings and the parameter count of an instance; the 8 further
        // down goes with the two strings of a parameter.
        if (!readPartLength(decoder, L"Failed to read ExpStruct chunk - instances part is empty.") ||
            !decoder.readCount(count, 16)) {
            return false;
        }
        body.instances.reserve(body.instances.size() + static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            Body::Instance instance;
            int32_t parameters = 0;
            if (!decoder.readString(instance.name) || !decoder.readString(instance.elementType) ||
                !decoder.readString(instance.catalogName) || !decoder.readCount(parameters, 8)) {
                return false;
            }
            // The parameters are kept in a sequence, so their stored order and repeated names
            // survive, unlike in the maps of processor and view bodies.
            instance.deploymentParameters.resize(static_cast<size_t>(parameters));
            for (auto& parameter : instance.deploymentParameters) {
                if (!decoder.readString(parameter.first) || !decoder.readString(parameter.second)) {
                    return false;
                }
            }
            // An instance joins the body only once it is complete; after a failure the body holds
            // just the whole instances before it.
            body.instances.push_back(std::move(instance));
        }
    }

    if (!decoder.readPartIdentifier(connectionsPartId, present)) {
        return false;
    }
    if (present) {
        int32_t count = 0;
        // The 12 goes with the two strings and the target count of a source.
        if (!readPartLength(decoder, L"Failed to read ExpStruct chunk - connections part is empty.") ||
            !decoder.readCount(count, 12)) {
            return false;
        }
        body.connections.reserve(body.connections.size() + static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            Body::Source source;
            int32_t targets = 0;
            if (!decoder.readString(source.instanceName) || !decoder.readString(source.portName) ||
                !decoder.readCount(targets, 8)) {
                return false;
            }
            source.targets.resize(static_cast<size_t>(targets));
            for (Body::Target& target : source.targets) {
                if (!decoder.readString(target.instanceName) || !decoder.readString(target.portName)) {
                    return false;
                }
            }
            // As with instances, only a source with all its targets is added.
            body.connections.push_back(std::move(source));
        }
    }
    return true;
}

// Follows the order of encode. Each count field's returned value links the repeated block to it,
// and the inner blocks for parameters and destinations must close before the entry that contains
// them.
void ExpStructBodyLayout::describe(ChunkFormatDescription& description)
{
    description.addBodyField(Field::Signature, L"Signature");
    description.addBodyField(Field::Int32, L"Identification of Part General");
    description.addBodyField(Field::Int32, L"Length of Part General");
    description.addBodyField(Field::StartBlock, L"Part (General)");
    description.addBodyField(Field::String, L"Experiment Structure Name");
    description.addBodyField(Field::String, L"Experiment Structure Version");
    description.addBodyField(Field::String, L"Experiment Structure Description");
    description.addBodyField(Field::EndBlock, L"Part (General)");

    description.addBodyField(Field::Int32, L"Identification of Part Instances");
    description.addBodyField(Field::Int32, L"Length of Part Instances");
    description.addBodyField(Field::StartBlock, L"Part (Experiment Element Instances)");
    const int instanceCount = description.addBodyField(Field::Int32, L"Number of Instances");
    description.addBodyField(Field::StartBlock, L"List of Instances");
    description.addRepeatedBodyField(Field::StartBlock, L"Instance Entry", instanceCount, true);
    description.addBodyField(Field::String, L"Instance Name");
    description.addBodyField(Field::String, L"Element Type Name");
    description.addBodyField(Field::String, L"Catalog Name");
    const int parameterCount = description.addBodyField(Field::Int32, L"Number of Deployment Parameters");
    description.addRepeatedBodyField(Field::StartBlock, L"Deployment Parameter Entry", parameterCount, true);
    description.addBodyField(Field::String, L"Parameter Name");
    description.addBodyField(Field::String, L"Parameter Value");
    description.addRepeatedBodyField(Field::EndBlock, L"Deployment Parameter Entry", parameterCount, true);
    description.addRepeatedBodyField(Field::EndBlock, L"Instance Entry", instanceCount, true);
    description.addBodyField(Field::EndBlock, L"List of Instances");
    description.addBodyField(Field::EndBlock, L"Part (Experiment Element Instances)");

    description.addBodyField(Field::Int32, L"Identification of Part Connections");
    description.addBodyField(Field::Int32, L"Length of Part Connections");
    description.addBodyField(Field::StartBlock, L"Part (Experiment Element Connections)");
    description.addBodyField(Field::StartBlock, L"List of Instances");
    // The count is described inside the list block here, but ahead of it for the instances. The
    // byte order is the same in both: first the count, then the entries.
    const int connectionCount = description.addBodyField(Field::Int32, L"Number of Connections");
    description.addRepeatedBodyField(Field::StartBlock, L"Instance Entry", connectionCount, true);
    description.addBodyField(Field::String, L"Source Instance Name");
    description.addBodyField(Field::String, L"Source Port Name");
    const int destinationCount = description.addBodyField(Field::Int32, L"Number of Destinations");
    description.addRepeatedBodyField(Field::StartBlock, L"Destination Entry", destinationCount, true);
    description.addBodyField(Field::String, L"Target Instance Name");
    description.addBodyField(Field::String, L"Target Port Name");
    description.addRepeatedBodyField(Field::EndBlock, L"Destination Entry", destinationCount, true);
    description.addRepeatedBodyField(Field::EndBlock, L"Instance Entry", connectionCount, true);
    description.addBodyField(Field::EndBlock, L"List of Instances");
    description.addBodyField(Field::EndBlock, L"Part (Experiment Element Connections)");
}

// Splits at the first dot: "Scan.Out.A" gives instance "Scan" and port "Out.A". Without a dot the
// whole text is the instance and the port stays empty. A comma gets no special treatment, unlike
// in makeTarget.
ExpStructBody::Source ExpStructBodyLayout::makeSource(const Base::String& sourceText)
{
    Body::Source source;
    const size_t dot = sourceText.find(L'.');
    source.instanceName = sourceText.substr(0, dot);
    if (dot != Base::String::npos) {
        source.portName = sourceText.substr(dot + 1);
    }
    return source;
}

// Turns "Scan.In,2" into instance "Scan" and port "In[2]". A text without a dot is taken whole as
// the instance name, with any comma in it, and leaves the port empty.
ExpStructBody::Target ExpStructBodyLayout::makeTarget(const Base::String& targetText)
{
    Body::Target target;
    const size_t dot = targetText.find(L'.');
    target.instanceName = targetText.substr(0, dot);
    if (dot == Base::String::npos) {
        return target;
    }
    const Base::String rest = targetText.substr(dot + 1);
    // Searched only behind the dot, so a comma in the instance name stays there. The first comma
    // counts: "In,1,2" becomes "In[1,2]".
    const size_t comma = rest.find(L',');
    target.portName = rest.substr(0, comma);
    // The brackets need some text behind the comma; "In," gives plain "In".
    if (comma != Base::String::npos && comma + 1 < rest.size()) {
        target.portName += L'[';
        target.portName += rest.substr(comma + 1);
        target.portName += L']';
    }
    return target;
}

}  // namespace Store
