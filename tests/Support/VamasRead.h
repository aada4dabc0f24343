#ifndef TESTS_SUPPORT_VAMASREAD_H
#define TESTS_SUPPORT_VAMASREAD_H

// A VAMAS file as an outside program reads it: xyconv (Debian's libxy-bin) converts it into text
// columns, one "### block #<n> <identifier>" section per block with "# key: value" lines, a column
// header and one "x<TAB>y" row per ordinate value.

#include "Support/RunProgram.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct VamasReadBlock {
    std::string identifier;
    std::map<std::string, std::string> metadata;
    std::vector<double> x;
    std::vector<double> y;
};

struct VamasRead {
    bool converted = false;  // xyconv ran and accepted the file
    std::string output;
    std::vector<VamasReadBlock> blocks;
};

inline VamasRead readVamasFile(const std::string& path)
{
    VamasRead read;
    const ProgramRun run = runProgram("xyconv", {"-t", "vamas", path, "-"}, ProgramOptions{{}, {}, false, 0});
    read.output = run.output;
    read.converted = run.started && run.exitCode == 0 && run.output.find("Error") == std::string::npos;
    if (!read.converted) {
        return read;
    }
    for (const std::string& line : run.lines) {
        if (line.rfind("### block #", 0) == 0) {
            read.blocks.emplace_back();
            const size_t blank = line.find(' ', 11);
            read.blocks.back().identifier = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        } else if (read.blocks.empty() || line.empty()) {
            continue;
        } else if (line[0] == '#') {
            const size_t colon = line.find(": ");
            if (colon != std::string::npos) {
                read.blocks.back().metadata[line.substr(2, colon - 2)] = line.substr(colon + 2);
            }
        } else {
            std::istringstream row(line);
            double x = 0.0;
            double y = 0.0;
            if (row >> x >> y) {
                read.blocks.back().x.push_back(x);
                read.blocks.back().y.push_back(y);
            }
        }
    }
    return read;
}

#endif
