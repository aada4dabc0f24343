/*
 * Replaces the file behind the chunk writer manager with a list in memory, so that a test can
 * compare what was written and in which order. A chunk reaches writeEntry, passes the onWrite hook
 * and is then recorded as plain values; getWritten hands out a copy of that list. drain works
 * without a writer thread and bypasses both the hook and the list. Gate is meant for use inside
 * the hook: it stops the writer at a known chunk while the test fills the queue behind it.
 */
#ifndef TESTS_STORECHUNKFILE_QUEUE_RECORDINGWRITER_H
#define TESTS_STORECHUNKFILE_QUEUE_RECORDINGWRITER_H

#include "Store/Chunkfile/Model/BaseChunk.h"
#include "Store/Chunkfile/Model/ChunkIncident.h"
#include "Store/Chunkfile/Queue/ChunkFactory.h"
#include "Store/Chunkfile/Queue/ChunkWriterManager.h"
#include "Support/WriterTestChunks.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A chunk writer manager that writes nowhere: it records what reaches writeEntry.
class RecordingWriter : public Store::ChunkWriterManager {
public:
    // Holds copied values and no reference to the chunk, so an entry stays valid after the chunk
    // has been deleted.
    struct Written {
        Store::ChunkKinds::KindOfChunk kind;
        std::wstring label;
        int64_t timeStamp;
    };

    // Decides about each chunk before it is recorded: true writes, false refuses, a throw fails.
    std::function<bool(Store::BaseChunk&)> onWrite;

    using Store::ChunkWriterManager::setIdleWaitTime;

    std::vector<Written> getWritten()
    {
        // The return value is copied before the guard is released, so a test may look while the
        // writer thread is still adding.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_written;
    }

    // Without a writer thread: takes the chunks as the writer would, in the order it would.
    std::vector<Written> drain()
    {
        std::vector<Written> result;
        // Ends at the first null. The chunk is described before removeActiveChunk, because the
        // pointer is not to be used after it.
        while (Store::BaseChunk* chunk = getActiveChunk()) {
            result.push_back(describe(*chunk));
            removeActiveChunk();
        }
        return result;
    }

    void restart() override { }
    void setFileTypePostfix(const Base::String&, const Base::String&) override { }

    static Written describe(Store::BaseChunk& chunk)
    {
        // The kind's name remains the label when no cast below matches; the end chunk therefore
        // shows up as chnk_EOED.
        std::wstring label = Store::ChunkKinds::getName(chunk.getKindOfChunk());
        if (auto* marker = dynamic_cast<Store::ChunkMarker*>(&chunk)) {
            label = marker->getMarkerData();
        } else if (auto* bricklet = dynamic_cast<Store::ChunkBricklet*>(&chunk)) {
            label = bricklet->getChannelName();
        } else if (auto* incident = dynamic_cast<Store::ChunkIncident*>(&chunk)) {
            label = Store::ChunkIncidentCause::getName(incident->getIncidentCause());
        }
        return {chunk.getKindOfChunk(), label, chunk.getHeaderInformation().getTimeStamp()};
    }

protected:
    bool writeEntry(Store::BaseChunk& chunk) override
    {
        // Runs before the lock is taken, so a hook that blocks in a Gate does not block getWritten
        // as well. A refusal or an exception leaves here with nothing recorded.
        if (onWrite && !onWrite(chunk)) {
            return false;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_written.push_back(describe(chunk));
        return true;
    }
    int getBrickletSequenceNumber() override { return 0; }

private:
    std::mutex m_mutex;
    std::vector<Written> m_written;
};

// A factory whose protected operations the test calls.
class TestFactory : public Store::BaseChunkFactory {
public:
    explicit TestFactory(bool finishesWithFinish) : Store::BaseChunkFactory(finishesWithFinish) { }
    using Store::BaseChunkFactory::addChunkToManager;
    using Store::BaseChunkFactory::applyChunkToManager;
    using Store::BaseChunkFactory::finish;
};

// Holds a thread at a point until the test opens it.
class Gate {
public:
    void pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_reached = true;
        // Wakes waitUntilReached; the wait below releases the mutex, without which neither that
        // method nor open could go on. m_open is not reset, so a gate once opened lets later
        // callers straight through.
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void waitUntilReached()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The flag is kept, so this returns at once when the other thread arrived first.
        m_changed.wait(lock, [this] { return m_reached; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_open = false;
};

// Markers made without a time stamp share the stamp 1000, so their order in the queue rests on the
// order of hand-in alone.
inline std::unique_ptr<Store::BaseChunk> marker(const wchar_t* text, int64_t timeStamp = 1000)
{
    return std::make_unique<WriterTest::Marker>(text, timeStamp);
}

inline std::vector<std::wstring> labels(const std::vector<RecordingWriter::Written>& written)
{
    std::vector<std::wstring> result;
    for (const auto& entry : written) {
        result.push_back(entry.label);
    }
    return result;
}

#endif
