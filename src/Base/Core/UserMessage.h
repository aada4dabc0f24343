#ifndef BASE_USERMESSAGE_H
#define BASE_USERMESSAGE_H

#include "Base/Core/String.h"

namespace Base {

// Receiver of progress texts meant for the user. Document readers and result writers accept a
// pointer to one, which may be null; nothing in the base library implements it.
class UserMessage {
public:
    UserMessage() = default;
    UserMessage(const UserMessage&) { }
    UserMessage& operator=(const UserMessage&) { return *this; }

    virtual void showMessage(String text) = 0;

protected:
    // Not deleted through this interface.
    ~UserMessage() = default;
};

}  // namespace Base

#endif
