#ifndef BASE_THREAD_H
#define BASE_THREAD_H

#include "Base/Core/Exception.h"

#include <cstdint>
#include <memory>

namespace Base {

class ThreadPrivate;

class ThreadStartException : public Exception {
public:
    enum Reason : int32_t { NoPoolThread = 0 };

    ThreadStartException(Reason reason, const String& message) : Exception(message), m_reason(reason) { }

    Reason getReason() const { return m_reason; }

private:
    Reason m_reason;
};

// An object that is a thread by itself: run() executes on a pool thread of lane 0. The object
// must outlive its run(); destroying it neither stops nor waits for run().
class Thread {
public:
    Thread();
    virtual ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    virtual void run() = 0;

    // Each call runs run() once more, also in parallel to a run() still working.
    void start();
    // True when it had to wait for run() to return.
    bool wait();
    bool running() const;
    // Pool threads cannot be ended from inside: always throws.
    void exit();

    static uint64_t currentThread();
    // Sleeps the given number of milliseconds.
    static void usleep(unsigned long milliseconds);

private:
    std::unique_ptr<ThreadPrivate> m_private;
};

}  // namespace Base

#endif
