#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStructMod.h"

namespace Store {

DSPFInChunkExpStructMod::DSPFInChunkExpStructMod() : ChunkExpStructMod(ChunkCreationCause::cause_Mandatory)
{
}

DSPFInChunkExpStructMod::~DSPFInChunkExpStructMod() = default;

}  // namespace Store
