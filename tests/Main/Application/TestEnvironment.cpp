// The test process's own application data folder, before any test reads the configuration.
#include "Support/MainTestEnvironment.h"

namespace {

const MainTestEnvironment::Preparation& preparation = []() -> const MainTestEnvironment::Preparation& {
    static MainTestEnvironment::Preparation instance;
    return instance;
}();

}  // namespace
