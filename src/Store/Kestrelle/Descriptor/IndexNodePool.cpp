#include "Store/Kestrelle/Descriptor/IndexNodePool.h"

#include "Base/Core/Sanitizers.h"

#include <algorithm>
#include <new>

#if defined(KESTRELLE_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
// A node given back is poisoned until it is taken again, so that a use after its table let it go
// is reported as it would be for a node of the heap.
#define STORE_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define STORE_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define STORE_POISON(address, size) ((void)(address), (void)(size))
#define STORE_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace Store {

namespace {

// Nodes a block holds at most (some 16 to 64 KiB for the index's node sizes).
constexpr size_t mostBlockNodes = 1024;

}  // namespace

IndexNodePool::~IndexNodePool()
{
    for (void* block : m_blocks) {
        ::operator delete(block);
    }
}

void* IndexNodePool::take(size_t size)
{
    if (m_size == 0) {
        m_size = roundUp(size);
    } else if (roundUp(size) != m_size) {
        return nullptr;
    }
    if (m_free != nullptr) {
        FreeNode* node = m_free;
        STORE_UNPOISON(node, m_size);
        m_free = node->next;
        return node;
    }
    if (m_next == m_end) {
        addBlock();
    }
    void* node = m_next;
    m_next += m_size;
    return node;
}

void IndexNodePool::give(void* node)
{
    FreeNode* freed = static_cast<FreeNode*>(node);
    freed->next = m_free;
    m_free = freed;
    STORE_POISON(freed, m_size);
}

void IndexNodePool::addBlock()
{
    const size_t bytes = m_blockNodes * m_size;
    // Room first, so that listing the new block cannot throw once it is taken; the list grows as a
    // list does, not by one each time.
    if (m_blocks.size() == m_blocks.capacity()) {
        m_blocks.reserve(std::max<size_t>(8, 2 * m_blocks.size()));
    }
    char* block = static_cast<char*>(::operator new(bytes));
    m_blocks.push_back(block);
    m_next = block;
    m_end = block + bytes;
    if (m_blockNodes < mostBlockNodes) {
        m_blockNodes *= 2;
    }
}

}  // namespace Store
