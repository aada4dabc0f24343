// Starts a load of the folder it is given and leaves the program while the load runs, as a user may
// close the program during a load: the load manager's destructor, at exit, must end it cleanly.
#include "Store/Kestrelle/Loading/LoadManager.h"

#include <condition_variable>
#include <iostream>
#include <mutex>

namespace {

// Lets the program leave once the load has begun.
class LoadStarted : public Store::LoadStateListener {
public:
    void loadStateChanged(const Store::LoadStateEvent& event) override
    {
        if (event.getState() == Store::LoadState::ls_Loading) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_started = true;
            m_condition.notify_all();
        }
    }
    void resultSetCollectorProgess(const Store::LoadStateEvent&) override { }

    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_started; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_started = false;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: StoreLoadExitProbe FOLDER\n";
        return 2;
    }
    // Made before the load manager, so that it outlives the manager's last notification at exit.
    static LoadStarted started;
    Store::LoadManager& manager = Store::LoadManager::getInstance();
    manager.addListener(started);
    manager.startLoadDirectory(Base::String(argv[1], false), false);
    started.wait();
    std::cout << "leaving during the load" << std::endl;
    return 0;
}
