// chunkwalk: lists the chunks of a result file.
//
//     chunkwalk <result file> [-d <listing file>] [-brief]
//
// Without -d the listing goes to standard output. Without -brief it begins with the description
// of the format's base types. Exit code 0 when the file ends exactly behind a
// chunk (a finished file, or one still being written), 1 when it is damaged or cannot be read,
// 2 for a wrong command line or a listing that cannot be written.
#include "ChunkListing.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

int usage(const std::string& problem)
{
    std::cerr << "chunkwalk: " << problem << "\n"
              << "usage: chunkwalk <result file> [-d <listing file>] [-brief]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string resultFile;
    std::string listingFile;
    bool brief = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-d") {
            if (i + 1 >= argc) {
                return usage("-d needs the listing file");
            }
            listingFile = argv[++i];
        } else if (argument == "-brief") {
            brief = true;
        } else if (!argument.empty() && argument[0] == '-') {
            return usage("unknown option " + argument);
        } else if (resultFile.empty()) {
            resultFile = argument;
        } else {
            return usage("more than one result file");
        }
    }
    if (resultFile.empty()) {
        return usage("no result file");
    }
    const Base::String path(resultFile, false);
    if (listingFile.empty()) {
        ChunkListing listing(std::cout, "\n", brief);
        const bool clean = listing.list(path);
        std::cout.flush();
        // A listing that did not reach its reader (a full disk) is no listing.
        if (!std::cout) {
            std::cerr << "chunkwalk: cannot write the listing to the standard output\n";
            return 2;
        }
        return clean ? 0 : 1;
    }
    std::ofstream out(listingFile, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::cerr << "chunkwalk: cannot write the listing file " << listingFile << "\n";
        return 2;
    }
    // A listing file is a Windows text file (CR LF), so it reads the same wherever it is opened.
    ChunkListing listing(out, "\r\n", brief);
    const bool clean = listing.list(path);
    out.close();
    if (!out) {
        std::cerr << "chunkwalk: cannot write the listing file " << listingFile << "\n";
        return 2;
    }
    return clean ? 0 : 1;
}
