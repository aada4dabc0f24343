#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParams.h"

#include "Base/Values/VString.h"
#include "Store/Chunkfile/Bodies/ParameterBodyLayouts.h"
#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"
#include "Store/Kestrelle/ChunkReaders/SharedBodyRead.h"

namespace Store {

namespace {

const Base::String invalidText(L"Invalid");

// Made on first use and kept for the life of the program, so that every caller gets the same object.
const Base::Value* getInvalidValue()
{
    static const Base::Value* const invalid = new Base::VString(invalidText);
    return invalid;
}

}  // namespace

DSPFInChunkEEParams::DSPFInChunkEEParams()
    : ChunkEEParams(ChunkCreationCause::cause_Mandatory), m_parameters(getNoRecords<ExpParameters>())
{
}

DSPFInChunkEEParams::~DSPFInChunkEEParams() = default;

ChunkEEParams::ParameterDirectory DSPFInChunkEEParams::getParameterDirectory() const
{
    ParameterDirectory directory;
    for (const auto& set : m_parameters->getParameterSets()) {
        ParameterList& list = directory[set.first];
        for (const auto& parameter : set.second->getParameterMap()) {
            list.emplace_back(parameter.second->getName(), static_cast<int>(parameter.second->getType()));
        }
    }
    return directory;
}

const Base::Value* DSPFInChunkEEParams::getParameterValue(const Base::String& instanceName,
                                                          const Base::String& parameterName) const
{
    const ExpParameter* parameter = m_parameters->getParameter(instanceName, parameterName);
    return parameter != nullptr && parameter->getValue() != nullptr ? parameter->getValue() : getInvalidValue();
}

Base::String DSPFInChunkEEParams::getParameterUnit(const Base::String& instanceName,
                                                   const Base::String& parameterName) const
{
    const ExpParameter* parameter = m_parameters->getParameter(instanceName, parameterName);
    return parameter != nullptr ? parameter->getUnit() : invalidText;
}

bool DSPFInChunkEEParams::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    return readSharedBody(file, length, level, m_parameters, [&](ExpParameters& parameters) {
        EEParamsBody body;
        const bool read = readLayoutBody<EEParamsBodyLayout>(file, length, level, body);
        // What was read completely is kept even when a later field fails.
        for (const EEParamsBody::Instance& instance : body.instances) {
            for (const EEParamsBody::Parameter& parameter : instance.parameters) {
                if (parameter.value) {
                    parameters.addParameter(instance.name, parameter.name, parameter.unit, *parameter.value);
                }
            }
        }
        return read;
    });
}

}  // namespace Store
