#include "Store/Chunkfile/Bodies/ParameterBodyLayouts.h"

#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/VMoveVector.h"
#include "Base/Values/VMoveVectorPair.h"
#include "Base/Values/VTableset.h"
#include "Base/Values/VXYPair.h"
#include "Base/Values/Value.h"
#include "Base/Values/XYPair.h"
#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/File/DSPFResultFile.h"
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Output/ChunkFormatDescription.h"

#include <cmath>
#include <limits>
#include <string>

namespace Store {

namespace {

using Field = ChunkFieldDescription;

const TemporarySignature parameterPlaceholder;

int64_t parameterLengthOf(const Base::String& text)
{
    return DSPFBodyEncoder::getStringLength(text);
}

int64_t getTablesetLength(const Base::Tableset& tableset)
{
    int64_t length = 8;
    for (int i = 0; i < tableset.getElementCount(); ++i) {
        length += 4 + 12 * static_cast<int64_t>(tableset.getElement(i).getTripletCount());
    }
    return length;
}

[[noreturn]] void throwUnknownType(int valueType)
{
    throw ResultStoreException(L"Unknown parameter data type >" + std::to_wstring(valueType) +
                               L"< encountered during parameter chunk write operation");
}

void writeMoveVector(DSPFBodyEncoder& encoder, const Base::MoveVector& moveVector)
{
    encoder.writeDouble(static_cast<double>(moveVector.getIncrement().toInt64()));
    encoder.writeInt32(moveVector.getTimeBase());
}

bool readMoveVector(DSPFBodyDecoder& decoder, Base::MoveVector& moveVector)
{
    double increment = 0.0;
    int32_t timeBase = 0;
    int64_t raw = 0;
    if (!decoder.readDouble(increment) || !decoder.readInt32(timeBase) ||
        !ParameterValueLayout::toRawIncrement(increment, raw)) {
        return false;
    }
    moveVector = Base::MoveVector(Base::RawValue(raw), timeBase);
    return true;
}

bool readTableset(DSPFBodyDecoder& decoder, Base::Tableset& tableset)
{
    int32_t elements = 0;
    if (!decoder.readCount(elements, 4)) {
        return false;
    }
    for (int32_t e = 0; e < elements; ++e) {
        int32_t triplets = 0;
        if (!decoder.readCount(triplets, 12)) {
            return false;
        }
        Base::TablesetElement element;
        for (int32_t t = 0; t < triplets; ++t) {
            int32_t start = 0;
            int32_t end = 0;
            int32_t step = 0;
            if (!decoder.readInt32(start) || !decoder.readInt32(end) || !decoder.readInt32(step)) {
                return false;
            }
            element.addTriplet(Base::TablesetTriplet(start, end, step));
        }
        tableset.addElement(element);
    }
    return true;
}

}  // namespace

int64_t ParameterValueLayout::getLength(int valueType, const Base::Value* value)
{
    switch (valueType) {
    case Base::ValueInteger:
    case Base::ValueDouble:
    case Base::ValueBoolean:
    case Base::ValueEnumeration:
    case Base::ValueString: return 4 + DSPFBodyEncoder::getValueLength(value);
    case Base::ValueMoveVector: return 16;
    case Base::ValueMoveVectorPair: return 28;
    case Base::ValueTableset: return value == nullptr ? 8 : getTablesetLength(value->toTableset());
    case Base::ValueXYPair: return 20;
    default: return -1;
    }
}

void ParameterValueLayout::encode(DSPFBodyEncoder& encoder, int valueType, const Base::Value* value)
{
    if (getLength(valueType, value) < 0) {
        throwUnknownType(valueType);
    }
    if (value == nullptr && valueType > Base::ValueString) {
        throw ResultStoreException(L"Missing parameter value of type >" + std::to_wstring(valueType) +
                                   L"< encountered during parameter chunk write operation");
    }
    switch (valueType) {
    case Base::ValueMoveVector:
        encoder.writeInt32(MoveVectorTag);
        writeMoveVector(encoder, value->toMoveVector());
        break;
    case Base::ValueMoveVectorPair: {
        const Base::MoveVectorPair& pair = value->toMoveVectorPair();
        encoder.writeInt32(MoveVectorPairTag);
        writeMoveVector(encoder, pair.getFirstMoveVector());
        writeMoveVector(encoder, pair.getSecondMoveVector());
        break;
    }
    case Base::ValueTableset: {
        const Base::Tableset& tableset = value->toTableset();
        encoder.writeInt32(TablesetTag);
        encoder.writeInt32(tableset.getElementCount());
        for (int e = 0; e < tableset.getElementCount(); ++e) {
            const Base::TablesetElement& element = tableset.getElement(e);
            encoder.writeInt32(element.getTripletCount());
            for (int t = 0; t < element.getTripletCount(); ++t) {
                const Base::TablesetTriplet& triplet = element.getTriplet(t);
                encoder.writeInt32(triplet.getStart());
                encoder.writeInt32(triplet.getEnd());
                encoder.writeInt32(triplet.getStep());
            }
        }
        break;
    }
    case Base::ValueXYPair: {
        const Base::XYPair& pair = value->toXYPair();
        encoder.writeInt32(XYPairTag);
        encoder.writeDouble(pair.getX());
        encoder.writeDouble(pair.getY());
        break;
    }
    default: {
        if (value != nullptr && DSPFBodyEncoder::getValueTypeId(*value) == DSPFResultFile::ValueIdQuad) {
            throw ResultStoreException(L"Unsupported value type >" + std::to_wstring(DSPFResultFile::ValueIdQuad) +
                                       L"< encountered during parameter chunk write operation");
        }
        encoder.writeInt32(PlainValue);
        encoder.writeValue(value);
        break;
    }
    }
}

bool ParameterValueLayout::toRawIncrement(double increment, int64_t& raw)
{
    // -2^63 is the smallest 64-bit number, and every double below 2^63 truncates into the range.
    // 2^63 itself is what a writer makes of the largest raw increments (from 2^63 - 512 up), so it
    // stands for the largest number; anything beyond was not written by one.
    if (std::isnan(increment) || increment < -9223372036854775808.0 || increment > 9223372036854775808.0) {
        return false;
    }
    raw = increment == 9223372036854775808.0 ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(increment);
    return true;
}

bool ParameterValueLayout::decode(DSPFBodyDecoder& decoder, std::unique_ptr<Base::Value>& value, int& valueType)
{
    int32_t tag = 0;
    if (!decoder.readInt32(tag)) {
        return false;
    }
    switch (tag) {
    case PlainValue:
        if (!decoder.readValue(value)) {
            return false;
        }
        valueType = value->getTypeCode();
        return true;
    case TablesetTag: {
        Base::Tableset tableset;
        if (!readTableset(decoder, tableset)) {
            return false;
        }
        valueType = Base::ValueTableset;
        value = std::make_unique<Base::VTableset>(tableset);
        return true;
    }
    case XYPairTag: {
        const Base::String magic = decoder.getMagicWord();
        double x = 0.0;
        double y = 0.0;
        if (magic == L"TAVOZELB0101") {
            if (!decoder.readDouble(x) || !decoder.readDouble(y)) {
                return false;
            }
        } else if (magic == L"TAVOZELB0100") {
            int32_t intX = 0;
            int32_t intY = 0;
            if (!decoder.readInt32(intX) || !decoder.readInt32(intY)) {
                return false;
            }
            x = intX;
            y = intY;
        }
        valueType = Base::ValueXYPair;
        value = std::make_unique<Base::VXYPair>(Base::XYPair(x, y));
        return true;
    }
    case UnhandledTag:
        throw ResultStoreException(
            L"Unhandled parameter data type >3< encountered during parameter chunk read operation");
    case MoveVectorTag: {
        Base::MoveVector moveVector;
        if (!readMoveVector(decoder, moveVector)) {
            return false;
        }
        valueType = Base::ValueMoveVector;
        value = std::make_unique<Base::VMoveVector>(moveVector);
        return true;
    }
    case MoveVectorPairTag: {
        Base::MoveVector first;
        Base::MoveVector second;
        if (!readMoveVector(decoder, first) || !readMoveVector(decoder, second)) {
            return false;
        }
        valueType = Base::ValueMoveVectorPair;
        value = std::make_unique<Base::VMoveVectorPair>(Base::MoveVectorPair(first, second));
        return true;
    }
    default:
        throw ResultStoreException(L"Unknown parameter data type >" + std::to_wstring(tag) +
                                   L"< encountered during parameter chunk read operation");
    }
}

int64_t EEParamsBodyLayout::getLength(const Body& body)
{
    int64_t length = DSPFBodyEncoder::getSignatureLength(parameterPlaceholder) + 4;
    for (const Body::Instance& instance : body.instances) {
        length += parameterLengthOf(instance.name) + 4;
        for (const Body::Parameter& parameter : instance.parameters) {
            const int64_t valueLength = ParameterValueLayout::getLength(parameter.valueType, parameter.value.get());
            length += parameterLengthOf(parameter.name) + parameterLengthOf(parameter.unit) +
                (valueLength < 0 ? 0 : valueLength);
        }
    }
    return length;
}

void EEParamsBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeSignature(parameterPlaceholder);
    encoder.writeInt32(static_cast<int32_t>(body.instances.size()));
    for (const Body::Instance& instance : body.instances) {
        encoder.writeString(instance.name);
        encoder.writeInt32(static_cast<int32_t>(instance.parameters.size()));
        for (const Body::Parameter& parameter : instance.parameters) {
            encoder.writeString(parameter.name);
            encoder.writeString(parameter.unit);
            ParameterValueLayout::encode(encoder, parameter.valueType, parameter.value.get());
        }
    }
}

bool EEParamsBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int)
{
    int32_t instances = 0;
    if (!decoder.readSignature() || !decoder.readCount(instances, 8)) {
        return false;
    }
    body.instances.reserve(body.instances.size() + static_cast<size_t>(instances));
    for (int32_t i = 0; i < instances; ++i) {
        Body::Instance instance;
        int32_t parameters = 0;
        if (!decoder.readString(instance.name) || !decoder.readCount(parameters, 12)) {
            return false;
        }
        instance.parameters.reserve(static_cast<size_t>(parameters));
        for (int32_t p = 0; p < parameters; ++p) {
            Body::Parameter parameter;
            if (!decoder.readString(parameter.name) || !decoder.readString(parameter.unit) ||
                !ParameterValueLayout::decode(decoder, parameter.value, parameter.valueType)) {
                return false;
            }
            instance.parameters.push_back(std::move(parameter));
        }
        body.instances.push_back(std::move(instance));
    }
    return true;
}

void EEParamsBodyLayout::describe(ChunkFormatDescription& description)
{
    description.addBodyField(Field::Signature, L"Signature");
    const int instanceCount = description.addBodyField(Field::Int32, L"Number of Instances");
    description.addBodyField(Field::StartBlock, L"List of Instances");
    description.addRepeatedBodyField(Field::StartBlock, L"Instance Entry", instanceCount, true);
    description.addBodyField(Field::String, L"Instance Name");
    const int parameterCount = description.addBodyField(Field::Int32, L"Number of Parameters");
    description.addRepeatedBodyField(Field::StartBlock, L"Parameter Entry", parameterCount, true);
    description.addBodyField(Field::String, L"Parameter Name");
    description.addBodyField(Field::String, L"Parameter Unit Name");
    description.addBodyField(Field::Value, L"Parameter Value");
    description.addRepeatedBodyField(Field::EndBlock, L"Parameter Entry", parameterCount, true);
    description.addRepeatedBodyField(Field::EndBlock, L"Instance Entry", instanceCount, true);
    description.addBodyField(Field::EndBlock, L"List of Instances");
}

int64_t EEParamModBodyLayout::getLength(const Body& body)
{
    const int64_t valueLength = ParameterValueLayout::getLength(body.valueType, body.value.get());
    return DSPFBodyEncoder::getSignatureLength(parameterPlaceholder) + parameterLengthOf(body.instanceName) +
        parameterLengthOf(body.parameterName) + parameterLengthOf(body.unitName) + (valueLength < 0 ? 0 : valueLength) +
        4 + 16 * static_cast<int64_t>(body.axisPositions.size());
}

void EEParamModBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeSignature(parameterPlaceholder);
    encoder.writeString(body.instanceName);
    encoder.writeString(body.parameterName);
    encoder.writeString(body.unitName);
    ParameterValueLayout::encode(encoder, body.valueType, body.value.get());
    encoder.writeInt32(static_cast<int32_t>(body.axisPositions.size()));
    for (const auto& position : body.axisPositions) {
        encoder.writeInt64(position.first);
        encoder.writeInt64(position.second);
    }
}

bool EEParamModBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int)
{
    int32_t positions = 0;
    if (!decoder.readSignature() || !decoder.readString(body.instanceName) || !decoder.readString(body.parameterName) ||
        !decoder.readString(body.unitName) || !ParameterValueLayout::decode(decoder, body.value, body.valueType) ||
        !decoder.readCount(positions, 16)) {
        return false;
    }
    for (int32_t i = 0; i < positions; ++i) {
        int64_t axis = 0;
        int64_t position = 0;
        if (!decoder.readInt64(axis) || !decoder.readInt64(position)) {
            return false;
        }
        body.axisPositions[axis] = position;
    }
    return true;
}

void EEParamModBodyLayout::describe(ChunkFormatDescription& description)
{
    description.addBodyField(Field::Signature, L"Signature");
    description.addBodyField(Field::String, L"Instance Name");
    description.addBodyField(Field::String, L"Parameter Name");
    description.addBodyField(Field::String, L"Parameter Unit Name");
    description.addBodyField(Field::Value, L"Parameter Value");
    const int positionCount = description.addBodyField(Field::Int32, L"Axis Positions Count");
    description.addBodyField(Field::StartBlock, L"List of Axis Positions");
    description.addRepeatedBodyField(Field::StartBlock, L"Axis Position Entry", positionCount, true);
    description.addBodyField(Field::Int64, L"Axis ID");
    description.addBodyField(Field::Int64, L"Position");
    description.addRepeatedBodyField(Field::EndBlock, L"Axis Position Entry", positionCount, true);
    description.addBodyField(Field::EndBlock, L"List of Axis Positions");
}

}  // namespace Store
