#ifndef BASE_FAULTTRANSLATOR_H
#define BASE_FAULTTRANSLATOR_H

namespace Base {

// Turns processor faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL) on the calling thread into thrown
// Base::Exception objects. Every thread that runs the system's code installs it once.
void installFaultTranslator();

}  // namespace Base

// Throws the exception that belongs to a fault code; never returns.
extern "C" [[noreturn]] void base__cexcptTranslator(unsigned int code, void* records);

#endif
