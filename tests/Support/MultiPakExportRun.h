#ifndef TESTS_SUPPORT_MULTIPAKEXPORTRUN_H
#define TESTS_SUPPORT_MULTIPAKEXPORTRUN_H

// One MultiPak export unit run as the plug-in's dispatch runs it (its export operation, then
// writeOutputFiles with the unit's first bricklet, the target folder, no suffix and the extension), with
// the export time fixed; and the comparison of a written file with a golden one.

#include "PlugIns/MultiPakOut/Exporters/ExporterBase.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "Support/MultiPakRead.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

// 2026-01-15 09:30:00 UTC.
inline void fixMultiPakExportTime(PlugIn::ExporterBase& exporter)
{
    exporter.setClock([] { return std::chrono::system_clock::from_time_t(1768469400); });
}

// The written file's path (8-bit), or empty when the export found nothing to write.
template <class Exporter>
std::string runMultiPakExport(Exporter& exporter, const PlugIn::BrickletInfo& first, const TemporaryFolder& folder,
                              const wchar_t* extension, bool overwrite = true)
{
    fixMultiPakExportTime(exporter);
    if (!exporter.exportData()) {
        return std::string();
    }
    const std::vector<Base::String> names =
        exporter.writeOutputFiles(first, folder.path().wstring(), Base::String(), extension, overwrite);
    return names.size() == 1 ? names.front().getString(false) : std::string();
}

// The written file byte for byte as tests/data/<golden> holds it; a differing file is copied into the
// test's working folder as "<golden name>-written<extension>" for a look.
inline void expectGoldenMultiPakFile(const std::string& written, const std::string& golden)
{
    const std::string expected = readTextFile(testDataPath(golden));
    EXPECT_FALSE(expected.empty()) << golden;
    const std::string actual = readTextFile(written);
    if (actual != expected) {
        const std::filesystem::path name(golden);
        const std::string copy = "./" + name.stem().string() + "-written" + name.extension().string();
        writeTextFile(copy, actual);
        ADD_FAILURE() << "not the golden file " << golden << "; written into " << copy;
    }
}

#endif
