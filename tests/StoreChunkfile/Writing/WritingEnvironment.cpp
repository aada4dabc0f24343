/*
 * Points XDG_CONFIG_HOME at a temporary folder, writes a configuration file naming the result
 * folder there, and lets tests ask for that folder and change the length limit.
 */
#include "WritingEnvironment.h"

#include "Base/Config/Configuration.h"
#include "Support/TemporaryFolder.h"

#include <cstdlib>

namespace {

struct Environment {
    Environment()
    {
        ::setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
        resultFolder = folder.file("Results");
        writeTextFile(folder.file("config/Writing Test Company/WritingTests/WritingTests.cfg"),
                      "Store.Results.ResultsPath = " + resultFolder + "\n");
    }

    TemporaryFolder folder;
    std::string resultFolder;
};

// Built on the first call, so a static initialiser elsewhere that asks for the result folder still
// finds it prepared.
Environment& environment()
{
    static Environment instance;
    return instance;
}

// Before main: the configuration must find the file when it is first read.
const bool prepared = (environment(), true);

}  // namespace

namespace WritingEnvironment {

const std::string& getResultFolder()
{
    return environment().resultFolder;
}

void setMaxFileLength(int bytes)
{
    Base::Configuration::getInstance().setValue(Base::String(L"Store.Results.MaxFileLength"), bytes);
}

}  // namespace WritingEnvironment
