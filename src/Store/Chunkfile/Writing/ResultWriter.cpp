#include "Store/Chunkfile/Writing/ResultWriter.h"

#include "Store/Chunkfile/Model/ResultLog.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Writing/DSPFChunkWriterManager.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/Project.h"

#include <cwchar>
#include <string>

namespace Store {

ResultWriter::ResultWriter(const Base::String& name, const ResultFileInformation& information, Experiment* experiment,
                           Project* project, Base::UserMessage* userMessage)
    : m_name(name), m_userMessage(userMessage), m_chunkWriterManager(std::make_unique<DSPFChunkWriterManager>(
                                                    name, information, experiment, project, userMessage))
{
}

ResultWriter::~ResultWriter()
{
    m_chunkWriterManager.reset();
}

void ResultWriter::run()
{
    runWriter();
    sign();
    m_runCompleted.store(true);
}

void ResultWriter::runWriter()
{
    m_chunkWriterManager->run();
}

void ResultWriter::finished()
{
    m_chunkWriterManager->setEnded();
}

void ResultWriter::sign()
{
    const std::vector<Base::String>& files = m_chunkWriterManager->getFileNames();
    if (files.empty()) {
        return;
    }
    STORE_RESULT_ERRLOG(
        Base::Error,
        L"ResultWriter::SignatureError: " << L"The signature process is not implemented yet, "
                                          << L"therefore the following files contain unsigned chunks: " << [&] {
                                                 Base::String list;
                                                 for (const Base::String& file : files) {
                                                     list += L" - ";
                                                     list += file;
                                                 }
                                                 return list;
                                             }());
}

void ResultWriter::setSelfDescructable(bool selfDestructible)
{
    m_selfDestructible.store(selfDestructible);
    // May delete this writer: nothing follows.
    ResultWriterManager::getInstance().removeDestructables();
}

ChunkWriterManager& ResultWriter::getChunkWriterManager()
{
    return *m_chunkWriterManager;
}

ChunkWriterManager& ResultWriter::getChunkManager()
{
    return *m_chunkWriterManager;
}

Base::String ResultWriter::getFormatIdentification() const
{
    return m_chunkWriterManager->getFormatIdentification();
}

std::vector<Base::String> ResultWriter::getResultFileNames() const
{
    return m_chunkWriterManager->getFileNames();
}

Base::String ResultWriter::getDataFileName(const Base::String& channelName, int runCount, int cycleCount) const
{
    return m_chunkWriterManager->getDataFileSpec(channelName, runCount, cycleCount);
}

ResultWriterManager& ResultWriterManager::getInstance()
{
    static ResultWriterManager instance;
    return instance;
}

ResultWriterManager::ResultWriterManager() : m_mutex(true)
{
}

ResultWriterManager::~ResultWriterManager()
{
    Base::MutexWrapper lock(m_mutex);
    for (auto& entry : m_writers) {
        // A writer whose thread still runs is left alone: its thread would use it
        // after deletion.
        if (entry.second->running()) {
            static_cast<void>(entry.second.release());
            continue;
        }
        try {
            entry.second.reset();
        } catch (...) {
            // The next writer is deleted all the same.
        }
    }
    m_writers.clear();
}

ResultWriter& ResultWriterManager::createResultWriter(const Base::String& name,
                                                      const ResultFileInformation& information, Experiment* experiment,
                                                      Project* project, Base::UserMessage* userMessage)
{
    STORE_RESULT_TRACE(Base::Info,
                       L"ResultWriterManager:ResultWriterManager.createResultWriter(" << name << L", info)");
    if (m_removalPending.load()) {
        removeDestructables();
    }
    Base::MutexWrapper lock(m_mutex);
    Base::String writerName = name;
    if (find(writerName) != nullptr) {
        std::wstring id = std::to_wstring(Base::Thread::currentThread());
        if (id.size() < 6) {
            id.insert(0, 6 - id.size(), L'0');
        }
        writerName = name + L"_" + Base::String(id);
        STORE_RESULT_ERRLOG(Base::Info,
                            L"ResultWriterManager: there is already an "
                            L"ResultWriter object with the name >"
                                << name << L"<, name changed to >" << writerName << L"<");
        if (find(writerName) != nullptr) {
            STORE_RESULT_ERRLOG(Base::Error,
                                L"Failed to create unique result file name: >" << writerName << L"< is ambiguous");
            throw ResultStoreException(L"Failed to create unique result file name");
        }
    }
    // The constructor is private: make_unique cannot reach it.
    std::unique_ptr<ResultWriter> writer(new ResultWriter(writerName, information, experiment, project, userMessage));
    ResultWriter& result = *writer;
    m_writers.emplace(writerName, std::move(writer));
    try {
        result.start();
    } catch (...) {
        m_writers.erase(writerName);
        throw;
    }
    return result;
}

ResultWriter& ResultWriterManager::createResultWriter(const Base::String& name, Experiment* experiment,
                                                      Project* project, Base::UserMessage* userMessage)
{
    STORE_RESULT_TRACE(Base::Info, L"ResultWriterManager:ResultWriterManager.createResultWriter(" << name << L")");
    Base::String projectName, projectVersion, projectDescription, projectFile;
    if (project != nullptr) {
        project->getIdentity(projectName, projectVersion, projectDescription, projectFile);
    }
    Base::String experimentName, version, description, fileName, structureURI, viewSystemURI, stateRepresentative;
    if (experiment != nullptr) {
        experiment->getExperimentInfo(experimentName, version, description, fileName, structureURI, viewSystemURI,
                                      stateRepresentative);
    }
    return createResultWriter(name, ResultFileInformation(projectName, experimentName), experiment, project,
                              userMessage);
}

ResultWriter* ResultWriterManager::find(const Base::String& name)
{
    STORE_RESULT_TRACE(Base::Info, L"ResultWriterManager:ResultWriterManager.find(" << name << L")");
    auto entry = m_writers.find(name);
    return entry == m_writers.end() ? nullptr : entry->second.get();
}

ResultWriter& ResultWriterManager::getResultWriter(const Base::String& name)
{
    if (m_removalPending.load()) {
        removeDestructables();
    }
    Base::MutexWrapper lock(m_mutex);
    ResultWriter* writer = find(name);
    if (writer == nullptr) {
        STORE_RESULT_ERRLOG(Base::Error,
                            L"ResultWriterManager: there is no ResultWriter object with the name >" << name << L"<");
        throw ResultStoreException(L"there is no ResultWriter object of the specified name");
    }
    return *writer;
}

void ResultWriterManager::removeResultWriter(ResultWriter& writer)
{
    if (writer.running() || !writer.runCompleted()) {
        throw ResultStoreException(L"Can't remove a running ResultWriter");
    }
    STORE_RESULT_TRACE(Base::Info,
                       L"ResultWriterManager:ResultWriterManager.removeResultWriter(" << writer.getName() << L")");
    {
        Base::MutexWrapper lock(m_mutex);
        auto entry = m_writers.find(writer.getName());
        if (entry == m_writers.end() || entry->second.get() != &writer) {
            throw ResultStoreException(L"There is no ResultWriter object of the specified name");
        }
        m_writers.erase(entry);
    }
    if (m_removalPending.load()) {
        removeDestructables();
    }
}

void ResultWriterManager::removeDestructables()
{
    STORE_RESULT_TRACE(Base::Info, L"ResultWriterManager:ResultWriterManager.removeDestructables()");
    Base::MutexWrapper lock(m_mutex);
    bool removed = true;
    while (removed) {
        removed = false;
        for (auto entry = m_writers.begin(); entry != m_writers.end(); ++entry) {
            const ResultWriter* writer = entry->second.get();
            if (!writer->isSelfDescructable()) {
                continue;
            }
            if (writer->running()) {
                STORE_RESULT_ERRLOG(Base::Info,
                                    L"ResultWriterManager: checked for removal: ResultWriter for: " << entry->first);
                m_removalPending.store(true);
                continue;
            }
            STORE_RESULT_ERRLOG(Base::Info, L"ResultWriterManager: removed: ResultWriter for: " << entry->first);
            m_writers.erase(entry);
            removed = true;
            break;
        }
    }
}

}  // namespace Store
