// Experiment-structure documents read into structures that write down every call.
#include "Support/RecordingStructure.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Structure/ExperimentStructureReader.h"
#include "Store/Markup/Structure/XmlExperimentStructureReader.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>

namespace {

using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

const std::string xmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A structure document: the root's start tag up to its attributes, then `rest`.
std::string structureDocument(const std::string& rest)
{
    // `rest` has to finish the start tag itself, either with "/>" or with ">" followed by the
    // content and the end tag.
    return xmlDeclaration + "<ExperimentStructure xmlns=\"urn:kestrelle:experiment-documents\" " + rest + "\n";
}

// The structure fixtures, copied to a folder of their own (the reader makes kind folders beside them).
class StructureFixture {
public:
    StructureFixture()
    {
        fs::copy(testDataPath("StoreMarkup/Structure"), m_folder.path(), fs::copy_options::recursive);
    }
    // An empty name gives the Experiments folder with its trailing slash, which
    // ReferencesAreCheckedBeforeTheyAreOpened uses as a prefix for new files.
    std::string path(const std::string& name) const { return m_folder.file("Experiments/" + name); }
    std::string root() const { return m_folder.path().string(); }

private:
    TemporaryFolder m_folder;
};

// Reads the document; the calls name files below the fixture folder as "<folder>".
struct ReadResult {
    // Declared before the structure and so destroyed after it.
    Calls calls;
    std::unique_ptr<Store::ExperimentStructure> structure;
};

ReadResult readStructure(const std::string& path, const std::string& folder)
{
    ReadResult result;
    // Writes its calls straight into the result and is told the folder, so that paths can be shown
    // without the changing name of the temporary folder.
    RecordingStructureFactory factory(result.calls, folder);
    std::unique_ptr<Store::ExperimentStructureReader> reader(
        Store::ExperimentStructureReaderFactory().createFileExperimentStructureReader(
            Base::String(path, false), L"Experiment", L"Project", &factory));
    // read() hands over a bare pointer that the caller has to delete; reset() takes it at once.
    result.structure.reset(reader->read());
    return result;
}

// Runs the whole read for its exception and returns the message. A test can then ask
// RecordingStructure::alive() whether structures made before the failure are gone.
std::wstring readFailure(const std::string& path, const std::string& folder)
{
    return thrownMessage<Store::StoreException>([&] { readStructure(path, folder); });
}

TEST(StructureReaderTest, IncludesAreReadBeforeTheIncludingDocumentGoesOn)
{
    StructureFixture fixture;
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    capture.setLevel(Base::Errlog, L"Store", Base::Warning);
    const ReadResult result = readStructure(fixture.path("Structure.xml"), fixture.root());
    // The calls go depth first. Main is created before its include is read, Inner is filled before
    // it is added to Included, and Included is added to Main before Main's own instances follow.
    EXPECT_EQ(result.calls,
              (Calls{
                  "createExperimentStructure(Main, 2.1, Scanning set-up, <folder>/Experiments/Structure.xml, "
                  "Experiment, Project)",
                  "createExperimentStructure(Included, , , <folder>/Experiments/Included.xml, Experiment, Project)",
                  "createExperimentStructure(Inner, 1, , <folder>/Experiments/Deeper/Inner.xml, Experiment, Project)",
                  "Inner.addNewConnection(Lockin, out, Tip, modulation, blue)",
                  "Included.addNewExperimentStructure(Inner)",
                  "Included.addNewExperimentElementInstance(Lockin, Lockin_Amplifier, Electronics)",
                  "Main.addNewExperimentStructure(Included)",
                  "Main.addNewExperimentElementInstance(Tip, STM_Tip, Probes)",
                  "Tip.setDeploymentParameter(Bias, 1.5)",
                  "Tip.setDeploymentParameter(Mode, constant current)",
                  "Main.addNewExperimentElementInstance(Piezo, Piezo_Scanner, )",
                  "Piezo.setDeploymentParameter(Range, 10)",
                  "Main.addNewConnection(Tip, current, Piezo, feedback, )",
                  "Main.addNewConnection(Tip, current, Monitor, in, red)",
                  "Main.addNewConnection(Tip, current, $Channel, z, )",
                  "Main.addNewScript(Plain, print(1 < 2))",
                  "Main.addNewScript(Encoded, x = \"Grüße €\")",
                  "Main.addNewScript(Older, résumé €)",
                  "Main.addNewScript(Broken, )",
                  "Main.addNewScript(Other, )",
              }));
    // One warning for the instance without catalogue, one for the script that is no Base64; a
    // destination without colour is silent.
    const std::string main = fixture.path("Structure.xml");
    // Both are warnings and not failures: the calls above still hold Piezo with an empty catalogue
    // and the script Broken with an empty text. The script Other is empty as well but brings no
    // message.
    EXPECT_EQ(
        capture.getErrlogMessages(Base::Warning),
        (std::vector<std::string>{
            "Tag >ExperimentElementInstance< in XML file " + main + " has no or empty attribute catalogue",
            "Tag >ScriptCode< named Broken in XML file " + main + " holds text that is no Base64: it is left out"}));
    const std::vector<std::string> traced = capture.getTraceMessages(Base::Info);
    // front() of an empty vector is undefined, so the test has to stop here if nothing was traced.
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced.front(), "XESR: PARSING -> " + main);
    EXPECT_THAT(traced, ::testing::Contains("BESC: parsing " + fixture.path("Included.xml")));
    EXPECT_THAT(traced, ::testing::Contains("BESC: Continue Parsing -> " + main));
    EXPECT_THAT(traced, ::testing::Contains("XESR:   description = Scanning set-up"));
}

TEST(StructureReaderTest, ABareFileNameIsReadFromTheExperimentsFolder)
{
    const std::string folder = DocumentTestEnvironment::getUserDataFolder() + "/Experiments";
    // Has to lie in the user data folder before the reader looks for it, as the bare name gives no
    // other hint of where to search.
    writeTextFile(folder + "/Bare.xml", structureDocument("name=\"Bare\"/>"));
    CallLog calls;
    RecordingStructureFactory factory(calls, folder);
    Store::XmlExperimentStructureReader reader(L"Bare.xml", &factory, L"", L"");
    std::unique_ptr<Store::ExperimentStructure> structure(reader.read());
    EXPECT_EQ(calls, (Calls{"createExperimentStructure(Bare, , , <folder>/Bare.xml, , )"}));
    // The reader keeps the name as it was given, while the factory was called with the full path.
    EXPECT_EQ(reader.getFileName(), Base::String(L"Bare.xml"));
    EXPECT_EQ(reader.getExperimentStructureFactory(), &factory);
}

// References that lead back, out of the folder or to no regular file are refused before anything
// opens them, naming the document and the reference; nothing the factory made is left behind.
TEST(StructureReaderTest, ReferencesAreCheckedBeforeTheyAreOpened)
{
    StructureFixture fixture;
    TemporaryFolder elsewhere;
    // A valid document at a real place, so that the refusal of the absolute reference is due to
    // where it lies and not to a file that is absent or broken.
    writeTextFile(elsewhere.file("Other.xml"), structureDocument("name=\"Other\"/>"));
    const std::string experiments = fixture.path("");
    // Opening a pipe for reading blocks until someone writes to it, so a reader that opened first
    // and checked later would hang here instead of failing.
    ASSERT_EQ(::mkfifo((experiments + "Pipe.xml").c_str(), 0600), 0);
    fs::create_directory(experiments + "Folder.xml");
    // Writes a document whose sole content is one reference and returns its path, so that it can
    // stand directly in the table of cases below.
    const auto including = [&](const std::string& name, const std::string& reference) {
        writeTextFile(experiments + name,
                      structureDocument("name=\"X\">\n<ExperimentStructureURI fileSpec=\"" + reference +
                                        "\"/>\n</ExperimentStructure>"));
        return experiments + name;
    };
    struct Case {
        // `document` is the one that holds the bad reference, which is also the one the message
        // names; `failure` is the end of the message after that name.
        std::string document, reference, failure;
    };
    const std::vector<Case> cases{
        {fixture.path("Self.xml"), "Self.xml", " leads back to a document that is being read"},
        {fixture.path("CycleB.xml"), "CycleA.xml", " leads back to a document that is being read"},
        {fixture.path("Escape.xml"), "../Outside.xml", " leads out of the document's folder"},
        {including("Absolute.xml", elsewhere.file("Other.xml")), elsewhere.file("Other.xml"),
         " leads out of the document's folder"},
        {including("ToPipe.xml", "Pipe.xml"), "Pipe.xml", " names no regular file: " + experiments + "Pipe.xml"},
        {including("ToFolder.xml", "Folder.xml"), "Folder.xml",
         " names no regular file: " + experiments + "Folder.xml"},
    };
    for (const Case& c : cases) {
        // For the cycle the reading starts at CycleA.xml, which leads to CycleB.xml. It is B's
        // reference back to A that fails, so B is named although A was asked for.
        const std::string start = c.document == fixture.path("CycleB.xml") ? fixture.path("CycleA.xml") : c.document;
        EXPECT_EQ(Base::String(readFailure(start, fixture.root())).getString(false),
                  "Reference >" + c.reference + "< in XML file " + c.document + c.failure)
            << c.reference;
        // The structures of the outer documents exist already when a reference is refused; none of
        // them may outlive the exception.
        EXPECT_EQ(RecordingStructure::alive(), 0) << c.reference;
    }
}

TEST(StructureReaderTest, ADeepChainOfIncludesEndsWithAnError)
{
    TemporaryFolder folder;
    // More than the 32 levels allowed, so that the limit is what ends the reading and not the end
    // of the chain.
    const int length = 40;
    for (int i = 0; i < length; ++i) {
        // S0 refers to S1, S1 to S2 and so on up to S39, which refers to S40.
        writeTextFile(folder.file("Experiments/S" + std::to_string(i) + ".xml"),
                      structureDocument("name=\"S" + std::to_string(i) + "\">\n<ExperimentStructureURI fileSpec=\"S" +
                                        std::to_string(i + 1) + ".xml\"/>\n</ExperimentStructure>"));
    }
    // Closes the chain with a document that includes nothing, so every reference leads to a valid
    // file and the depth is the sole reason to fail.
    writeTextFile(folder.file("Experiments/S" + std::to_string(length) + ".xml"), structureDocument("name=\"End\"/>"));
    const std::wstring message = readFailure(folder.file("Experiments/S0.xml"), folder.path().string());
    // S0 is level 1, so S31 is level 32 and may still be read. Its reference to S32 would open
    // level 33 and is refused, with S31 as the document at fault.
    EXPECT_EQ(Base::String(message).getString(false),
              "Reference >S32.xml< in XML file " + folder.file("Experiments/S31.xml") +
                  " nests documents deeper than 32 levels");
    EXPECT_EQ(RecordingStructure::alive(), 0);
}

// What the schema lets through but the commands refuse, and a factory that makes nothing.
TEST(StructureReaderTest, CommandsRefuseWhatTheyCannotPlace)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Experiments/Case.xml");
    struct Case {
        // The failure is the complete message here, compared letter for letter, so the spelling in
        // the table has to match the reader's text exactly.
        std::string document, failure;
    };
    const std::vector<Case> cases{
        // Every global element may be the root; these have no context to go into.
        {"<DeploymentParameter xmlns=\"urn:kestrelle:experiment-documents\" name=\"p\" value=\"v\"/>",
         "No ExperimentElementInstance available for tag >DeploymentParameter< in XML file " + file},
        {"<SourceRef xmlns=\"urn:kestrelle:experiment-documents\" name=\"p\" port=\"v\"/>",
         "No XmlConnectionInfo availabe during parsing ExperimentStructure in file " + file},
        {"<DestinationRef xmlns=\"urn:kestrelle:experiment-documents\" name=\"p\" port=\"v\"/>",
         "No XmlConnectionInfo availabe during parsing ExperimentStructure in file " + file},
        // An empty value passes the schema and is refused all the same.
        {structureDocument(
             "name=\"R\"><ExperimentElementInstance name=\"I\" elementType=\"T\" catalogue=\"C\">"
             "<DeploymentParameter name=\"p\" value=\"\"/></ExperimentElementInstance></ExperimentStructure>"),
         "Tag >DeploymentParameter< in XML file " + file + " has no, empty, or wrong attribute value"},
    };
    for (const Case& c : cases) {
        // structureDocument() has put the XML declaration in already, while the other cases start
        // with their root element. A second declaration would make the document ill-formed before
        // a command is reached.
        writeTextFile(file, c.document.rfind("<?xml", 0) == 0 ? c.document : xmlDeclaration + c.document + "\n");
        EXPECT_EQ(Base::String(readFailure(file, "")).getString(false), c.failure);
        EXPECT_EQ(RecordingStructure::alive(), 0);
    }

    writeTextFile(file, structureDocument("name=\"R\"/>"));
    CallLog calls;
    RecordingStructureFactory factory(calls, "");
    // Makes the factory return null for a valid document. The reader has to turn that into an
    // error that names the file instead of working on a null structure.
    factory.returnNull = true;
    EXPECT_EQ(thrownMessage<Store::StoreException>(
                  [&] { Store::XmlExperimentStructureReader(Base::String(file, false), &factory, L"", L"").read(); }),
              L"No experiment structure made for XML file " + Base::String(file, false));
}

TEST(StructureReaderTest, AnInvalidDocumentReachesNoFactory)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Experiments/Invalid.xml");
    writeTextFile(file, structureDocument("name=\"R\">\n<Connection/>\n</ExperimentStructure>"));
    CallLog calls;
    RecordingStructureFactory factory(calls, "");
    const std::wstring message = thrownMessage<Store::XmlReadException>(
        [&] { Store::XmlExperimentStructureReader(Base::String(file, false), &factory, L"", L"").read(); });
    // Fixes the file and the line but leaves the column and the parser's wording after it open.
    EXPECT_EQ(message.rfind(L"XML file " + Base::String(file, false) + L", line 3, column ", 0), 0u)
        << Base::String(message).getString(false);
    // The root element itself is valid, yet no structure was asked for: the whole document is
    // checked before the first command runs.
    EXPECT_TRUE(calls.empty());
}

TEST(StructureReaderTest, AMissingFileIsNamedWithTheFamilysText)
{
    TemporaryFolder folder;
    const Base::String path(folder.file("absent.xml"), false);
    LogCapture capture;
    CallLog calls;
    RecordingStructureFactory factory(calls, "");
    // The exception carries the system's reason, while the log entry checked below has a text of
    // its own with the kind of document in it.
    EXPECT_EQ(thrownMessage<Store::StoreException>(
                  [&] { Store::XmlExperimentStructureReader(path, &factory, L"", L"").read(); }),
              L"File not found: " + path + L" (No such file or directory)");
    EXPECT_EQ(capture.getErrlogMessages(Base::Error),
              (std::vector<std::string>{"experimentStructure  definition file not found " + path.getString(false)}));
    EXPECT_TRUE(calls.empty());
}

TEST(StructureReaderTest, ANullFactoryIsRefusedWithoutAReader)
{
    // The refusal comes when the reader is made, so there is nothing to read or free. The delete
    // is there for the case that a reader comes back after all, which would otherwise leak.
    EXPECT_EQ(thrownMessage<Base::Exception>([] {
                  delete Store::ExperimentStructureReaderFactory().createFileExperimentStructureReader(L"a.xml", L"",
                                                                                                       L"", nullptr);
              }),
              L"NO ExperimentStructureFactory given at creation of ExperimentStructureReader");
}

}  // namespace
