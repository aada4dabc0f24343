/*
 * Gives a bricklet its default answers: no item type is offered until a derived class overrides
 * that type's isPossible and getData. Both must be overridden together, or a caller told yes would
 * still get null and 0.
 */
#include "Store/Chunkfile/Model/ChunkBricklet.h"

namespace Store {

ChunkBricklet::ChunkBricklet(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_Bricklet, cause)
{
}

ChunkBricklet::ChunkBricklet(const ChunkBricklet& other) = default;
ChunkBricklet& ChunkBricklet::operator=(const ChunkBricklet& other) = default;
ChunkBricklet::~ChunkBricklet() = default;

// A derived class that overrides one overload hides the others by name, so call them through a
// ChunkBricklet reference or add a using-declaration.
bool ChunkBricklet::isPossible(const uint64_t&) const
{
    return false;
}
bool ChunkBricklet::isPossible(const int64_t&) const
{
    return false;
}
bool ChunkBricklet::isPossible(const uint32_t&) const
{
    return false;
}
bool ChunkBricklet::isPossible(const int32_t&) const
{
    return false;
}
bool ChunkBricklet::isPossible(const uint16_t&) const
{
    return false;
}
bool ChunkBricklet::isPossible(const int16_t&) const
{
    return false;
}
bool ChunkBricklet::isPossible(const unsigned char&) const
{
    return false;
}
bool ChunkBricklet::isPossible(const char&) const
{
    return false;
}

// Overload choice does all the work: getData(int32_t(), count) reaches the int32_t version,
// whatever the number passed.
const uint64_t* ChunkBricklet::getData(const uint64_t&, int& count) const
{
    // The count is set on refusal too, so a loop over the items runs zero times and leaves the
    // null pointer alone.
    count = 0;
    return nullptr;
}
const int64_t* ChunkBricklet::getData(const int64_t&, int& count) const
{
    count = 0;
    return nullptr;
}
const uint32_t* ChunkBricklet::getData(const uint32_t&, int& count) const
{
    count = 0;
    return nullptr;
}
const int32_t* ChunkBricklet::getData(const int32_t&, int& count) const
{
    count = 0;
    return nullptr;
}
const uint16_t* ChunkBricklet::getData(const uint16_t&, int& count) const
{
    count = 0;
    return nullptr;
}
const int16_t* ChunkBricklet::getData(const int16_t&, int& count) const
{
    count = 0;
    return nullptr;
}
const unsigned char* ChunkBricklet::getData(const unsigned char&, int& count) const
{
    count = 0;
    return nullptr;
}
const char* ChunkBricklet::getData(const char&, int& count) const
{
    count = 0;
    return nullptr;
}

}  // namespace Store
