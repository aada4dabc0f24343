#ifndef TESTS_SUPPORT_VAMASEXPORTRUN_H
#define TESTS_SUPPORT_VAMASEXPORTRUN_H

// One VAMAS export unit run as the plug-in's dispatch runs it (exportData, then writeOutputFile with
// the unit's first bricklet, the target folder, no suffix), with the export time fixed.

#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/VamasOut/Exporters/ExporterBase.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

// 2026-01-15 09:30:00 UTC.
inline std::chrono::system_clock::time_point fixedExportTime()
{
    return std::chrono::system_clock::from_time_t(1768469400);
}

inline void fixExportTime(PlugIn::ExporterBase& exporter)
{
    exporter.setClock([] { return fixedExportTime(); });
}

// The written file's path (8-bit), or empty when the export found nothing to write.
inline std::string runExport(PlugIn::ExporterBase& exporter, const PlugIn::BrickletInfo& first,
                             const TemporaryFolder& folder, bool overwrite = true)
{
    fixExportTime(exporter);
    if (!exporter.exportData()) {
        return std::string();
    }
    const Base::String name = exporter.writeOutputFile(first, folder.path().wstring(), Base::String(), overwrite);
    return name.getString(false);
}

inline size_t countFiles(const TemporaryFolder& folder)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++count;
    }
    return count;
}

// The written file byte for byte as tests/data/<golden> holds it; a differing file is copied into the
// test's working folder as "<golden name>-written.vms" for a look.
inline void expectGoldenFile(const std::string& written, const std::string& golden)
{
    const std::string expected = readTextFile(testDataPath(golden));
    EXPECT_FALSE(expected.empty()) << golden;
    const std::string actual = readTextFile(written);
    if (actual != expected) {
        const std::string copy = "./" + std::filesystem::path(golden).stem().string() + "-written.vms";
        writeTextFile(copy, actual);
        ADD_FAILURE() << "not the golden file " << golden << "; written into " << copy;
    }
}

#endif
