#ifndef MAIN_PROCESSING_LOADEDBRICKLET_H
#define MAIN_PROCESSING_LOADEDBRICKLET_H

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <cstdint>

namespace Main {

// The values of a further bricklet that a combining processor reads itself: loaded (waiting for
// them) on construction, released exactly once when it goes, also when the processing fails.
class LoadedBricklet {
public:
    explicit LoadedBricklet(Store::BrickletDescriptor* bricklet) : m_bricklet(bricklet)
    {
        // The reference is counted before the read: a read that throws still needs its release.
        try {
            m_values = m_bricklet->loadData(m_count, true, nullptr);
        } catch (...) {
            m_bricklet->freeData(nullptr);
            throw;
        }
    }
    ~LoadedBricklet() { m_bricklet->freeData(nullptr); }
    LoadedBricklet(const LoadedBricklet&) = delete;
    LoadedBricklet& operator=(const LoadedBricklet&) = delete;

    const int32_t* getValues() const { return m_values; }
    // 0 when nothing could be read.
    int getCount() const { return m_values != nullptr ? m_count : 0; }

private:
    Store::BrickletDescriptor* m_bricklet;
    const int32_t* m_values = nullptr;
    int m_count = 0;
};

}  // namespace Main

#endif
