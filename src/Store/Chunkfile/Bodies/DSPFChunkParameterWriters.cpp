/*
 * Copies engine parameters, or a single parameter change, from the chunk into a body while the
 * writer is being constructed. Values are cloned, so the body holds its own. Both writers go over
 * their parameter values once more before the layout writer works out the body length.
 */
#include "Store/Chunkfile/Bodies/DSPFChunkParameterWriters.h"

#include "Base/Values/Value.h"

namespace Store {

namespace {

// A missing value stays null rather than becoming an empty one.
std::unique_ptr<Base::Value> copyOf(const Base::Value* value)
{
    return value != nullptr ? value->clone() : nullptr;
}

}  // namespace

DSPFChunkEEParamsWriter::DSPFChunkEEParamsWriter(ChunkEEParams* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file)
{
    if (chunk == nullptr) {
        return;
    }
    // The directory is a map: its instances come in ascending order of their names.
    for (const auto& directoryEntry : chunk->getParameterDirectory()) {
        EEParamsBody::Instance instance;
        instance.name = directoryEntry.first;
        for (const auto& parameterEntry : directoryEntry.second) {
            EEParamsBody::Parameter parameter;
            parameter.name = parameterEntry.first;
            parameter.valueType = parameterEntry.second;
            // Unit and value are not part of the directory; they are looked up by instance and
            // parameter name, so both names must be set first.
            parameter.unit = chunk->getParameterUnit(instance.name, parameter.name);
            parameter.value = copyOf(chunk->getParameterValue(instance.name, parameter.name));
            instance.parameters.push_back(std::move(parameter));
        }
        m_body.instances.push_back(std::move(instance));
    }
}

DSPFChunkEEParamsWriter::~DSPFChunkEEParamsWriter() = default;

// The single lengths are not used, as the total comes from the base class. Should
// getParameterValueLength throw for a value, the exception leaves from here before that total is
// worked out.
int DSPFChunkEEParamsWriter::getBodyLength()
{
    for (const EEParamsBody::Instance& instance : m_body.instances) {
        for (const EEParamsBody::Parameter& parameter : instance.parameters) {
            getParameterValueLength(parameter.valueType, parameter.value.get());
        }
    }
    return DSPFLayoutChunkWriter::getBodyLength();
}

DSPFChunkEEParamModWriter::DSPFChunkEEParamModWriter(ChunkEEParamMod* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file)
{
    if (chunk == nullptr) {
        return;
    }
    m_body.instanceName = chunk->getInstanceName();
    m_body.parameterName = chunk->getParameterName();
    m_body.unitName = chunk->getParameterUnit();
    m_body.valueType = chunk->getParameterValueType();
    m_body.value = copyOf(chunk->getParameterValue());
    m_body.axisPositions = chunk->getAxisPositions();
}

DSPFChunkEEParamModWriter::~DSPFChunkEEParamModWriter() = default;

int DSPFChunkEEParamModWriter::getBodyLength()
{
    // The same pass as in DSPFChunkEEParamsWriter, here for the one value; its result is dropped
    // too.
    getParameterValueLength(m_body.valueType, m_body.value.get());
    return DSPFLayoutChunkWriter::getBodyLength();
}

}  // namespace Store
