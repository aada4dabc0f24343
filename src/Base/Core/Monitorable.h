#ifndef BASE_MONITORABLE_H
#define BASE_MONITORABLE_H

#include <ostream>

namespace Base {

// An object that can describe itself on a wide stream.
class Monitorable {
public:
    virtual ~Monitorable() = default;
    virtual void printToStream(std::wostream& stream) const = 0;
};

inline std::wostream& operator<<(std::wostream& stream, const Monitorable& object)
{
    object.printToStream(stream);
    return stream;
}

}  // namespace Base

#endif
