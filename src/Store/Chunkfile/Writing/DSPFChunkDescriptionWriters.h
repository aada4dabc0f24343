#ifndef STORE_DSPFCHUNKDESCRIPTIONWRITERS_H
#define STORE_DSPFCHUNKDESCRIPTIONWRITERS_H

#include "Store/Chunkfile/Bodies/DSPFLayoutChunkWriter.h"
#include "Store/Chunkfile/Bodies/DescriptionBodyLayouts.h"
#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Model/ChunkMarker.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Chunkfile/Model/ChunkProcessor.h"
#include "Store/Chunkfile/Model/ChunkView.h"

namespace Store {

class ViewTypeTable;

// Who wrote the file: creator, version, time stamp (its low 32 bits), user and account. The body
// carries no key words, so its key length is 0 whatever the chunk claims.
class DSPFChunkMetaWriter : public DSPFLayoutChunkWriter<MetaBodyLayout> {
public:
    DSPFChunkMetaWriter(ChunkMeta* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkMetaWriter() override;

    // Traces what went into the file.
    bool writeBody() override;

private:
    ChunkMeta* m_meta;
};

// A marker text, without a signature.
class DSPFChunkMarkerWriter : public DSPFLayoutChunkWriter<MarkerBodyLayout> {
public:
    DSPFChunkMarkerWriter(ChunkMarker* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkMarkerWriter() override;

private:
    TemporarySignature m_signature;
};

// A processor: type, name, caption and parameters.
class DSPFChunkProcessorWriter : public DSPFLayoutChunkWriter<ProcessorBodyLayout> {
public:
    DSPFChunkProcessorWriter(ChunkProcessor* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkProcessorWriter() override;

private:
    TemporarySignature m_signature;
};

// A view: its type name translated into the eight-letter code, channel, name, caption,
// processors and parameters. A type name that the view type table lacks refuses the chunk with
// ResultStoreException "Invalid View type code >name< cannot be translated" before anything is
// written.
class DSPFChunkViewWriter : public DSPFLayoutChunkWriter<ViewBodyLayout> {
public:
    DSPFChunkViewWriter(ChunkView* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkViewWriter() override;

protected:
    void encodeBody(DSPFBodyEncoder& encoder) override;

private:
    const ViewTypeTable& m_viewTypes;
    TemporarySignature m_signature;
    Base::String m_viewTypeName;
};

}  // namespace Store

#endif
