// One application object for the whole program, in its own application data folder.
#include "Support/TestApplication.h"

namespace {

const bool registered = TestApplication::registerEnvironment();

}  // namespace
