#ifndef STORE_RESULTWRITER_H
#define STORE_RESULTWRITER_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/Thread.h"
#include "Store/Chunkfile/Writing/ResultFileInformation.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace Base {
class UserMessage;
}

namespace Store {

class ChunkWriterManager;
class DSPFChunkWriterManager;
class Experiment;
class Project;

// One thread writing one chain of result files: it owns the writer manager, runs its queue loop
// until the recording is declared finished and worked off, and then reports the files as
// unsigned. Made, found and deleted by name through the ResultWriterManager.
class ResultWriter : public Base::Thread {
public:
    ~ResultWriter() override;

    void run() override;

    // Declares the recording finished: the end chunk is queued behind everything queued so far.
    void finished();
    void sign();

    const Base::String& getName() const { return m_name; }
    bool isSelfDescructable() const { return m_selfDestructible.load(); }
    void setSelfDescructable(bool selfDestructible);
    bool runCompleted() const { return m_runCompleted.load(); }

    ChunkWriterManager& getChunkWriterManager();
    ChunkWriterManager& getChunkManager();
    Base::String getFormatIdentification() const;
    std::vector<Base::String> getResultFileNames() const;
    Base::String getDataFileName(const Base::String& channelName, int runCount, int cycleCount) const;

private:
    friend class ResultWriterManager;

    // Opens file 1 of the chain.
    ResultWriter(const Base::String& name, const ResultFileInformation& information, Experiment* experiment,
                 Project* project, Base::UserMessage* userMessage);

    void runWriter();

    Base::String m_name;
    [[maybe_unused]] Base::UserMessage* m_userMessage;
    std::atomic<bool> m_selfDestructible{false};
    std::atomic<bool> m_runCompleted{false};
    std::unique_ptr<DSPFChunkWriterManager> m_chunkWriterManager;
};

// The process-wide registry of result writers, by unique name; it owns them.
class ResultWriterManager {
public:
    static ResultWriterManager& getInstance();

    ResultWriterManager(const ResultWriterManager&) = delete;
    ResultWriterManager& operator=(const ResultWriterManager&) = delete;

    // A new, started writer. A name in use gets the calling thread's id appended ("Scan_004711").
    ResultWriter& createResultWriter(const Base::String& name, const ResultFileInformation& information,
                                     Experiment* experiment, Project* project, Base::UserMessage* userMessage);
    // The same, with the files named after the project and the experiment in the default folder.
    ResultWriter& createResultWriter(const Base::String& name, Experiment* experiment, Project* project,
                                     Base::UserMessage* userMessage);
    ResultWriter& getResultWriter(const Base::String& name);
    // Deletes a writer whose thread has completed its run.
    void removeResultWriter(ResultWriter& writer);
    // Deletes every self-destructible writer whose thread has ended.
    void removeDestructables();

private:
    ResultWriterManager();
    ~ResultWriterManager();

    ResultWriter* find(const Base::String& name);

    Base::Mutex m_mutex;
    std::map<Base::String, ResultWriter*> m_writers;
    std::atomic<bool> m_removalPending{false};
};

}  // namespace Store

#endif
