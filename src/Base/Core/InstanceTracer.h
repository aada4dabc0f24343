#ifndef BASE_INSTANCETRACER_H
#define BASE_INSTANCETRACER_H

namespace Base {

// Marker base of traced classes; it has no state and no behaviour.
template <class T, int A, int B> class InstanceTracer {
public:
    InstanceTracer& operator=(const InstanceTracer&) { return *this; }
};

}  // namespace Base

#endif
