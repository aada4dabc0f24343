#ifndef MAIN_PROGRAMRUN_H
#define MAIN_PROGRAMRUN_H

namespace Main {

// The whole life of the program kestrelle: start-up, the event loop and the shutdown in order.
// Returns the exit code.
int runProgram(int argc, char** argv);

}  // namespace Main

#endif
