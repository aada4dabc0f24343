// The structure writer that an experiment gives.
#include "ExperimentFiles.h"

#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Structure/ExperimentStructureWriter.h"
#include "Store/Markup/Writing/XmlMatchWriter.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

TEST(WorkspaceStandInsTest, StructureWriterOfAnExperimentWritesItsFirstStructure)
{
    TemporaryFolder folder;
    CallLog log;
    RecordingExperiment experiment(log, L"E", L"", L"", L"", L"", L"", L"");
    Store::ExperimentStructureWriterFactory factory;
    // Both refusals come from the factory, before there is a writer: first for a null experiment,
    // then for one without structures.
    EXPECT_EQ(thrownMessage<Store::StoreException>([&] { factory.createFileExperimentStructureWriter(nullptr); }),
              L"No experiment given at creation of ExperimentStructureWriter");
    // The file name is set beforehand because the second message quotes it together with the
    // experiment's name.
    experiment.setFileName(L"/x/E.xml");
    EXPECT_EQ(thrownMessage<Store::StoreException>([&] { factory.createFileExperimentStructureWriter(&experiment); }),
              L"Experiment E of XML file /x/E.xml has no experiment structure to write");

    // Each structure gets its own file, so the files found afterwards tell which of them was
    // written.
    experiment.addExperimentStructure(
        new RecordingStructure(log, L"First", L"", L"", Base::String(folder.file("First.xml"), false)));
    experiment.addExperimentStructure(
        new RecordingStructure(log, L"Second", L"", L"", Base::String(folder.file("Second.xml"), false)));
    // The same experiment is accepted now that it has structures. The call returns a bare pointer,
    // which the unique_ptr takes over.
    std::unique_ptr<Store::ExperimentStructureWriter> writer(factory.createFileExperimentStructureWriter(&experiment));
    writer->write();
    EXPECT_TRUE(fs::exists(folder.file("First.xml")));
    // Second was added and has a valid path, so its missing file shows that write stops after the
    // first structure.
    EXPECT_FALSE(fs::exists(folder.file("Second.xml")));
}

}  // namespace
