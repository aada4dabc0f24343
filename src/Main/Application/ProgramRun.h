#ifndef MAIN_PROGRAMRUN_H
#define MAIN_PROGRAMRUN_H

#include "Base/Core/String.h"

#include <functional>

namespace Main {

// Logs a user in with a name and a password; throws Base::InvalidLoginException when refused.
using LoginFunction = std::function<void(const Base::String& userName, const Base::String& password)>;

// The automatic login of the program's start: the user named by "Debug.AutoLogin.Username" with the
// password of "Debug.AutoLogin.Password", through the login given. A refused login is reported on
// the standard error and in the error log, naming the user but never the password; false then.
bool loginAutomatically(const LoginFunction& login);

// The whole life of the program kestrelle: start-up, the event loop and the shutdown in order.
// Returns the exit code.
int runProgram(int argc, char** argv);

}  // namespace Main

#endif
