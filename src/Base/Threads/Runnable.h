#ifndef BASE_RUNNABLE_H
#define BASE_RUNNABLE_H

namespace Base {

// A unit of work for a thread. Whoever hands it to a thread keeps owning it.
class Runnable {
public:
    virtual ~Runnable() = default;
    virtual void run() = 0;
};

}  // namespace Base

#endif
