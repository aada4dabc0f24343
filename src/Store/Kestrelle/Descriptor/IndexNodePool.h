#ifndef STORE_KESTRELLE_INDEXNODEPOOL_H
#define STORE_KESTRELLE_INDEXNODEPOOL_H

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace Store {

// The nodes of one table of a bricklet index, taken from blocks that the pool owns: a node per
// descriptor then costs no call into the heap, and the nodes of a table lie side by side, so that a
// rehash walks them in the order they were made instead of all over the heap. A node given back is
// taken again first; the blocks go back to the heap with the pool. Nodes of one size only (the
// first asked for); anything else, such as bucket arrays, comes from the heap. No lock: the index
// is guarded by its result set.
class IndexNodePool {
public:
    IndexNodePool() = default;
    IndexNodePool(const IndexNodePool&) = delete;
    IndexNodePool& operator=(const IndexNodePool&) = delete;
    ~IndexNodePool();

    // Nodes lie at multiples of this in their blocks; a type that needs more comes from the heap.
    static constexpr size_t alignment = 8;

    // Null when the pool keeps nodes of another size.
    void* take(size_t size);
    // Whether nodes of this size are the pool's.
    bool owns(size_t size) const { return m_size != 0 && roundUp(size) == m_size; }
    void give(void* node);

private:
    struct FreeNode {
        FreeNode* next;
    };
    static size_t roundUp(size_t size)
    {
        const size_t least = size < sizeof(FreeNode) ? sizeof(FreeNode) : size;
        return (least + alignment - 1) / alignment * alignment;
    }
    void addBlock();

    size_t m_size = 0;
    FreeNode* m_free = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    // A block holds twice as many nodes as the one before, up to a limit: a small set wastes little.
    size_t m_blockNodes = 4;
    std::vector<void*> m_blocks;
};

// The allocator of a table of the index: single nodes from the table's pool, arrays from the heap.
// Copies (the table's rebound ones among them) share the pool; the pool moves with the table.
template <class T> class IndexNodeAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    IndexNodeAllocator() : m_pool(std::make_shared<IndexNodePool>()) { }
    template <class U> IndexNodeAllocator(const IndexNodeAllocator<U>& other) noexcept : m_pool(other.m_pool) { }

    T* allocate(size_t count)
    {
        if (pooled && count == 1) {
            if (void* node = m_pool->take(sizeof(T))) {
                return static_cast<T*>(node);
            }
        }
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* pointer, size_t count) noexcept
    {
        if (pooled && count == 1 && m_pool->owns(sizeof(T))) {
            m_pool->give(pointer);
            return;
        }
        std::allocator<T>().deallocate(pointer, count);
    }

    template <class U> bool operator==(const IndexNodeAllocator<U>& other) const noexcept
    {
        return m_pool == other.m_pool;
    }
    template <class U> bool operator!=(const IndexNodeAllocator<U>& other) const noexcept
    {
        return m_pool != other.m_pool;
    }

private:
    template <class U> friend class IndexNodeAllocator;

    static constexpr bool pooled = alignof(T) <= IndexNodePool::alignment;

    std::shared_ptr<IndexNodePool> m_pool;
};

}  // namespace Store

#endif
