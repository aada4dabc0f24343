#ifndef BASE_MEMORYSTATUS_H
#define BASE_MEMORYSTATUS_H

namespace Base {

// A report of the machine's and the process's memory figures into the trace.
class MemoryStatus {
public:
    virtual ~MemoryStatus() = default;

    static void traceMemoryStatus();

    static const unsigned long KILO;
    static const unsigned long MEGA;
};

}  // namespace Base

#endif
