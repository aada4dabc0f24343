// LoadDump FOLDER: loads the folder's recordings through the load manager, as the program does, waits
// for the end of the load, and writes every result set with its bricklets as one JSON document on the
// standard output: the same bytes for the same files, without folders, addresses or clock times. A
// test tool: it shows what a load gives.
#include "JsonWriter.h"
#include "RecordingDump.h"

#include "Base/Files/Directory.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <condition_variable>
#include <iostream>
#include <mutex>

namespace {

// Tells when the load has ended and the load manager is ready again.
class LoadEnd : public Store::LoadStateListener {
public:
    void loadStateChanged(const Store::LoadStateEvent& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (event.getState() == Store::LoadState::ls_Done || event.getState() == Store::LoadState::ls_Aborted) {
            m_ended = true;
        } else if (event.getState() == Store::LoadState::ls_Ready && m_ended) {
            m_ready = true;
            m_condition.notify_all();
        }
    }
    void resultSetCollectorProgess(const Store::LoadStateEvent&) override { }

    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_ready; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_ended = false;
    bool m_ready = false;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: LoadDump FOLDER\n";
        return 2;
    }
    const Base::String folder(argv[1], false);
    if (!Base::Directory(folder).exists()) {
        std::cerr << "LoadDump: no folder " << argv[1] << "\n";
        return 2;
    }
    // Made before the load manager, so that it outlives the manager's last notification at exit.
    static LoadEnd end;
    Store::LoadManager& manager = Store::LoadManager::getInstance();
    manager.addListener(end);
    manager.startLoadDirectory(folder, false);
    end.wait();

    LoadDump::JsonWriter json(std::cout);
    json.beginObject();
    json.key("result_sets");
    json.beginArray();
    Store::ExpResultManager& results = manager.getExperimentResults();
    void* context = nullptr;
    Store::ExpResult* result = nullptr;
    for (bool found = results.findFirstExpResult(&context, nullptr, &result); found;
         found = results.findNextExpResult(context, &result)) {
        LoadDump::writeResultSet(json, *result);
    }
    results.findCloseExpResult(&context);
    json.endArray();
    json.endObject();
    std::cout.flush();
    manager.finalize();
    manager.removeListener(end);
    return std::cout ? 0 : 1;
}
