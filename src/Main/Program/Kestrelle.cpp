// The program kestrelle: a desktop browser and exporter of result files.
#include "Main/Application/ProgramRun.h"

int main(int argc, char** argv)
{
    return Main::runProgram(argc, argv);
}
