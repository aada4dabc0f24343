#ifndef BASE_FAULTTRANSLATOR_H
#define BASE_FAULTTRANSLATOR_H

namespace Base {

// Turns processor faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL) in the system's own code on the
// calling thread into thrown Base::Exception objects. Every thread that runs the system's code
// installs it; calling it again on the same thread is cheap. A fault on a thread without it,
// or inside a foreign library, is reported as a bugcheck and ends the program.
void installFaultTranslator();

}  // namespace Base

// Throws the exception that belongs to a fault code (0xC0000005 "Access violation", ...), after
// clearing the floating-point status and keeping the thread's floating-point control settings.
// The records are not used. Never returns.
extern "C" [[noreturn]] void base__cexcptTranslator(unsigned int code, void* records);

#endif
