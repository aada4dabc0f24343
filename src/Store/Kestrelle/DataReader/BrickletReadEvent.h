#ifndef STORE_KESTRELLE_BRICKLETREADEVENT_H
#define STORE_KESTRELLE_BRICKLETREADEVENT_H

namespace Store {

class ChunkBricklet;

// The outcome of one read of a bricklet's data. A listener tells its bricklet by the chunk pointer.
class BrickletReadEvent {
public:
    // 0 and 1 are the detail levels of chunk reading and never sent.
    enum enHint : int { BrickletDataRead = 2, BrickletReadFailed = 3 };

    BrickletReadEvent() = default;
    BrickletReadEvent(enHint hint, const ChunkBricklet* bricklet) : m_hint(hint), m_bricklet(bricklet) { }

    enHint getHint() const { return m_hint; }
    const ChunkBricklet* getBricklet() const { return m_bricklet; }

private:
    enHint m_hint = static_cast<enHint>(-1);
    const ChunkBricklet* m_bricklet = nullptr;
};

// Told of every read of the bricklet reader, whichever bricklet it waits for; called on the reading
// thread while the reader's notification lock is held.
class BrickletReaderListener {
public:
    virtual ~BrickletReaderListener() = default;
    virtual void brickletReadFinished(const BrickletReadEvent& event) = 0;
};

}  // namespace Store

#endif
