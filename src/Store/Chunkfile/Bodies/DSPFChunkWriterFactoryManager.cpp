/*
 * Maps each chunk kind to a factory for its body writer and builds writers on request. The
 * constructor fills the map through addFactory, and createWriter looks up the kind that the chunk
 * itself reports. The factory then checks the chunk's class and makes a writer that only borrows
 * the chunk. Ownership moves in a separate last step, so a chunk that was handed over has one
 * owner at any time.
 */
#include "Store/Chunkfile/Bodies/DSPFChunkWriterFactoryManager.h"

#include "Store/Chunkfile/Bodies/DSPFChunkBrickletRefWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkBrickletWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkCCSWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkExpStructWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkExperimentWriters.h"
#include "Store/Chunkfile/Bodies/DSPFChunkParameterWriters.h"
#include "Store/Chunkfile/Bodies/DSPFSmallChunkWriters.h"
#include "Store/Chunkfile/Model/ResultLog.h"
#include "Store/Chunkfile/Writing/DSPFChunkDescriptionWriters.h"

namespace Store {

namespace {

// Returns the factory as its base type, so that a registration names just the chunk and writer
// classes. Writer must have a constructor taking (Chunk*, bool, DSPFResultOutFile*), or the
// factory does not compile.
template <typename Chunk, typename Writer> std::unique_ptr<BaseDSPFChunkWriterFactory> makeFactory()
{
    return std::make_unique<DSPFChunkWriterFactory<Chunk, Writer>>();
}

}  // namespace

// The map deletes its factories through this base class, so the destructor has to be virtual.
BaseDSPFChunkWriterFactory::~BaseDSPFChunkWriterFactory() = default;

// A kind without a line here gets no writer from createWriter. The chunk class must be the one
// that reports the kind: with another class the code still compiles, but the factory's
// dynamic_cast fails and yields no writer.
DSPFChunkWriterFactoryManager::DSPFChunkWriterFactoryManager()
{
    addFactory(ChunkKinds::chnk_Meta, makeFactory<ChunkMeta, DSPFChunkMetaWriter>());
    addFactory(ChunkKinds::chnk_Experiment, makeFactory<ChunkExperiment, DSPFChunkExperimentWriter>());
    addFactory(ChunkKinds::chnk_ExpStruct, makeFactory<ChunkExpStruct, DSPFChunkExpStructWriter>());
    addFactory(ChunkKinds::chnk_CCS, makeFactory<ChunkCCS, DSPFChunkCCSWriter>());
    addFactory(ChunkKinds::chnk_EEParams, makeFactory<ChunkEEParams, DSPFChunkEEParamsWriter>());
    addFactory(ChunkKinds::chnk_Processor, makeFactory<ChunkProcessor, DSPFChunkProcessorWriter>());
    addFactory(ChunkKinds::chnk_View, makeFactory<ChunkView, DSPFChunkViewWriter>());
    addFactory(ChunkKinds::chnk_Bricklet, makeFactory<ChunkBricklet, DSPFChunkBrickletWriter>());
    addFactory(ChunkKinds::chnk_BrickletReference, makeFactory<ChunkBrickletReference, DSPFChunkBrickletRefWriter>());
    addFactory(ChunkKinds::chnk_ExpStructMod, makeFactory<ChunkExpStructMod, DSPFChunkExpStructModWriter>());
    addFactory(ChunkKinds::chnk_EEParamMod, makeFactory<ChunkEEParamMod, DSPFChunkEEParamModWriter>());
    addFactory(ChunkKinds::chnk_Incident, makeFactory<ChunkIncident, DSPFChunkIncidentWriter>());
    addFactory(ChunkKinds::chnk_Marker, makeFactory<ChunkMarker, DSPFChunkMarkerWriter>());
    addFactory(ChunkKinds::chnk_Chain, makeFactory<ChunkChain, DSPFChunkChainWriter>());
    addFactory(ChunkKinds::chnk_FileSeq, makeFactory<ChunkFileSeq, DSPFChunkFileSeqWriter>());
    addFactory(ChunkKinds::chnk_EOED, makeFactory<ChunkEOED, DSPFChunkEOEDWriter>());
}

DSPFChunkWriterFactoryManager::~DSPFChunkWriterFactoryManager() = default;

void DSPFChunkWriterFactoryManager::addFactory(ChunkKinds::KindOfChunk kind,
                                               std::unique_ptr<BaseDSPFChunkWriterFactory> factory)
{
    // This check has to come before the map access below, because operator[] inserts an empty slot
    // for a new kind. createWriter calls through any entry it finds without testing it for null.
    if (factory == nullptr) {
        return;
    }
    std::unique_ptr<BaseDSPFChunkWriterFactory>& slot = m_factories[kind];
    if (slot != nullptr) {
        STORE_RESULT_TRACE(Base::Info,
                           L"DSPFChunkWriterFactoryManager: readd DSPFChunkWriterFactory for kind: "
                               << ChunkKinds::getName(kind));
    }
    // The assignment deletes the factory that held the slot before.
    slot = std::move(factory);
}

std::unique_ptr<DSPFBaseChunkWriter> DSPFChunkWriterFactoryManager::createWriter(BaseChunk& chunk, bool ownsChunk,
                                                                                 DSPFResultOutFile* file) const
{
    const auto found = m_factories.find(chunk.getKindOfChunk());
    // The kind is looked up before any owning pointer exists. Were the chunk wrapped first, an
    // unknown kind would delete it instead of leaving it to the caller.
    if (found == m_factories.end()) {
        return nullptr;
    }
    if (ownsChunk) {
        // The caller has handed the chunk over.
        return createWriter(std::unique_ptr<BaseChunk>(&chunk), file);
    }
    return found->second->createWriter(chunk, file);
}

std::unique_ptr<DSPFBaseChunkWriter> DSPFChunkWriterFactoryManager::createWriter(std::unique_ptr<BaseChunk> chunk,
                                                                                 DSPFResultOutFile* file) const
{
    if (!chunk) {
        return nullptr;
    }
    const auto found = m_factories.find(chunk->getKindOfChunk());
    if (found == m_factories.end()) {
        return nullptr;
    }
    // The factory makes the writer with ownsChunk false, so the chunk still belongs to the local
    // pointer. If construction throws or gives no writer, that pointer deletes the chunk.
    std::unique_ptr<DSPFBaseChunkWriter> writer = found->second->createWriter(*chunk, file);
    if (writer) {
        writer->adoptChunk(std::move(chunk));
    }
    return writer;
}

}  // namespace Store
