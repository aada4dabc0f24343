// Experiment documents read into recording experiments, with the documents they name.
#include "ExperimentFiles.h"

#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Experiment/XmlExperimentInfo.h"
#include "Store/Markup/Experiment/XmlExperimentReader.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/LogCapture.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
namespace fs = std::filesystem;

TEST(ExperimentReaderTest, FixtureGivesItsCallsInOrder)
{
    LogCapture capture;
    // Set before the read so that its trace is captured; the calls on the recording objects go to
    // setup.log.
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    ReadSetup setup;
    const std::string folder = fixtureFolder();
    std::unique_ptr<RecordingExperiment> experiment = setup.read(folder + "Demo.xml");

    // The whole log is compared, in order. Inner is created and filled before it is added to
    // DemoStructure, and the experiment gets the structure only when it is complete. The view
    // system follows, with a processor that names the element Tip, and then the instruments,
    // scripts and parameter files. The view-system parameters come after the view system, since
    // they look up the view and processor it made.
    EXPECT_THAT(
        relativeTo(setup.log, folder),
        ElementsAre("showMessage(Loading experiment 'Demo' ...)",
                    "createExperiment(Demo, 1.2, Demo & test, <f>/Demo.xml, DemoStructure.xml, Demo.vsys, Idle, Lab)",
                    "createExperimentStructure(DemoStructure, 3, , <f>/DemoStructure.xml, Demo, Lab)",
                    "createExperimentStructure(Inner, , , <f>/Inner.xml, Demo, Lab)",
                    "Inner.addNewExperimentElementInstance(Scanner, XYScanner, Standard)",
                    "DemoStructure.addNewExperimentStructure(Inner)",
                    "DemoStructure.addNewExperimentElementInstance(Tip, Piezo, Standard)",
                    "addExperimentStructure(DemoStructure)", "getViewFactory()", "getProcessorFactory()",
                    "getControllerFactory()", "createViewSystem(Demo.vsys, Demo)",
                    "createView(Z_Fw, Image, Tip, Display, )", "addView(Z_Fw)",
                    "createProcessor(LineSlopeSubtractor, Slope)", "Slope.setExperimentElement(Tip)",
                    "Slope.setCloneable(true)", "Z_Fw.addProcessor(Slope)", "setViewSystem(Demo.vsys)",
                    "addInstrument(Tip, TipData, TipSet, v1, )", "addInstrument(Piezo.X, PiezoData, , , warm)",
                    "addScriptURI(scripts/run.py)", "addExperimentStructureParametersURI(<f>/Demo__Default.expp)",
                    "setGroup(Default)", "setParameter(Tip,Piezo,Standard,Gain,2,Double 0.5,false,false)",
                    "addExperimentStructureParametersURI(<f>/Params/Demo__Scan.expp)", "setGroup(Scan)",
                    "setParameter(Scanner,XYScanner,Standard,Lines,1,Integer 256,true,false)",
                    "setViewSystemParametersURI(Demo.viep)", "findView(Z_Fw)", "Z_Fw.findProcessor(Slope)",
                    "Slope.setParameterValue(Order, Integer 1)", "createWindow(Main, Main window)",
                    "Main.setBorderStyle(noFrame)", "Main.setBoxLayout(auto, vertical)"));

    // The nested reads are framed in the trace as written, "Parsing" after the structure, "parsing" after
    // a parameter file.
    const std::vector<std::string> trace = relativeTo(capture.getTraceMessages(Base::Info), folder);
    // The line of 51 equals signs is expected under both the BEC and the XER prefix. IsSupersetOf
    // checks only that the lines are there, not their order or what else is traced.
    const std::string rule(51, '=');
    EXPECT_THAT(trace,
                IsSupersetOf(std::vector<std::string>{
                    "XER:  PARSING -> <f>/Demo.xml", "XER:  >Experiment<", "XER:    name = Demo",
                    "XEP:    description = Demo & test", "XEP:    experimentFile = <f>/Demo.xml",
                    "XER:    experimentStateRepresentative = Idle", "XER:  parsing DemoStructure.xml",
                    "XER:  Continue Parsing -> <f>/Demo.xml", "XVSR:  parsing <f>/Demo.vsys",
                    "XVSR:  Continue Parsing -> <f>/Demo.xml", "BEC:  >Instrument<", "BEC:    dataSet = TipData",
                    "BEC:  parsing <f>/Params/Demo__Scan.expp", "BEC:  Continue parsing -> <f>/Demo.xml",
                    "BEC:  " + rule, "XER:  " + rule}));
    // The reader's record points at the experiment it read.
    EXPECT_EQ(experiment->structures.size(), 1u);
}

TEST(ExperimentReaderTest, BareNameIsReadFromTheExperimentsFolderWithItsReferences)
{
    // The reader is given only Demo.xml, so the fixture must lie in the Experiments folder of the
    // user data. copyFixture overwrites what is there, so copies from an earlier run do not get in
    // the way.
    const std::string experiments = DocumentTestEnvironment::getUserDataFolder() + "/Experiments/";
    copyFixture(experiments);
    ReadSetup setup;
    // Built by hand because ReadSetup::read passes a message sink and keeps the reader to itself,
    // while the reader is needed afterwards.
    std::unique_ptr<Store::ExperimentReader> reader(Store::ExperimentReaderFactory().createFileExperimentReader(
        L"Demo.xml", nullptr, &setup.experiments, &setup.structures, &setup.viewSystems));
    // The caller owns the experiment that read returns.
    std::unique_ptr<Store::Experiment> experiment(reader->read(&setup.project));

    // The reader keeps the name as it was given, while the experiment factory was handed the full
    // path.
    EXPECT_EQ(reader->getFileName(), L"Demo.xml");
    // The factory returns the base type; the cast relies on the reader it makes for a file being
    // an XmlExperimentReader.
    auto* info = static_cast<Store::XmlExperimentReader*>(reader.get())->getXmlExperimentInfo();
    ASSERT_NE(info, nullptr);
    // The record points at the same object that the caller now owns, not at a copy.
    EXPECT_EQ(info->getExperiment(), experiment.get());
    const CallLog log = relativeTo(setup.log, experiments);
    EXPECT_THAT(
        log,
        IsSupersetOf(std::vector<std::string>{
            "createExperiment(Demo, 1.2, Demo & test, <f>/Demo.xml, DemoStructure.xml, "
            "Demo.vsys, Idle, Lab)",
            "createViewSystem(Demo.vsys, Demo)", "addExperimentStructureParametersURI(<f>/Params/Demo__Scan.expp)",
            "Slope.setParameterValue(Order, Integer 1)"}));
    // No sink, no message.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& call) { return call.rfind("show", 0) == 0; }),
              0);
}

TEST(ExperimentReaderTest, WithoutAProjectTheProjectNameIsEmpty)
{
    ReadSetup setup;
    const std::string folder = fixtureFolder();
    // Made without ReadSetup::read, which always passes its project.
    const std::unique_ptr<Store::ExperimentReader> reader(Store::ExperimentReaderFactory().createFileExperimentReader(
        Base::String(folder + "Demo.xml", false), nullptr, &setup.experiments, &setup.structures, &setup.viewSystems));
    std::unique_ptr<Store::Experiment> experiment(reader->read(nullptr));
    // The experiment is logged with "no project" and the structure with an empty project name, so
    // the missing project shows in a different form at each of the two factories.
    EXPECT_THAT(relativeTo(setup.log, folder),
                IsSupersetOf(std::vector<std::string>{
                    "createExperiment(Demo, 1.2, Demo & test, <f>/Demo.xml, DemoStructure.xml, Demo.vsys, Idle, "
                    "no project)",
                    "createExperimentStructure(DemoStructure, 3, , <f>/DemoStructure.xml, Demo, )"}));
}

TEST(ExperimentReaderTest, EmptyViewSystemReferenceReadsNoViewSystem)
{
    TemporaryFolder temporary;
    const std::string folder = temporary.file("Experiments/");
    copyFixture(folder);
    // The second argument empties viewSystemURI; the structure reference keeps its default. This
    // document has version 1 and neither a description nor a state, so the experiment is expected
    // with empty fields where the fixture has "Demo & test" and Idle.
    writeTextFile(folder + "Demo.xml",
                  experimentDocument(
                      std::string(oneInstrument) + "  <ViewSystemParametersURI fileSpec=\"Missing.viep\"/>\n", ""));
    ReadSetup setup;
    std::unique_ptr<RecordingExperiment> experiment = setup.read(folder + "Demo.xml");

    // The parameters file is recorded, but without a view system it is not looked for.
    EXPECT_THAT(relativeTo(setup.log, folder),
                ElementsAre("showMessage(Loading experiment 'Demo' ...)",
                            "createExperiment(Demo, 1, , <f>/Demo.xml, DemoStructure.xml, , , Lab)",
                            "createExperimentStructure(DemoStructure, 3, , <f>/DemoStructure.xml, Demo, Lab)",
                            "createExperimentStructure(Inner, , , <f>/Inner.xml, Demo, Lab)",
                            "Inner.addNewExperimentElementInstance(Scanner, XYScanner, Standard)",
                            "DemoStructure.addNewExperimentStructure(Inner)",
                            "DemoStructure.addNewExperimentElementInstance(Tip, Piezo, Standard)",
                            "addExperimentStructure(DemoStructure)", "addInstrument(Tip, TipData, , , )",
                            "setViewSystemParametersURI(Missing.viep)"));
    // The exact list above holds no getViewFactory or createViewSystem call, and the experiment is
    // left without a view system.
    EXPECT_EQ(experiment->getViewSystem(), nullptr);
}

// A read that fails after the experiment was made: the experiment, and the structures handed to it, are
// deleted, and the message names the document and what failed.
struct FailingRead {
    // Also the last part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // The whole text of Demo.xml, written over the copied one.
    std::string document;
    std::string expected;  // "<f>/" stands for the folder
    // False for the schema violation alone, where the document is refused before the factory is
    // asked.
    bool experimentMade;
};

class ExperimentReaderFailureTest : public ::testing::TestWithParam<FailingRead> { };

TEST_P(ExperimentReaderFailureTest, FailsCleanly)
{
    TemporaryFolder temporary;
    // Each case breaks its own copy, so the cases do not depend on each other or on their order.
    const std::string folder = temporary.file("Experiments/");
    copyFixture(folder);
    fs::create_directories(folder + "Folder.expp");
    // Opening a FIFO for reading normally waits until a writer comes, so the reader has to look at
    // the file type before it opens the file; otherwise this case would hang.
    ASSERT_EQ(::mkfifo((folder + "Fifo.expp").c_str(), 0600), 0);
    writeTextFile(folder + "Demo.xml", GetParam().document);

    ReadSetup setup;
    std::unique_ptr<RecordingExperiment> experiment;
    // The assignment is not reached when read throws, so experiment stays null and the counts
    // below tell whether the reader deleted what it had made.
    const std::string message = thrownText([&] { experiment = setup.read(folder + "Demo.xml"); });
    // relativeTo works on a log, so the message goes in as a log of one line.
    EXPECT_EQ(relativeTo({message}, folder).front(), GetParam().expected);
    // Tells the two stages apart: the experiment is made from the root element, before its
    // references are followed and its children handled.
    EXPECT_EQ(setup.experiments.created, GetParam().experimentMade ? 1 : 0);
    EXPECT_EQ(experiment, nullptr);
    EXPECT_EQ(RecordingExperiment::alive(), 0);
    EXPECT_EQ(RecordingStructure::alive(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExperimentReaderFailureTest,
    ::testing::Values(
        FailingRead{"EmptyDataSet", experimentDocument("  <Instrument name=\"Tip\" dataSet=\"\"/>\n"),
                    "Tag >Instrument< in XML file <f>/Demo.xml has no, empty, or wrong attribute dataSet", true},
        FailingRead{"EmptyScript", experimentDocument(std::string(oneInstrument) + "  <ScriptURI fileSpec=\"\"/>\n"),
                    "Tag >ScriptURI< in XML file <f>/Demo.xml has no, empty, or wrong attribute fileSpec", true},
        FailingRead{
            "EmptyParameterFile",
            experimentDocument(std::string(oneInstrument) + "  <ExperimentStructureParametersURI fileSpec=\"\"/>\n"),
            "Tag >ExperimentStructureParametersURI< in XML file <f>/Demo.xml has no, empty, or wrong "
            "attribute fileSpec",
            true},
        FailingRead{"EmptyViewSystemParameters",
                    experimentDocument(std::string(oneInstrument) + "  <ViewSystemParametersURI fileSpec=\"\"/>\n"),
                    "Tag >ViewSystemParametersURI< in XML file <f>/Demo.xml has no, empty, or wrong attribute "
                    "fileSpec",
                    true},
        FailingRead{"SchemaViolation", experimentDocument("  <ScriptURI fileSpec=\"a\"/>\n"),
                    "XML file <f>/Demo.xml, line 4, column 14: element 'ScriptURI' is not allowed for content model "
                    "'(Instrument+,ScriptURI*,ExperimentStructureParametersURI*,ViewSystemParametersURI?,"
                    "WindowDescription?)'",
                    false},
        FailingRead{"MissingStructure", experimentDocument(oneInstrument, "Demo.vsys", "Gone.xml"),
                    "Reference >Gone.xml< in XML file <f>/Demo.xml names no regular file: <f>/Gone.xml", true},
        FailingRead{"StructureOutsideTheFolder", experimentDocument(oneInstrument, "Demo.vsys", "../Outside.xml"),
                    "Reference >../Outside.xml< in XML file <f>/Demo.xml leads out of the document's folder", true},
        FailingRead{"StructureIsTheExperiment", experimentDocument(oneInstrument, "Demo.vsys", "Demo.xml"),
                    "Reference >Demo.xml< in XML file <f>/Demo.xml leads back to a document that is being read", true},
        FailingRead{"MissingParameterFile",
                    experimentDocument(std::string(oneInstrument) +
                                       "  <ExperimentStructureParametersURI fileSpec=\"Gone.expp\"/>\n"),
                    "Reference >Gone.expp< in XML file <f>/Demo.xml names no regular file: <f>/Gone.expp", true},
        FailingRead{"FifoAsParameterFile",
                    experimentDocument(std::string(oneInstrument) +
                                       "  <ExperimentStructureParametersURI fileSpec=\"Fifo.expp\"/>\n"),
                    "Reference >Fifo.expp< in XML file <f>/Demo.xml names no regular file: <f>/Fifo.expp", true},
        FailingRead{"FolderAsParameterFile",
                    experimentDocument(std::string(oneInstrument) +
                                       "  <ExperimentStructureParametersURI fileSpec=\"Folder.expp\"/>\n"),
                    "Reference >Folder.expp< in XML file <f>/Demo.xml names no regular file: <f>/Folder.expp", true},
        FailingRead{"ViewSystemOutsideTheFolder", experimentDocument(oneInstrument, "/etc/passwd"),
                    "Reference >/etc/passwd< in XML file <f>/Demo.xml leads out of the document's folder", true},
        FailingRead{
            "ViewSystemParametersOutsideTheFolder",
            experimentDocument(std::string(oneInstrument) + "  <ViewSystemParametersURI fileSpec=\"../../x.viep\"/>\n"),
            "Reference >../../x.viep< in XML file <f>/Demo.xml leads out of the document's folder", true}),
    [](const ::testing::TestParamInfo<FailingRead>& parameter) { return std::string(parameter.param.name); });

TEST(ExperimentReaderTest, FailuresAfterTheStructureDeleteTheExperiment)
{
    TemporaryFolder temporary;
    const std::string folder = temporary.file("Experiments/");
    copyFixture(folder);
    {
        // No view-system factory for a document that names a view system.
        ReadSetup setup;
        // read then passes a null view-system factory, although Demo.xml names Demo.vsys.
        setup.withViewSystemFactory = false;
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { setup.read(folder + "Demo.xml"); }),
                  L"Factory undefined at creation of ViewSystemReader");
        // Shows that the structure was already handed over, so the counts below check the deletion
        // of both the experiment and its structure.
        EXPECT_THAT(setup.log, ::testing::Contains("addExperimentStructure(DemoStructure)"));
    }
    EXPECT_EQ(RecordingExperiment::alive(), 0);
    EXPECT_EQ(RecordingStructure::alive(), 0);
    {
        // The view system fails part-way: it goes with the experiment.
        ReadSetup setup;
        // Makes the lookup of this parameter fail. The setting below has the read ask for it; in
        // the fixture's ordinary calls the name does not occur.
        setup.lookups.missing.insert(L"SlopeSubtraction");
        // Puts the setting back to false at the end of the block, also when an exception leaves
        // it, so later tests see the default.
        ScopedSetting<bool> hack(L"StoreMarkup.ViewSystemParameters.HackProcessorParameterValues", true, false);
        EXPECT_EQ(thrownText<Store::ProcessorParameterNotFoundException>([&] { setup.read(folder + "Demo.xml"); }),
                  "no parameter SlopeSubtraction in Slope");
        // The view system existed when the lookup failed, so TestViewSystem::alive() below checks
        // that it was deleted as well.
        EXPECT_THAT(setup.log, ::testing::Contains("createViewSystem(Demo.vsys, Demo)"));
    }
    EXPECT_EQ(RecordingExperiment::alive(), 0);
    EXPECT_EQ(TestViewSystem::alive(), 0);
    {
        // The factory makes no experiment.
        ReadSetup setup;
        // A null from the factory must stop the read with a message of its own, instead of letting
        // it go on with no experiment.
        setup.experiments.returnNull = true;
        EXPECT_EQ(
            relativeTo({thrownText<Store::StoreException>([&] { setup.read(folder + "Demo.xml"); })}, folder).front(),
            "No experiment made for XML file <f>/Demo.xml");
        EXPECT_EQ(RecordingStructure::alive(), 0);
    }
}

TEST(ExperimentReaderTest, NullArgumentsAreRefused)
{
    CallLog log;
    RecordingExperimentFactory experiments(log);
    RecordingStructureFactory structures(log, "");
    Store::ExperimentReaderFactory factory;
    // Both factories are checked when the reader is made, not when it reads, so x.xml need not
    // exist.
    EXPECT_EQ(
        thrownMessage([&] { factory.createFileExperimentReader(L"x.xml", nullptr, nullptr, &structures, nullptr); }),
        L"ExperimentReader: Factories missing");
    EXPECT_EQ(
        thrownMessage([&] { factory.createFileExperimentReader(L"x.xml", nullptr, &experiments, nullptr, nullptr); }),
        L"ExperimentReader: Factories missing");
    // The view-system factory and the message sink may be missing.
    std::unique_ptr<Store::ExperimentReader> reader(
        factory.createFileExperimentReader(L"x.xml", nullptr, &experiments, &structures, nullptr));
    EXPECT_EQ(reader->getExperimentFactory(), &experiments);
    EXPECT_EQ(reader->getExperimentStructureFactory(), &structures);
    // There is no record before read has run; the bare-name test finds it set after the read.
    EXPECT_EQ(static_cast<Store::XmlExperimentReader*>(reader.get())->getXmlExperimentInfo(), nullptr);

    // Making a reader, or failing to, calls neither factory.
    EXPECT_TRUE(log.empty());
}

}  // namespace
