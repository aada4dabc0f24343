// Experiment-structure documents written from recording structures and read back.
#include "Support/RecordingStructure.h"

#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/Structure/ExperimentStructureReader.h"
#include "Store/Markup/Structure/XmlExperimentStructureWriter.h"

#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

namespace {

using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

// Whether xmllint finds the file valid against the library's structure schema.
bool validates(const std::string& file)
{
    // The schema name is appended straight to the directory text, so that text has to end with a
    // separator. Single quotes keep a path with blanks together as one word for the shell.
    const std::string schema = Store::SchemaStore().getDirectory().getString(false) + "VaDU-Structure.xsd";
    const std::string command = "xmllint --noout --schema '" + schema + "' '" + file + "' 2>/dev/null";
    // Zero is the exit status for a valid file. Any other status counts as not valid, including
    // the one the shell gives when xmllint cannot be started, and since its error output is
    // dropped, the reason does not show in the test's output.
    return std::system(command.c_str()) == 0;
}

// Everything a structure holds, with its included structures, as text.
std::string describe(const Store::ExperimentStructure& structure, const std::string& indent = "")
{
    // The text serves as the equality test for two structures: the round-trip test compares the
    // text of the built one with that of the one read back. Order counts, because instances,
    // parameters, connections and scripts are listed as the structure returns them.
    std::ostringstream out;
    Base::String name, version, description, fileName;
    structure.getExperimentStructureInfo(name, version, description, fileName);
    out << indent << "structure " << name.getString(false) << " | " << version.getString(false) << " | "
        << description.getString(false) << " | " << fileName.getString(false) << "\n";
    for (Store::ExperimentElementInstance* instance : structure.getExperimentElementInstance()) {
        out << indent << " instance " << instance->getName().getString(false) << " "
            << instance->getElementType().getString(false) << " " << instance->getCatalogName().getString(false)
            << "\n";
        for (Base::String parameter : instance->getDeploymentParameterNames()) {
            Base::String value;
            // Parameters are fetched in two steps, first the names and then the value for each
            // name, because the instance gives out its values by name.
            instance->getDeploymentParameter(parameter, value);
            out << indent << "  " << parameter.getString(false) << " = " << value.getString(false) << "\n";
        }
    }
    for (const auto& connection : structure.getConnections()) {
        out << indent << " connection " << connection.first.getString(false) << " -> "
            << connection.second.getString(false) << "\n";
    }
    for (const auto& script : structure.getScriptCode()) {
        out << indent << " script " << script.first.getString(false) << " = " << script.second.getString(false) << "\n";
    }
    // Each level of inclusion adds two blanks of indent, so an include that turns up at the wrong
    // depth changes the text. The recursion has no guard against cycles and must be given
    // structures that do not include themselves.
    for (Store::ExperimentStructure* included : structure.getExperimentStructure()) {
        out << describe(*included, indent + "  ");
    }
    return out.str();
}

// The caller owns the returned structure. The factory and the reader live only for this call, so
// the structure outlives both, while the calls made during the read stay in the caller's log.
std::unique_ptr<Store::ExperimentStructure> readBack(const std::string& file, CallLog& calls)
{
    RecordingStructureFactory factory(calls, "");
    std::unique_ptr<Store::ExperimentStructureReader> reader(
        Store::ExperimentStructureReaderFactory().createFileExperimentStructureReader(Base::String(file, false), L"",
                                                                                      L"", &factory));
    return std::unique_ptr<Store::ExperimentStructure>(reader->read());
}

// One main structure includes First, which in turn includes Second in a subfolder. All three are
// written by a single call, checked against the schema, read back through Main.xml alone and
// compared as text.
TEST(StructureWriterTest, StructuresWithIncludesReadBackTheSame)
{
    // From a folder that is no kind folder a bare include is looked for in the "Experiments" folder inside
    // it: an include beside the document is written with its folder there.
    for (const char* folderName : {"Experiments/", "Lab/"}) {
        // Both passes run the same checks, so the folder name is attached to a failure to tell
        // which pass it came from.
        SCOPED_TRACE(folderName);
        TemporaryFolder folder;
        const std::string experiments = folder.file(folderName);
        // This makes the document's folder and its Sub folder in one go. The writer does not make
        // folders itself, so both have to exist before the write.
        fs::create_directories(experiments + "Sub");
        CallLog built;
        RecordingStructure main(built, L"Main", L"", L"", Base::String(experiments + "Main.xml", false));
        auto* first = new RecordingStructure(built, L"First", L"1.0", L"First level",
                                             Base::String(experiments + "First.xml", false));
        // First is made with new and handed over to main, and Second is handed over to First in
        // the same way; the test itself deletes neither.
        main.addNewExperimentStructure(first);
        // The description holds characters that XML treats specially. A plain tab in an attribute
        // value would come back as a blank, because XML parsers normalise it, so the texts match
        // only if the tab is written as a character reference.
        auto* second = new RecordingStructure(built, L"Second", L"2", L"Quotes \" & <angles> \t tabbed",
                                              Base::String(experiments + "Sub/Second.xml", false));
        first->addNewExperimentStructure(second);

        Store::ExperimentElementInstance* tip = main.addNewExperimentElementInstance(L"Tip", L"STM_Tip", L"Probes");
        tip->setDeploymentParameter(L"Bias", L"1.5");
        tip->setDeploymentParameter(L"Mode", L"constant current");
        main.addNewExperimentElementInstance(L"Piezo", L"Piezo_Scanner", L"")->setDeploymentParameter(L"Range", L"10");
        main.addNewConnection(L"Tip", L"current", L"Piezo", L"feedback", L"");
        // There is no instance called Monitor: a connection is written and read back without its
        // ends being looked up among the instances.
        main.addNewConnection(L"Tip", L"current", L"Monitor", L"in", L"red");
        // The code holds a line break and both kinds of quotes, and the next script holds
        // characters outside ASCII. Script code is stored in Base64, so its line break is not
        // touched by the parser's handling of line ends.
        main.addNewScript(L"Init", L"print('x')\nprint(\"y\")");
        main.addNewScript(L"Units", L"Größe = 5 µm € ✓");
        first->addNewExperimentElementInstance(L"Lockin", L"Lockin_Amplifier", L"Electronics");
        // Lockin belongs to First and Tip to Main, so this connection in Second names instances of
        // other documents.
        second->addNewConnection(L"Lockin", L"out", L"Tip", L"modulation", L"blue");

        Store::XmlExperimentStructureWriter(&main).write();
        // The included files are checked as well, since writing the main structure also writes the
        // structures below it.
        for (const char* file : {"Main.xml", "First.xml", "Sub/Second.xml"}) {
            EXPECT_TRUE(validates(experiments + file)) << file;
        }
        CallLog read;
        const std::unique_ptr<Store::ExperimentStructure> back = readBack(experiments + "Main.xml", read);
        // File names are part of the compared text, so each include has to lead back to the very
        // path it was written to, in both folders.
        EXPECT_EQ(describe(*back), describe(main));
    }
}

// One include beside the document, one instance with one parameter, one source with two
// destinations and one script, in the order of the document. (A bare include is read back from
// the document's folder when that is a kind folder such as "Experiments".)
TEST(StructureWriterTest, LinesComeInTheDocumentsOrder)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Experiments/Main.xml");
    fs::create_directories(folder.file("Experiments"));
    CallLog built;
    RecordingStructure main(built, L"Main", L"", L"", Base::String(file, false));
    // Inc.xml is written along with Main.xml, which is what allows the include to be followed when
    // Main.xml is read back below.
    main.addNewExperimentStructure(
        new RecordingStructure(built, L"Inc", L"", L"", Base::String(folder.file("Experiments/Inc.xml"), false)));
    main.addNewExperimentElementInstance(L"Tip", L"STM_Tip", L"")->setDeploymentParameter(L"Bias", L"1.5");
    // This connection and the next share the source Tip and current, so they end up in one
    // Connection element with two destinations, in the order in which they were added.
    main.addNewConnection(L"Tip", L"current", L"Monitor", L"in", L"red");
    main.addNewConnection(L"Tip", L"current", L"Piezo", L"feedback", L"");
    main.addNewConnection(L"Z.first", L"out", L"Y", L"in", L"");
    main.addNewScript(L"s", L"abc");
    Store::XmlExperimentStructureWriter(&main).write();
    // The comparison covers every byte, including the line ends. Empty values are not treated
    // alike: version and catalogue are written as empty attributes, while description and colour
    // are left out. The script text abc appears in Base64 as YWJj.
    EXPECT_EQ(readTextFile(file),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<ExperimentStructure xmlns=\"urn:kestrelle:experiment-documents\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
              "                     name=\"Main\" version=\"\">\r\n"
              "\r\n"
              "  <ExperimentStructureURI fileSpec=\"Inc.xml\"/>\r\n"
              "\r\n"
              "  <ExperimentElementInstance name=\"Tip\" elementType=\"STM_Tip\" catalogue=\"\">\r\n"
              "    <DeploymentParameter name=\"Bias\" value=\"1.5\"/>\r\n"
              "  </ExperimentElementInstance>\r\n"
              "\r\n"
              "  <Connection>\r\n"
              "    <SourceRef name=\"Tip\" port=\"current\"/>\r\n"
              "    <DestinationRef name=\"Monitor\" port=\"in\" colour=\"red\"/>\r\n"
              "    <DestinationRef name=\"Piezo\" port=\"feedback\"/>\r\n"
              "  </Connection>\r\n"
              "\r\n"
              // The text form splits at the first dot: a dot in a source name moves into the port.
              "  <Connection>\r\n"
              "    <SourceRef name=\"Z\" port=\"first.out\"/>\r\n"
              "    <DestinationRef name=\"Y\" port=\"in\"/>\r\n"
              "  </Connection>\r\n"
              "\r\n"
              "  <ScriptCode format=\"base\" name=\"s\">\r\n"
              "YWJj\r\n"
              "  </ScriptCode>\r\n"
              "\r\n"
              "</ExperimentStructure>\r\n");
    EXPECT_TRUE(validates(file));
    CallLog read;
    readBack(file, read);
    // Joined, the source reads Z.first.out both before and after the round trip, so a comparison
    // of joined texts would not show that the dot has moved. The recorded call does: the name is
    // now Z and the port first.out.
    EXPECT_THAT(read, ::testing::Contains("Main.addNewConnection(Z, first.out, Y, in, )"));
}

TEST(StructureWriterTest, AnEmptyStructureIsItsHeaderAndEnd)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Empty.xml");
    CallLog built;
    RecordingStructure empty(built, L"Empty", L"3", L"Nothing & more", Base::String(file, false));
    LogCapture capture;
    // The level has to be set before the write, or the messages compared at the end would not be
    // captured.
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    Store::XmlExperimentStructureWriter(&empty).write();
    EXPECT_EQ(readTextFile(file),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<ExperimentStructure xmlns=\"urn:kestrelle:experiment-documents\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
              "                     name=\"Empty\" version=\"3\" description=\"Nothing &amp; more\">\r\n"
              "\r\n"
              "</ExperimentStructure>\r\n");
    // The steps for instances and connections are announced even when there are none of either,
    // whereas includes and scripts leave no message here.
    EXPECT_EQ(capture.getTraceMessages(Base::Info),
              (std::vector<std::string>{"XESW:  write <ExperimentStructure>",
                                        "XESW:  write <ExperimentElementInstance>", "XESW:  write <Connection>"}));
}

// Refused writes leave every target as it was.
TEST(StructureWriterTest, RefusedStructuresLeaveTheFilesAlone)
{
    TemporaryFolder folder;
    // A second temporary folder provides a path that is neither in the document's folder nor below
    // it.
    TemporaryFolder elsewhere;
    const std::string file = folder.file("Main.xml");
    // The earlier content makes an overwritten or truncated target visible after the refused
    // writes.
    writeTextFile(file, "old content");
    CallLog built;

    RecordingStructure outside(built, L"Main", L"", L"", Base::String(file, false));
    outside.addNewExperimentStructure(
        new RecordingStructure(built, L"Other", L"", L"", Base::String(elsewhere.file("Other.xml"), false)));
    EXPECT_EQ(Base::String(thrownMessage<Store::StoreException>([&] {
                  Store::XmlExperimentStructureWriter(&outside).write();
              })).getString(false),
              "Included experiment structure file >" + elsewhere.file("Other.xml") + "< of XML file " + file +
                  " does not lie in the document's folder or below it");

    RecordingStructure itself(built, L"Main", L"", L"", Base::String(file, false));
    // The structure lives on the stack, so it must not be handed to itself as something to own and
    // delete.
    itself.includeWithoutOwning(&itself);
    EXPECT_EQ(Base::String(thrownMessage<Store::StoreException>([&] {
                  Store::XmlExperimentStructureWriter(&itself).write();
              })).getString(false),
              "Experiment structure of XML file " + file + " includes itself");
    EXPECT_EQ(readTextFile(file), "old content");
    // The included structure is not written either, although its own folder exists and could take
    // the file.
    EXPECT_FALSE(fs::exists(elsewhere.file("Other.xml")));
    // Main.xml is the single entry, so the refused writes left no helper file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

    // The Missing folder is not created here, and the writer does not create it either: opening
    // the target fails and the system's own error text ends the message.
    const std::string missing = folder.file("Missing/Main.xml");
    RecordingStructure unwritable(built, L"Main", L"", L"", Base::String(missing, false));
    EXPECT_EQ(Base::String(thrownMessage<Store::StoreException>([&] {
                  Store::XmlExperimentStructureWriter(&unwritable).write();
              })).getString(false),
              "Cannot create file >" + missing + "<: No such file or directory");
}

}  // namespace
