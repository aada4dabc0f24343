// What the workspace classes promise the experiment documents before the workspace documents exist,
// and the structure writer that an experiment gives.
#include "ExperimentFiles.h"

#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Experiment/ViewSystemReader.h"
#include "Store/Markup/Experiment/ViewSystemWriter.h"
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

TEST(WorkspaceStandInsTest, ReadersKeepTheirPromisesAndHandTheReadingOn)
{
    CallLog log;
    TestViewSystem viewSystem("vs");
    Store::ViewSystemFactory viewSystems;

    EXPECT_EQ(thrownMessage([] { Store::ViewSystemReaderFactory().createFileViewSystemReader(L"v.xml", nullptr); }),
              L"Factory undefined at creation of ViewSystemReader");
    EXPECT_EQ(Store::ViewSystemParametersReaderFactory().createFileViewSystemParametersReader(L"p.viep", nullptr),
              nullptr);

    std::unique_ptr<Store::ViewSystemReader> reader(
        Store::ViewSystemReaderFactory().createFileViewSystemReader(L"/x/v.xml", &viewSystems));
    std::unique_ptr<Store::ViewSystemParametersReader> parameters(
        Store::ViewSystemParametersReaderFactory().createFileViewSystemParametersReader(L"/x/p.viep", &viewSystem));
    EXPECT_EQ(reader->getViewSystemFactory(), &viewSystems);
    EXPECT_EQ(parameters->getFileName(), L"/x/p.viep");
    EXPECT_EQ(parameters->getViewSystem(), &viewSystem);
    {
        ScopedWorkspaceDocuments none(nullptr);
        EXPECT_EQ(thrownMessage<Store::StoreException>([&] { reader->read(nullptr); }),
                  L"Reading the view-system document /x/v.xml is not supported yet");
        EXPECT_EQ(thrownMessage<Store::StoreException>([&] { parameters->read(); }),
                  L"Reading the view-system parameters document /x/p.viep is not supported yet");
    }
    RecordingWorkspaceDocuments documents(log);
    ScopedWorkspaceDocuments installed(&documents);
    delete reader->read(nullptr);
    parameters->read();
    EXPECT_THAT(log, ElementsAre("readViewSystem(/x/v.xml)", "readViewSystemParameters(/x/p.viep, vs)"));
}

TEST(WorkspaceStandInsTest, WritersKeepTheirPromisesAndHandTheWritingOn)
{
    const std::string experiments = DocumentTestEnvironment::getUserDataFolder() + "/Experiments/";
    CallLog log;
    TestViewSystem viewSystem("vs");
    TemporaryFolder folder;

    // A bare parameters file goes into the experiments folder; without a view system nothing is written.
    Store::XmlViewSystemParametersWriter bare(L"Bare.viep", &viewSystem);
    EXPECT_EQ(bare.getFileName(), Base::String(experiments + "Bare.viep", false));
    Store::XmlViewSystemParametersWriter(Base::String(folder.file("none.viep"), false), nullptr).write();
    Store::XmlViewSystemWriter(Base::String(folder.file("none.xml"), false), nullptr).write();
    EXPECT_TRUE(fs::is_empty(folder.path()));
    EXPECT_EQ(thrownMessage<Store::StoreException>([&] { bare.write(); }),
              Base::String("Writing the view-system parameters document " + experiments +
                               "Bare.viep is not supported "
                               "yet",
                           false));

    RecordingWorkspaceDocuments documents(log);
    ScopedWorkspaceDocuments installed(&documents);
    bare.write();
    Store::XmlViewSystemWriter(Base::String(folder.file("v.xml"), false), &viewSystem).write();
    EXPECT_THAT(relativeTo(log, folder.path().string() + "/"),
                ElementsAre("writeViewSystemParameters(" + experiments + "Bare.viep)", "writeViewSystem(<f>/v.xml)"));
}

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
