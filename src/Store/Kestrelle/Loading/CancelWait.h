#ifndef STORE_KESTRELLE_CANCELWAIT_H
#define STORE_KESTRELLE_CANCELWAIT_H

#include "Base/Threads/Mutex.h"
#include "Base/Threads/WaitCondition.h"

#include <functional>

namespace Store {

// The waits of a thread for the store's threads to stop: a cancelled load, a cancelled chain, the
// end of a load. A listener of a blocking result-set announcement, called on a reading thread, may
// hold that thread until another thread has handled the announcement; when that other thread is the
// one waiting here for the reader to stop, neither could go on. So the owner of such a thread (the
// main program's event bridge) gives it a handler, and every wait of the store on that thread calls
// the handler between short slices of waiting, so that the thread keeps serving what is handed to it.
class CancelWait {
public:
    using Handler = std::function<void()>;

    // Installs the handler for the calling thread (an empty one removes it); returns the previous one.
    static Handler setHandler(Handler handler);
    static bool hasHandler();

    // With the mutex held once by the caller: gives it up, waits until the condition is woken or ms
    // milliseconds have passed, and returns with the mutex held again. With a handler on the calling
    // thread the wait is cut into slices, the handler runs between them without the mutex, and the
    // wait ends early as soon as done (tested under the mutex) holds, since a wake given while the
    // handler ran is not seen by the condition. The mutex is held again also when the handler throws.
    static void wait(Base::WaitCondition& condition, Base::Mutex& mutex, int ms, const std::function<bool()>& done);

    // Installs a handler for the life of the object and puts the previous one back.
    class Scope {
    public:
        explicit Scope(Handler handler) : m_previous(setHandler(std::move(handler))) { }
        ~Scope() { setHandler(std::move(m_previous)); }

        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Handler m_previous;
    };

private:
    static const int sliceMilliseconds = 10;
};

}  // namespace Store

#endif
