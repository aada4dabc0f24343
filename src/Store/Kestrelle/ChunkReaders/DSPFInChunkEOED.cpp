#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEOED.h"

namespace Store {

DSPFInChunkEOED::DSPFInChunkEOED() : ChunkEOED(ChunkCreationCause::cause_Mandatory)
{
}

DSPFInChunkEOED::~DSPFInChunkEOED() = default;

}  // namespace Store
