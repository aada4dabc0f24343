// sampledata: writes sample recordings through the result writers, for tests, benchmarks and a
// first look at the viewer. Same options, same files: the clock, the user and the creator are
// fixed (only the account name, taken from the system, differs between machines).
#include "SampleRecording.h"

#include "Base/Core/Exception.h"
#include "Base/Names/UserManager.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    SampleData::Options options;
    std::string error;
    std::string manifestPath;
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "--manifest") {
            manifestPath = arguments[i + 1];
        }
    }
    if (arguments.empty() || arguments.front() == "--help" || arguments.front() == "-help") {
        std::cout << SampleData::getUsage();
        return arguments.empty() ? 2 : 0;
    }
    if (!SampleData::parseOptions(arguments, options, error)) {
        std::cerr << "sampledata: " << error << "\n" << SampleData::getUsage();
        return 2;
    }
    try {
        Base::UserManager::getInstance().login(L"sample", L"");
        const SampleData::Manifest manifest = SampleData::writeRecording(options);
        if (manifestPath.empty()) {
            SampleData::printManifest(manifest, std::cout);
            std::cout.flush();
            if (!std::cout) {
                std::cerr << "sampledata: cannot write the manifest to the standard output\n";
                return 1;
            }
        } else {
            std::ofstream out(manifestPath, std::ios::binary | std::ios::trunc);
            SampleData::printManifest(manifest, out);
            // Closed here: most of a manifest is still in the stream's buffer, and only closing tells
            // whether it reached the file.
            out.close();
            if (!out) {
                std::cerr << "sampledata: cannot write the manifest " << manifestPath << "\n";
                return 1;
            }
        }
    } catch (const Base::Exception& exception) {
        std::cerr << "sampledata: " << Base::String(exception.getMessage()).getString(false) << "\n";
        return 1;
    } catch (const std::exception& exception) {
        std::cerr << "sampledata: " << exception.what() << "\n";
        return 1;
    }
    return 0;
}
