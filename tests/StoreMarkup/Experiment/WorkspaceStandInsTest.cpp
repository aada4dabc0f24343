// What the window-description classes promise the experiment documents before window descriptions are
// read and written, and the structure writer that an experiment gives.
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

TEST(WorkspaceStandInsTest, WindowDescriptionIsWrittenAroundTheOwnersWindows)
{
    CallLog log;
    RecordingExperiment owner(log, L"E", L"", L"", L"", L"", L"", L"");
    Store::XmlMatchWriter writer(L"/x/E.xml", &owner);
    Base::String fileName;
    EXPECT_EQ(&writer.getFileName(fileName), &fileName);
    EXPECT_EQ(fileName, L"/x/E.xml");
    EXPECT_EQ(writer.getWindowOwner(), &owner);

    std::ostringstream empty;
    int indentation = 2;
    writer.writeWindowDescription(empty, indentation);
    EXPECT_EQ(empty.str(), "\r\n  <WindowDescription>\r\n  </WindowDescription>\r\n");
    EXPECT_EQ(indentation, 2);

    owner.createWindow(L"W", L"c");
    std::ostringstream withWindows;
    EXPECT_EQ(thrownMessage<Store::StoreException>([&] { writer.writeWindowDescription(withWindows, indentation); }),
              L"Writing the window description of XML file /x/E.xml is not supported yet");
}

TEST(WorkspaceStandInsTest, WindowDescriptionsAreReadThroughTheHandler)
{
    TemporaryFolder temporary;
    const std::string folder = temporary.file("Experiments/");
    copyFixture(folder);
    ReadSetup setup;
    ScopedWorkspaceDocuments none(nullptr);
    writeTextFile(folder + "Demo.xml",
                  experimentDocument(std::string(oneInstrument) +
                                         "  <WindowDescription>\n    <Window name=\"W\" caption=\"c\"><Layout>"
                                         "<BoxSpecification/></Layout></Window>\n  </WindowDescription>\n",
                                     ""));
    EXPECT_EQ(relativeTo({thrownText<Store::StoreException>([&] { setup.read(folder + "Demo.xml"); })}, folder).front(),
              "Reading the window description of XML file <f>/Demo.xml is not supported yet");
    EXPECT_EQ(RecordingExperiment::alive(), 0);

    // An empty window description needs no reader.
    writeTextFile(folder + "Demo.xml", experimentDocument(std::string(oneInstrument) + "  <WindowDescription/>\n", ""));
    EXPECT_EQ(setup.read(folder + "Demo.xml")->getWindowCount(), 0);
}

TEST(WorkspaceStandInsTest, StructureWriterOfAnExperimentWritesItsFirstStructure)
{
    TemporaryFolder folder;
    CallLog log;
    RecordingExperiment experiment(log, L"E", L"", L"", L"", L"", L"", L"");
    Store::ExperimentStructureWriterFactory factory;
    EXPECT_EQ(thrownMessage<Store::StoreException>([&] { factory.createFileExperimentStructureWriter(nullptr); }),
              L"No experiment given at creation of ExperimentStructureWriter");
    experiment.setFileName(L"/x/E.xml");
    EXPECT_EQ(thrownMessage<Store::StoreException>([&] { factory.createFileExperimentStructureWriter(&experiment); }),
              L"Experiment E of XML file /x/E.xml has no experiment structure to write");

    experiment.addExperimentStructure(
        new RecordingStructure(log, L"First", L"", L"", Base::String(folder.file("First.xml"), false)));
    experiment.addExperimentStructure(
        new RecordingStructure(log, L"Second", L"", L"", Base::String(folder.file("Second.xml"), false)));
    std::unique_ptr<Store::ExperimentStructureWriter> writer(factory.createFileExperimentStructureWriter(&experiment));
    writer->write();
    EXPECT_TRUE(fs::exists(folder.file("First.xml")));
    EXPECT_FALSE(fs::exists(folder.file("Second.xml")));
}

}  // namespace
