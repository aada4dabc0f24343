#include "Store/Chunkfile/Output/ChunkFormatRegistry.h"

#include "Store/Chunkfile/Bodies/BrickletBodyLayout.h"
#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Bodies/DescriptionBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ParameterBodyLayouts.h"
#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"

namespace Store {

namespace {

template <typename Layout> void addDescription(std::map<int, std::unique_ptr<ChunkFormatDescription>>& descriptions)
{
    auto description = std::make_unique<ChunkFormatDescription>();
    Layout::describe(*description);
    descriptions[Layout::kind] = std::move(description);
}

}  // namespace

ChunkFormatRegistry::ChunkFormatRegistry()
{
    addDescription<MetaBodyLayout>(m_descriptions);
    addDescription<ExperimentBodyLayout>(m_descriptions);
    addDescription<ExpStructBodyLayout>(m_descriptions);
    addDescription<CCSBodyLayout>(m_descriptions);
    addDescription<EEParamsBodyLayout>(m_descriptions);
    addDescription<ProcessorBodyLayout>(m_descriptions);
    addDescription<ViewBodyLayout>(m_descriptions);
    addDescription<BrickletBodyLayout>(m_descriptions);
    addDescription<BrickletReferenceBodyLayout>(m_descriptions);
    addDescription<ExpStructModBodyLayout>(m_descriptions);
    addDescription<EEParamModBodyLayout>(m_descriptions);
    addDescription<IncidentBodyLayout>(m_descriptions);
    addDescription<MarkerBodyLayout>(m_descriptions);
    addDescription<ChainBodyLayout>(m_descriptions);
    addDescription<FileSeqBodyLayout>(m_descriptions);
    addDescription<EOEDBodyLayout>(m_descriptions);
}

const ChunkFormatRegistry& ChunkFormatRegistry::getInstance()
{
    // Writers on several threads may ask first at the same moment; a function-local object is made
    // exactly once.
    static const ChunkFormatRegistry registry;
    return registry;
}

const ChunkFormatDescription* ChunkFormatRegistry::getDescription(ChunkKinds::KindOfChunk kind) const
{
    const auto found = m_descriptions.find(kind);
    return found == m_descriptions.end() ? nullptr : found->second.get();
}

const ChunkFormatDescription* getChunkFormatDescription(ChunkKinds::KindOfChunk kind)
{
    return ChunkFormatRegistry::getInstance().getDescription(kind);
}

}  // namespace Store
