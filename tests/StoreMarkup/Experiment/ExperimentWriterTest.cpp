// Experiments written as experiment documents with their companions, and read back.
#include "ExperimentFiles.h"

#include "Base/Values/ValueKinds.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Experiment/ExperimentWriter.h"
#include "Store/Markup/Experiment/XmlExperimentWriter.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/LogCapture.h"
#include "Support/ThrownMessage.h"
#include "Support/XmlLint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
namespace fs = std::filesystem;

// Splits at CR LF only, so a lone line feed stays inside its line and shows up as a mismatch. Text
// after the last CR LF becomes a marked entry: "a\r\nb" gives "a" and "<unterminated> b".
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", begin)) {
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 2;
    }
    // Both an empty text and one that ends in CR LF leave begin at the end, so neither adds an
    // entry. A document whose last line lacks its CR LF fails the comparison through the marker.
    if (begin != text.size()) {
        lines.push_back("<unterminated> " + text.substr(begin));
    }
    return lines;
}

// Every file below the folder with its content, by path relative to the folder.
std::map<std::string, std::string> filesIn(const std::string& folder)
{
    // The map sorts by path, so two snapshots compare equal whatever order the directory iterator
    // delivers the entries in.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = readTextFile(entry.path().string());
        }
    }
    return files;
}

// An experiment with a structure that includes one in a subfolder, two instruments, two scripts,
// parameters in the groups "Scan" and "Active", a view system with parameters, a window and a window
// group, in the folder "Experiments" (or another one named) of a temporary folder.
struct ExperimentToWrite {
    // Declared first because the folder path is taken from it, and destroyed last, after the
    // experiment and the log.
    TemporaryFolder temporary;
    // Ends in a slash, because file names are appended to it directly.
    std::string folder;
    // Must stay declared before the experiment, which is constructed with it, so that it also
    // outlives the experiment.
    CallLog log;
    std::unique_ptr<RecordingExperiment> experiment;

    explicit ExperimentToWrite(const Base::String& description = L"", const Base::String& state = L"",
                               const std::string& folderName = "Experiments/")
        : folder(temporary.file(folderName))
    {
        // Creates the folder and "Sub" in one call. The writer reports an error for a missing
        // folder instead of making it, as the last test shows, so both must be there before the
        // first write.
        fs::create_directories(folder + "Sub");
        experiment = std::make_unique<RecordingExperiment>(log, L"Exp", L"", description, file("Exp.xml"),
                                                           file("ExpStructure.xml"), L"Exp.vsys", state);
        auto structure =
            std::make_unique<RecordingStructure>(log, L"ExpStructure", L"2", L"", file("ExpStructure.xml"));
        structure->addNewExperimentStructure(new RecordingStructure(log, L"Inner", L"", L"", file("Sub/Inner.xml")));
        structure->addNewExperimentElementInstance(L"Tip", L"Piezo", L"Std")->setDeploymentParameter(L"Axis", L"z");
        // After release() this function no longer deletes the structure; the pointer is the
        // experiment's from here on.
        experiment->addExperimentStructure(structure.release());
        // Tip is added before Piezo.X, but the document is expected to list Piezo.X first. The
        // scripts below are expected in the order they were added, and "a&b.py" also needs
        // escaping in XML.
        experiment->addInstrument(L"Tip", L"TipData", L"TipSet", L"v1", L"");
        experiment->addInstrument(L"Piezo.X", L"PiezoData", L"", L"", L"warm");
        experiment->addScriptURI(L"scripts/run.py");
        experiment->addScriptURI(L"a&b.py");
        StoringSetter& store = experiment->setter;
        store.addInstance(L"Tip", L"Piezo", L"Std");
        // The trailing true comes back as the first flag in
        // "setParameter(Tip,Piezo,Std,Lines,1,Integer 256,true,false)". Gain leaves it out and
        // comes back with false,false.
        store.add(L"Scan", L"Tip", L"Lines", std::make_unique<Base::Integer>(256), true);
        store.add(L"Active", L"Tip", L"Gain", std::make_unique<Base::Double>(0.5));
        auto viewSystem = std::make_unique<TestViewSystem>("built");
        TestView& view = viewSystem->addTestView(L"Z_Fw", L"Image", L"Tip", L"Display");
        // The value holds an ampersand and angle brackets, so it survives a round trip only if the
        // writer escapes it.
        view.setAttribute(L"colour", L"grey & <blue>");
        view.addTestProcessor(L"LineSlopeSubtractor", L"Slope").addParameter(L"Order", Base::Integer(1));
        experiment->setViewSystem(viewSystem.release());
        experiment->setViewSystemParametersURI(L"Exp.viep");
        experiment->createWindow(L"Main", L"Main window");
        experiment->createWindowGroup(L"Tools", L"Tool windows", L"tools.png", L"Main")->addWindowRef(L"Main");
        // Forgets whatever building the experiment has logged, so that a test can check that
        // writing alone leaves the log empty.
        log.clear();
    }

    Base::String file(const std::string& name) const { return Base::String(folder + name, false); }
    std::string document() const { return readTextFile(folder + "Exp.xml"); }

    // Makes a new writer for each call. Null writes the fixture's own experiment; any other
    // experiment goes to the same Exp.xml, which lets a test write a second experiment over the
    // first one's files.
    void write(Store::Experiment* toWrite = nullptr)
    {
        const std::unique_ptr<Store::ExperimentWriter> writer(
            Store::ExperimentWriterFactory().createFileExperimentWriter(
                file("Exp.xml"), toWrite != nullptr ? toWrite : experiment.get()));
        writer->write();
    }
};

// The root tag up to the version, left open: the tests append the attributes that vary and the
// closing bracket.
const char* const rootStart = "<Experiment xmlns=\"urn:kestrelle:experiment-documents\" "
                              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" name=\"Exp\" version=\"\"";

TEST(ExperimentWriterTest, WritesTheDocumentAndItsCompanions)
{
    LogCapture capture;
    // Has to be set before the write, since the steps checked at the end of this test are logged
    // at Info level.
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    ExperimentToWrite written;
    written.write();

    // Compares the text exactly, including the blank lines and the space in "name =". An
    // instrument leaves out attributes that are empty: Piezo.X has neither dataSetVariant nor
    // parameterSet. The root, by contrast, keeps its empty version.
    EXPECT_THAT(
        linesOf(written.document()),
        ElementsAre(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
            std::string(rootStart) + " experimentStructureURI=\"ExpStructure.xml\" viewSystemURI=\"Exp.vsys\">", "",
            "  <Instrument name =\"Piezo.X\" dataSet=\"PiezoData\" parameterSetVariant=\"warm\"/>", "",
            "  <Instrument name =\"Tip\" dataSet=\"TipData\" dataSetVariant=\"v1\" parameterSet=\"TipSet\"/>", "",
            "  <ScriptURI fileSpec=\"scripts/run.py\"/>", "  <ScriptURI fileSpec=\"a&amp;b.py\"/>", "",
            "  <ExperimentStructureParametersURI fileSpec=\"Exp.expp\"/>", "",
            "  <ViewSystemParametersURI fileSpec=\"Exp.viep\"/>", "", "  <WindowDescription>",
            "    <Window name=\"Main\" caption=\"Main window\">", "      <Layout>", "        <BoxSpecification/>",
            "      </Layout>", "    </Window>", "",
            "    <WindowGroup name=\"Tools\" caption=\"Tool windows\" icon=\"tools.png\" primaryWindow=\"Main\">",
            "      <WindowRef windowRef=\"Main\"/>", "    </WindowGroup>", "  </WindowDescription>", "</Experiment>"));
    // Writing must only read the experiment: a call that the recording objects log would appear
    // here.
    EXPECT_THAT(written.log, ElementsAre());
    // The complete list is compared, so a leftover file fails the test just as a missing one does.
    std::vector<std::string> names;
    for (const auto& file : filesIn(written.folder)) {
        names.push_back(file.first);
    }
    EXPECT_THAT(names, ElementsAre("Exp.expp", "Exp.viep", "Exp.vsys", "Exp.xml", "ExpStructure.xml", "Sub/Inner.xml"));
    EXPECT_TRUE(validatesAgainst(written.folder + "Exp.xml", "VaDU-Experiment.xsd"));
    EXPECT_TRUE(validatesAgainst(written.folder + "ExpStructure.xml", "VaDU-Structure.xsd"));
    EXPECT_TRUE(validatesAgainst(written.folder + "Sub/Inner.xml", "VaDU-Structure.xsd"));
    EXPECT_TRUE(validatesAgainst(written.folder + "Exp.expp", "VaDU-Parameters.xsd"));
    EXPECT_TRUE(validatesAgainst(written.folder + "Exp.vsys", "VaDU-ViewSystem.xsd"));
    EXPECT_TRUE(validatesAgainst(written.folder + "Exp.viep", "VaDU-ViewSystemParameters.xsd"));
    // The included structure lies in a subfolder and is referenced by its full path, unlike the
    // files beside the document, which are referenced by bare name.
    EXPECT_NE(readTextFile(written.folder + "ExpStructure.xml")
                  .find("<ExperimentStructureURI fileSpec=\"" + written.folder + "Sub/Inner.xml\"/>"),
              std::string::npos);

    std::vector<std::string> steps;
    for (const std::string& message : capture.getTraceMessages(Base::Info)) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. It drops messages that other parts of the store log at the same level.
        if (message.rfind("XEW:", 0) == 0) {
            steps.push_back(message);
        }
    }
    EXPECT_THAT(steps,
                ElementsAre("XEW:  write <Experiment>", "XEW:  write <Instrument>", "XEW:  write <ScriptURI>",
                            "XEW:  write <ExpermentStructureParametersURI>", "XEW:  write <ViewSystemParametersURI>",
                            "XEW:  write <WindowDescription>"));
}

TEST(ExperimentWriterTest, WrittenExperimentReadsBackTheSame)
{
    // The description mixes characters that XML must escape with a line feed, and all of them have
    // to come back unchanged. The state is set too, since the other tests leave it empty.
    ExperimentToWrite written(L"<tip> & \"probe\"\nline two", L"Idle");
    written.write();
    // Taken before the second write, which replaces these same files.
    const std::map<std::string, std::string> first = filesIn(written.folder);

    ReadSetup setup;
    std::unique_ptr<RecordingExperiment> back = setup.read(written.folder + "Exp.xml");
    // Checks only that these calls are present: further calls and a different order are accepted.
    // The text "<f>" stands for the folder, so the expectation does not depend on where the
    // temporary folder lies.
    EXPECT_THAT(
        relativeTo(setup.log, written.folder),
        IsSupersetOf(std::vector<std::string>{
            "createExperiment(Exp, , <tip> & \"probe\"\nline two, <f>/Exp.xml, ExpStructure.xml, Exp.vsys, Idle, "
            "Lab)",
            "ExpStructure.addNewExperimentStructure(Inner)",
            "Tip.setDeploymentParameter(Axis, z)",
            "addInstrument(Piezo.X, PiezoData, , , warm)",
            "addInstrument(Tip, TipData, TipSet, v1, )",
            "addScriptURI(scripts/run.py)",
            "addScriptURI(a&b.py)",
            "setGroup(Active)",
            "setParameter(Tip,Piezo,Std,Gain,2,Double 0.5,false,false)",
            "setGroup(Scan)",
            "setParameter(Tip,Piezo,Std,Lines,1,Integer 256,true,false)",
            "setViewSystemParametersURI(Exp.viep)",
            "createViewSystem(Exp.vsys, Exp)",
            "createView(Z_Fw, Image, Tip, Display, )",
            "Z_Fw.setAttribute(colour, grey & <blue>)",
            "Slope.setCloneable(true)",
            "Z_Fw.addProcessor(Slope)",
            "setViewSystem(Exp.vsys)",
            "Slope.setParameterValue(Order, Integer 1)",
            "createWindow(Main, Main window)",
            "Main.setBorderStyle(noFrame)",
            "Main.setBoxLayout(auto, vertical)",
            "createWindowGroup(Tools, Tool windows, tools.png, Main)",
            "Tools.addWindowRef(Main)"}));

    // Written again, the experiment read back gives the same files.
    written.write(back.get());
    // Compares names and contents of all files, so it also catches a value that the reader drops
    // and the list above does not mention.
    EXPECT_EQ(filesIn(written.folder), first);
}

TEST(ExperimentWriterTest, OutputModesChooseTheParameterFiles)
{
    {
        // Has to be in place before the write. The enclosing block ends its life before the next
        // mode is set.
        ScopedSetting<int> mode(outputModeKey, 1, 0);
        ExperimentToWrite written;
        written.write();
        const std::vector<std::string> lines = linesOf(written.document());
        // Entry 10 is where the single parameter reference stands in the default mode. Here it is
        // followed by two more, one file for each group and one for Default, so the blank line
        // moves from entry 11 to entry 13.
        EXPECT_THAT(std::vector<std::string>(lines.begin() + 10, lines.begin() + 14),
                    ElementsAre("  <ExperimentStructureParametersURI fileSpec=\"Exp__Default.expp\"/>",
                                "  <ExperimentStructureParametersURI fileSpec=\"Exp__Active.expp\"/>",
                                "  <ExperimentStructureParametersURI fileSpec=\"Exp__Scan.expp\"/>", ""));
        for (const char* file : {"Exp__Default.expp", "Exp__Active.expp", "Exp__Scan.expp"}) {
            EXPECT_TRUE(validatesAgainst(written.folder + file, "VaDU-Parameters.xsd")) << file;
        }
        EXPECT_FALSE(fs::exists(written.folder + "Exp.expp"));
        EXPECT_TRUE(validatesAgainst(written.folder + "Exp.xml", "VaDU-Experiment.xsd"));
        ReadSetup setup;
        std::unique_ptr<RecordingExperiment> back = setup.read(written.folder + "Exp.xml");
        // Three files are read but only two groups are set below, because the fixture has no
        // parameter in the group Default and its file is still written and referenced.
        EXPECT_EQ(back->parameterFiles.size(), 3u);
        EXPECT_THAT(back->setter.calls,
                    ElementsAre("setGroup(Active)", "setParameter(Tip,Piezo,Std,Gain,2,Double 0.5,false,false)",
                                "setGroup(Scan)", "setParameter(Tip,Piezo,Std,Lines,1,Integer 256,true,false)"));
    }
    {
        ScopedSetting<int> mode(outputModeKey, 2, 0);
        ExperimentToWrite written;
        written.write();
        const std::vector<std::string> lines = linesOf(written.document());
        // With no parameter reference, entry 10 is the blank line that would have followed it. Two
        // blank lines therefore meet, and the view-system reference moves up from entry 12 to
        // entry 11.
        EXPECT_THAT(std::vector<std::string>(lines.begin() + 9, lines.begin() + 12),
                    ElementsAre("", "", "  <ViewSystemParametersURI fileSpec=\"Exp.viep\"/>"));
        EXPECT_TRUE(validatesAgainst(written.folder + "Exp.xml", "VaDU-Experiment.xsd"));
        for (const auto& file : filesIn(written.folder)) {
            EXPECT_EQ(file.first.find(".expp"), std::string::npos) << file.first;
        }
    }
}

TEST(ExperimentWriterTest, ViewSystemParametersFileIsMadeOnlyWhenAsked)
{
    struct Case {
        // The expected file name comes from this one with its last extension replaced:
        // "View.System.xml" gives "View.System.viep". A name without a dot gets the extension
        // appended, and an empty one yields no file even when generation is on.
        const wchar_t* viewSystemURI;
        bool generate;
        std::string element;  // empty: none
        const char* file;  // written into the folder, or null
    };
    for (const Case& test :
         {Case{L"Exp.vsys", false, "", nullptr},
          Case{L"Exp.vsys", true, "  <ViewSystemParametersURI fileSpec=\"Exp.viep\"/>", "Exp.viep"},
          Case{L"View.System.xml", true, "  <ViewSystemParametersURI fileSpec=\"View.System.viep\"/>",
               "View.System.viep"},
          Case{L"ViewSys", true, "  <ViewSystemParametersURI fileSpec=\"ViewSys.viep\"/>", "ViewSys.viep"},
          Case{L"", true, "", nullptr}}) {
        ScopedSetting<bool> generate(generateViepKey, test.generate, false);
        ExperimentToWrite written;
        // The fixture names a parameters file itself. Cleared, the setting alone decides whether
        // one is written.
        written.experiment->setViewSystemParametersURI(L"");
        // The references can only be set as a pair, so the present structure reference is fetched
        // to be passed back unchanged. The other strings just receive the remaining values.
        Base::String name, version, description, fileName, structureURI, viewSystemURI, state;
        written.experiment->getExperimentInfo(name, version, description, fileName, structureURI, viewSystemURI, state);
        written.experiment->setReferences(structureURI, test.viewSystemURI);
        written.write();

        const std::string document = written.document();
        const size_t at = document.find("<ViewSystemParametersURI");
        // Starts two characters early to take in the indentation and stops before the carriage
        // return. For a 46-character element at 500, the return is at 546 and the call is
        // substr(498, 48). A missing element compares as the empty string.
        EXPECT_EQ(at == std::string::npos ? std::string() : document.substr(at - 2, document.find('\r', at) - at + 2),
                  test.element);
        std::vector<std::string> viep;
        for (const auto& file : filesIn(written.folder)) {
            if (file.first.find(".viep") != std::string::npos) {
                viep.push_back(file.first);
            }
        }
        EXPECT_EQ(viep, test.file == nullptr ? std::vector<std::string>() : std::vector<std::string>{test.file});
        EXPECT_TRUE(validatesAgainst(written.folder + "Exp.xml", "VaDU-Experiment.xsd"));
    }
}

TEST(ExperimentWriterTest, ReferencesInTheDocumentsFolderAreWrittenBare)
{
    ExperimentToWrite written;
    // Both references are full paths, but only the first file lies directly in the document's
    // folder. The second, in "Sub", has to keep its full path.
    written.experiment->setReferences(written.file("ExpStructure.xml"), written.file("Sub/View.vsys"));
    written.experiment->setViewSystemParametersURI(written.file("Exp.viep"));
    written.write();
    const std::string root = linesOf(written.document())[1];
    EXPECT_EQ(root,
              std::string(rootStart) + " experimentStructureURI=\"ExpStructure.xml\" viewSystemURI=\"" +
                  written.folder + "Sub/View.vsys\">");
    EXPECT_NE(written.document().find("<ViewSystemParametersURI fileSpec=\"Exp.viep\"/>"), std::string::npos);
    // The view system is written where its reference points, not beside the document.
    EXPECT_TRUE(fs::exists(written.folder + "Sub/View.vsys"));
}

TEST(ExperimentWriterTest, ExperimentWithoutFolderPutsItsFilesIntoTheExperimentsFolder)
{
    const std::string experiments = DocumentTestEnvironment::getUserDataFolder() + "/Experiments/";
    ExperimentToWrite written;
    // This name has no folder part. The document still goes to the path given to the writer, while
    // the companions follow the name held by the experiment, and so go to the user data folder.
    written.experiment->setFileName(L"Loose.xml");
    written.write();
    EXPECT_NE(written.document().find("<ExperimentStructureParametersURI fileSpec=\"Exp.expp\"/>"), std::string::npos);
    EXPECT_TRUE(validatesAgainst(experiments + "Exp.expp", "VaDU-Parameters.xsd"));
    EXPECT_TRUE(fs::exists(experiments + "Exp.vsys"));
    EXPECT_TRUE(fs::exists(experiments + "Exp.viep"));
    // Guards against companions being placed beside the written document instead.
    EXPECT_FALSE(fs::exists(written.folder + "Exp.expp"));
}

TEST(ExperimentWriterTest, ReferencesIntoAFolderThatIsNoKindFolderKeepTheirFolder)
{
    // A bare name read from "Lab" is looked for in "Lab/Experiments": written bare, these references
    // would name files that are not there.
    ExperimentToWrite written(L"", L"", "Lab/");
    written.experiment->setReferences(written.file("ExpStructure.xml"), written.file("Exp.vsys"));
    written.write();
    // The same kind of references is shortened to bare names in a folder called "Experiments";
    // here the full paths must stay.
    EXPECT_EQ(linesOf(written.document())[1],
              std::string(rootStart) + " experimentStructureURI=\"" + written.folder +
                  "ExpStructure.xml\" viewSystemURI=\"" + written.folder + "Exp.vsys\">");

    ReadSetup setup;
    std::unique_ptr<RecordingExperiment> back = setup.read(written.folder + "Exp.xml");
    // The inner structure and the view system can appear in the log only if the reader found the
    // files through the references just written.
    EXPECT_THAT(relativeTo(setup.log, written.folder),
                IsSupersetOf(std::vector<std::string>{"ExpStructure.addNewExperimentStructure(Inner)",
                                                      "Tip.setDeploymentParameter(Axis, z)",
                                                      "createViewSystem(<f>/Exp.vsys, Exp)"}));
    EXPECT_THAT(back->setter.calls,
                ElementsAre("setGroup(Active)", "setParameter(Tip,Piezo,Std,Gain,2,Double 0.5,false,false)",
                            "setGroup(Scan)", "setParameter(Tip,Piezo,Std,Lines,1,Integer 256,true,false)"));
}

TEST(ExperimentWriterTest, ParametersOfAnExperimentOutsideAKindFolderGoWhereItsReaderLooks)
{
    // From a folder that is no kind folder, a bare reference names a file in the "Experiments" folder
    // inside it; a reference with a folder part names one beside the document.
    TemporaryFolder temporary;
    const std::string lab = temporary.file("Lab/");
    copyFixture(lab + "Experiments/");
    fs::copy(lab + "Experiments/Demo.xml", lab + "Demo.xml");
    // The fixture's parameter references have a folder part, so the files they name must also
    // exist beside the copied document for the first read.
    fs::copy(lab + "Experiments/Params", lab + "Params", fs::copy_options::recursive);
    ReadSetup first;
    std::unique_ptr<RecordingExperiment> experiment = first.read(lab + "Demo.xml");
    // Adds a value that the fixture lacks. Finding Columns with 128 after the second read shows
    // that the newly written parameters were used, not the copied ones.
    experiment->setter.add(L"Scan", L"Scanner", L"Columns", std::make_unique<Base::Integer>(128));

    Store::XmlExperimentWriter(Base::String(lab + "Demo.xml", false), experiment.get()).write();
    EXPECT_NE(readTextFile(lab + "Demo.xml").find("<ExperimentStructureParametersURI fileSpec=\"Demo.expp\"/>"),
              std::string::npos);
    // The bare reference "Demo.expp" checked above leads the reader to this place, so the file
    // must be here and not beside the document.
    EXPECT_TRUE(fs::exists(lab + "Experiments/Demo.expp"));
    EXPECT_FALSE(fs::exists(lab + "Demo.expp"));

    ReadSetup second;
    std::unique_ptr<RecordingExperiment> back = second.read(lab + "Demo.xml");
    EXPECT_THAT(back->setter.calls,
                ElementsAre("setGroup(Default)", "setParameter(Tip,Piezo,Standard,Gain,2,Double 0.5,false,false)",
                            "setGroup(Scan)",
                            "setParameter(Scanner,XYScanner,Standard,Columns,1,Integer 128,false,false)",
                            "setParameter(Scanner,XYScanner,Standard,Lines,1,Integer 256,true,false)"));
}

TEST(ExperimentWriterTest, FailuresLeaveTheDocumentsAsTheyWere)
{
    ExperimentToWrite written;
    written.write();
    const std::map<std::string, std::string> before = filesIn(written.folder);
    const std::string folder = written.folder;
    // Writes, keeps the error text, and only then runs the change, which removes the cause of the
    // failure. Each case thus starts without the fault of the one before. The folder in the text
    // is replaced by "<f>".
    auto failure = [&](const std::function<void()>& change) {
        const std::string message = thrownText<Store::StoreException>([&] { written.write(); });
        change();
        return relativeTo({message}, folder).front();
    };

    // A value the parameter file cannot hold.
    written.experiment->setter.add(L"Active", L"Tip", L"Raw", std::make_unique<Base::VRawValue>(Base::RawValue(1)));
    // The change sets the value to null, so that the writes of the following cases get past the
    // parameter file and fail for their own reason.
    EXPECT_EQ(failure([&] { written.experiment->setter.add(L"Active", L"Tip", L"Raw", nullptr, false, false, 8); }),
              "Unknown parameter data type >8< encountered during parameter save operation");
    EXPECT_EQ(filesIn(folder), before);

    {
        // A parameter kind that the view-system parameters document cannot hold.
        TestProcessor& slope = *static_cast<TestViewSystem&>(*written.experiment->viewSystem).views[0]->processors[0];
        slope.addParameter(L"Mode", Base::Integer(2)).setType(Base::ValueEnumeration);
        // Only the start is compared, because the message goes on with a line number. Removing the
        // last parameter takes away Mode and keeps Order.
        EXPECT_THAT(failure([&] { slope.parameters.pop_back(); }),
                    ::testing::StartsWith("Unexpected parameter type 4 - line "));
    }
    // The whole folder is compared, so a failure in one companion may neither alter another file
    // nor leave a new one behind.
    EXPECT_EQ(filesIn(folder), before);

    // Companions that would leave the folder.
    written.experiment->setReferences(written.file("ExpStructure.xml"), L"../View.vsys");
    EXPECT_EQ(failure([&] { written.experiment->setReferences(written.file("ExpStructure.xml"), L"Exp.vsys"); }),
              "Reference >../View.vsys< in XML file <f>/Exp.xml leads out of the document's folder");
    written.experiment->setViewSystemParametersURI(L"/tmp/x.viep");
    EXPECT_EQ(failure([&] { written.experiment->setViewSystemParametersURI(L"Exp.viep"); }),
              "Reference >/tmp/x.viep< in XML file <f>/Exp.xml leads out of the document's folder");
    {
        // In this mode the group name becomes part of a file name: "../../Evil" gives
        // "Exp__../../Evil.expp", whose slashes make it a path, and the writer refuses it. In the
        // default mode, in force again after this block, the group does no harm to the later
        // cases.
        ScopedSetting<int> mode(outputModeKey, 1, 0);
        written.experiment->setter.add(L"../../Evil", L"Tip", L"X", std::make_unique<Base::Integer>(1));
        EXPECT_EQ(failure([] {}),
                  "Element-parameter file name >Exp__../../Evil.expp< of experiment Exp in XML file "
                  "<f>/Exp.xml is not a plain file name");
    }
    // Three files have been added since the snapshot, so the equality used above no longer holds.
    // What must still hold is that Exp.xml itself keeps its old text.
    EXPECT_EQ(filesIn(folder).size(), before.size() + 3);
    EXPECT_EQ(filesIn(folder).at("Exp.xml"), before.at("Exp.xml"));

    // Nothing to write the structure from.
    written.experiment->structures.clear();
    EXPECT_EQ(failure([] {}), "Experiment Exp of XML file <f>/Exp.xml has no experiment structure to write");
    EXPECT_EQ(filesIn(folder).at("Exp.xml"), before.at("Exp.xml"));

    // A folder that does not exist.
    Store::XmlExperimentWriter missing(Base::String(folder + "Gone/Exp.xml", false), written.experiment.get());
    EXPECT_EQ(relativeTo({thrownText<Store::StoreException>([&] { missing.write(); })}, folder).front(),
              "Cannot create file ><f>/Gone/Exp.xml<: No such file or directory");
    // The factory rejects a null experiment at once, with a message of its own.
    EXPECT_EQ(thrownMessage([] { Store::ExperimentWriterFactory().createFileExperimentWriter(L"x.xml", nullptr); }),
              L"Error in ExperimentWriter: No Experiment!");
    // Constructed directly, the writer accepts null and complains only when write() is called,
    // with a StoreException that names the file.
    Store::XmlExperimentWriter none(Base::String(folder + "None.xml", false), nullptr);
    EXPECT_EQ(relativeTo({thrownText<Store::StoreException>([&] { none.write(); })}, folder).front(),
              "No experiment to write to XML file <f>/None.xml");
}

}  // namespace
