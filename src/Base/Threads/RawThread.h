#ifndef BASE_RAWTHREAD_H
#define BASE_RAWTHREAD_H

#include "Base/Core/Exception.h"
#include "Base/Threads/Runnable.h"

#include <cstdint>
#include <memory>

namespace Base {

class NativeThread;

class RawThreadException : public Exception {
public:
    enum Reason : int32_t { SpawnFailed = 0, AlreadyRunning = 1 };

    RawThreadException(Reason reason, const String& message) : Exception(message), m_reason(reason) { }

    Reason getReason() const { return m_reason; }

private:
    Reason m_reason;
};

// Owns one native thread, which runs the given runnable (or the object's own run) once.
class RawThread : public Runnable {
public:
    // Levels 0 (idle) to 6 (time critical); 3 is normal.
    enum Priority : int32_t {};
    // Stack size in bytes; 0 is the platform's default.
    enum StackSize : uint32_t {};

    RawThread(Runnable* runnable, Priority priority, StackSize stackSize);
    ~RawThread() override;

    RawThread(const RawThread&) = delete;
    RawThread& operator=(const RawThread&) = delete;

    void run() override { }
    virtual bool wait();
    virtual bool suspend();
    virtual bool resume();
    virtual void start();
    virtual bool running();
    virtual void yield();
    virtual bool cancel();

    Priority getPriority() const { return m_priority; }
    unsigned int getStackSize() const { return m_stackSize; }

protected:
    friend class NativeThread;
    virtual void execute();

    Runnable* m_runnable;

private:
    Priority m_priority;
    StackSize m_stackSize;
    std::unique_ptr<NativeThread> m_nativeThread;
};

}  // namespace Base

#endif
