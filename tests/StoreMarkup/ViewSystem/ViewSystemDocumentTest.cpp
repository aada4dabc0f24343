// View systems written as view-system and view-system parameters documents and read back into recording
// view systems, and view-system documents read with every element the reader knows.
#include "Base/Config/Configuration.h"
#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"
#include "Base/Values/Void.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Parsing/XmlParseErrorReporter.h"
#include "Store/Markup/ViewSystem/ViewSystemReader.h"
#include "Store/Markup/ViewSystem/ViewSystemWriter.h"
#include "Store/Markup/ViewSystem/XmlViewSystemInfo.h"
#include "Store/Markup/ViewSystem/XmlViewSystemReader.h"
#include "Store/Markup/ViewSystem/XmlViewSystemWriter.h"
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersWriter.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"
#include "Support/ViewSystemFiles.h"
#include "Support/XmlLint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace fs = std::filesystem;

// With this switch on, reading a view system also sets SlopeSubtraction and OffsetSubtraction on
// each LineSlopeSubtractor. It sits in the process-wide configuration, so a test that turns it on
// has to turn it off again before the next test runs.
const wchar_t* const hackKey = L"StoreMarkup.ViewSystemParameters.HackProcessorParameterValues";

// Two views, one with everything a view can hold and one with nothing (no source, no target); texts that
// need escaping; parameters of every kind the parameters document holds, in ascending order of their names
// as the reader sets them, and two it leaves out.
std::unique_ptr<TestViewSystem> makeViewSystem()
{
    auto viewSystem = std::make_unique<TestViewSystem>("made");
    TestView& forward = viewSystem->addTestView(L"Z_Fw", L"Image", L"Tip & \"Piezo\" <1>", L"Display");
    forward.setAttribute(L"colour", L"grey & <blue> \"dark\"");
    // An attribute with an empty value is not the same as a missing one: it is written and read
    // back like the others.
    forward.setAttribute(L"empty", L"");
    // Processors take their type first and their name second, while controllers below take the
    // name first. In the documents this one is the processor Slope of type LineSlopeSubtractor.
    TestProcessor& slope = forward.addTestProcessor(L"LineSlopeSubtractor", L"Slope");
    slope.setExperimentElement(L"Tip;Piezo.X");
    // The tab has to be written as a character reference, because a parser turns a plain tab in an
    // attribute value into a blank.
    slope.setAttribute(L"mode", L"x\ty");
    slope.addParameter(L"Active", Base::Boolean(true));
    // 0.1 has no exact binary form, so it comes back unchanged only if enough digits are written.
    slope.addParameter(L"Gain", Base::Double(0.1));
    // Infinity has no ordinary digits, so writer and reader have to agree on a text for it.
    slope.addParameter(L"Limit", Base::Double(-std::numeric_limits<double>::infinity()));
    slope.addParameter(L"Name", Base::VString(L"a & <b> \"c\" ]]> \u00e4\u20ac"));
    // A void value is one of the two parameters left out of the parameters document. The other is
    // Scratch, which differs from its neighbours by the extra false argument.
    slope.addParameter(L"Nothing", Base::Void());
    slope.addParameter(L"Offset", Base::Integer(-5));
    slope.addParameter(L"Scratch", Base::Integer(7), false);
    TestProcessor& filter = forward.addTestProcessor(L"Median", L"Filter");
    // Being cloneable is the default, so only this processor carries the attribute in the
    // document, while Slope goes without it.
    filter.setCloneable(false);
    TestController& zoom = forward.addTestController(L"Zoom", L"Mouse");
    zoom.setExperimentElement(L"Tip");
    zoom.setAttribute(L"step", L"2");
    viewSystem->addTestView(L"Z_Bw", L"Image");
    return viewSystem;
}

// The view system goes out in two documents, one for its structure and one for its parameter
// values. After both are read back, the description, the exact sequence of model calls and a
// second writing are compared with the first.
TEST(ViewSystemDocumentTest, WrittenViewSystemReadsBackWithTheSameCalls)
{
    TemporaryFolder folder;
    const std::unique_ptr<TestViewSystem> made = makeViewSystem();
    const Base::String viewSystemFile(folder.file("Exp.vsys"), false);
    const Base::String parametersFile(folder.file("Exp.viep"), false);
    std::unique_ptr<Store::ViewSystemWriter> writer(
        Store::ViewSystemWriterFactory().createFileViewSystemWriter(viewSystemFile, made.get()));
    writer->write();
    Store::XmlViewSystemParametersWriter(parametersFile, made.get()).write();
    EXPECT_TRUE(validatesAgainst(folder.file("Exp.vsys"), "VaDU-ViewSystem.xsd"));
    EXPECT_TRUE(validatesAgainst(folder.file("Exp.viep"), "VaDU-ViewSystemParameters.xsd"));

    CallLog log;
    std::unique_ptr<TestViewSystem> back = readViewSystem(viewSystemFile, log);
    // The parameters document has to be read second: it creates no views or processors but looks
    // them up by name in the view system it is given.
    readViewSystemParameters(parametersFile, *back);
    EXPECT_EQ(back->describe(), made->describe());
    EXPECT_EQ(back->origin, "Exp.vsys");
    // A view or processor is added to its parent before its attributes are set, while the
    // experiment element and the cloneable flag are set before it is added. setCloneable is called
    // for both processors, with true where the document is silent. Filter, Zoom and Z_Bw have no
    // parameter values and are therefore not looked up in the second read.
    EXPECT_THAT(
        log,
        ElementsAre("getViewFactory()", "getProcessorFactory()", "getControllerFactory()",
                    "createViewSystem(Exp.vsys, Exp)", "createView(Z_Fw, Image, Tip & \"Piezo\" <1>, Display, )",
                    "addView(Z_Fw)", "Z_Fw.setAttribute(colour, grey & <blue> \"dark\")", "Z_Fw.setAttribute(empty, )",
                    "createProcessor(LineSlopeSubtractor, Slope)", "Slope.setExperimentElement(Tip;Piezo.X)",
                    "Slope.setCloneable(true)", "Z_Fw.addProcessor(Slope)", "Slope.setAttribute(mode, x\ty)",
                    "createProcessor(Median, Filter)", "Filter.setCloneable(false)", "Z_Fw.addProcessor(Filter)",
                    "createController(Zoom, Mouse)", "Zoom.setExperimentElement(Tip)", "Z_Fw.addController(Zoom)",
                    "Zoom.setAttribute(step, 2)", "createView(Z_Bw, Image, , , )", "addView(Z_Bw)", "findView(Z_Fw)",
                    "Z_Fw.findProcessor(Slope)", "Slope.setParameterValue(Active, Boolean true)",
                    "Slope.setParameterValue(Gain, " + describeValue(Base::Double(0.1)) + ")",
                    "Slope.setParameterValue(Limit, " +
                        describeValue(Base::Double(-std::numeric_limits<double>::infinity())) + ")",
                    "Slope.setParameterValue(Name, String a & <b> \"c\" ]]> \u00e4\u20ac)",
                    "Slope.setParameterValue(Offset, Integer -5)"));

    // Written again from what was read, the documents are the same.
    const std::string firstViewSystem = readTextFile(folder.file("Exp.vsys"));
    // Both texts are kept in memory first, because the second writing goes to the same two files.
    const std::string firstParameters = readTextFile(folder.file("Exp.viep"));
    Store::XmlViewSystemWriter(viewSystemFile, back.get()).write();
    Store::XmlViewSystemParametersWriter(parametersFile, back.get()).write();
    // Equal bytes mean that nothing was lost or reordered on the way through the model, including
    // defaults that the first document left out.
    EXPECT_EQ(readTextFile(folder.file("Exp.vsys")), firstViewSystem);
    EXPECT_EQ(readTextFile(folder.file("Exp.viep")), firstParameters);
}

// The expected lines fix the layout, the escaping and the choice of which empty values are
// written. The trace messages show that the writer passes through the elements in document order.
TEST(ViewSystemDocumentTest, WrittenTextFollowsTheDocumentConventions)
{
    TemporaryFolder folder;
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    const std::unique_ptr<TestViewSystem> made = makeViewSystem();
    Store::XmlViewSystemWriter(Base::String(folder.file("Exp.vsys"), false), made.get()).write();
    const std::string text = readTextFile(folder.file("Exp.vsys"));
    // The first line feed must directly follow a carriage return. The declaration is 38 characters
    // long, so the return is at index 38 and the feed at 39. In a text without line ends the right
    // side wraps round to 0 and the check fails.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    // Equal counts extend the check beyond the first line: a bare line feed further down would
    // upset the balance.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
    // Z_Bw has an empty source and an empty target, yet the source is written and the target left
    // out. A processor without content is closed in its start tag, but a view gets its own end
    // tag. Parameter values do not appear, since they belong to the other document.
    EXPECT_THAT(
        documentLines(text),
        ElementsAre("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                    "<ViewSystem xmlns=\"urn:kestrelle:experiment-documents\" "
                    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
                    "",
                    "  <View name=\"Z_Fw\" type=\"Image\" source=\"Tip &amp; &quot;Piezo&quot; &lt;1>\" "
                    "target=\"Display\">",
                    "    <Attribute name=\"colour\" value=\"grey &amp; &lt;blue> &quot;dark&quot;\"/>",
                    "    <Attribute name=\"empty\" value=\"\"/>",
                    "    <Processor name=\"Slope\" type=\"LineSlopeSubtractor\" experimentElement=\"Tip;Piezo.X\">",
                    "      <Attribute name=\"mode\" value=\"x&#9;y\"/>", "    </Processor>",
                    "    <Processor name=\"Filter\" type=\"Median\" cloneable=\"false\"/>",
                    "    <Controller name=\"Zoom\" type=\"Mouse\" experimentElement=\"Tip\">",
                    "      <Attribute name=\"step\" value=\"2\"/>", "    </Controller>", "  </View>", "",
                    "  <View name=\"Z_Bw\" type=\"Image\" source=\"\">", "  </View>", "</ViewSystem>"));
    std::vector<std::string> steps;
    for (const std::string& message : capture.getTraceMessages(Base::Info)) {
        // Searching backwards from position 0 can match only at the start, so this keeps the
        // messages that begin with the writer's prefix and drops those of other parts.
        if (message.rfind("XVSW:", 0) == 0) {
            steps.push_back(message);
        }
    }
    // There is one message for each element, ten in all. Z_Bw comes last and has no message after
    // it, because it is empty.
    EXPECT_THAT(steps,
                ElementsAre("XVSW:  write <ViewSystem>", "XVSW:  write <View>", "XVSW:  write <Attribute>",
                            "XVSW:  write <Attribute>", "XVSW:  write <Processor>", "XVSW:  write <Attribute>",
                            "XVSW:  write <Processor>", "XVSW:  write <Controller>", "XVSW:  write <Attribute>",
                            "XVSW:  write <View>"));

    // An empty view system: declaration, root start tag, end tag.
    TestViewSystem empty("empty");
    // Without views there is no blank line between the start and end tags of the root.
    Store::XmlViewSystemWriter(Base::String(folder.file("Empty.vsys"), false), &empty).write();
    EXPECT_THAT(documentLines(readTextFile(folder.file("Empty.vsys"))),
                ElementsAre("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                            "<ViewSystem xmlns=\"urn:kestrelle:experiment-documents\" "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
                            "</ViewSystem>"));
}

// One document with the model calls that reading it must cause, in order.
struct ReadCase {
    // The name becomes part of the test's name, so it has to be unique within the suite and made
    // of letters, digits or underscores.
    const char* name;
    std::string document;
    // The value given to the configuration switch for the length of this read.
    bool hack;
    std::vector<std::string> calls;  // after the three factory getters and createViewSystem
};

class ViewSystemReadTest : public ::testing::TestWithParam<ReadCase> { };

// Each case is read from a real file, and the recorded calls are compared from the fifth one on,
// because the first four are the same for all cases.
TEST_P(ViewSystemReadTest, CallsTheModel)
{
    TemporaryFolder folder;
    writeTextFile(folder.file("Exp.vsys"), GetParam().document);
    Base::Configuration::getInstance().setValue(hackKey, GetParam().hack);
    CallLog log;
    std::unique_ptr<TestViewSystem> read;
    // Catching an exception here instead of letting it leave the test makes sure that the switch
    // is reset on the next line.
    EXPECT_EQ(thrownText([&] { read = readViewSystem(Base::String(folder.file("Exp.vsys"), false), log); }),
              nothingThrownText);
    Base::Configuration::getInstance().setValue(hackKey, false);
    // The log needs at least four entries, or indexing it and starting a range at its fifth entry
    // would run past its end.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[3], "createViewSystem(Exp.vsys, Exp)");
    EXPECT_THAT(std::vector<std::string>(log.begin() + 4, log.end()), ElementsAreArray(GetParam().calls));
}

// The same processor type appears in two views, with a Median between them, so the two cases that
// use this text can show that the defaults depend on both the processor's type and the name of its
// view.
const std::string slopeViews = "  <View name=\"Z_Bw\" type=\"Image\">\n"
                               "    <Processor name=\"S\" type=\"LineSlopeSubtractor\"/>\n"
                               "    <Processor name=\"M\" type=\"Median\"/>\n"
                               "  </View>\n"
                               "  <View name=\"Other\" type=\"Image\">\n"
                               "    <Processor name=\"S\" type=\"LineSlopeSubtractor\" cloneable=\"true\"/>\n"
                               "  </View>\n";

// With the switch on, the LineSlopeSubtractor in Z_Bw gets Automatic for both parameters, the one
// in Other gets Off, and the Median gets nothing. With the switch off, the same document causes no
// setParameterValue call. The default values are set after the processor has been added to its
// view.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewSystemReadTest,
    ::testing::Values(
        ReadCase{"NoViews", viewSystemDocument(""), false, {}},
        ReadCase{"EmptyValue",
                 viewSystemDocument("  <View name=\"V\" type=\"T\"><Attribute name=\"a\" value=\"\"/></View>\n"),
                 false,
                 {"createView(V, T, , , )", "addView(V)", "V.setAttribute(a, )"}},
        ReadCase{
            "AttributeOfAProcessor",
            viewSystemDocument("  <View name=\"V\" type=\"T\" source=\"s\">\n"
                               "    <Attribute name=\"a\" value=\"view\"/>\n"
                               "    <Processor name=\"P\" type=\"PT\" cloneable=\"false\">"
                               "<Attribute name=\"a\" value=\"processor\"/></Processor>\n"
                               "    <Controller name=\"C\" type=\"CT\"><Attribute name=\"a\" value=\"controller\"/>"
                               "</Controller>\n"
                               "  </View>\n"),
            false,
            {"createView(V, T, s, , )", "addView(V)", "V.setAttribute(a, view)", "createProcessor(PT, P)",
             "P.setCloneable(false)", "V.addProcessor(P)", "P.setAttribute(a, processor)", "createController(C, CT)",
             "V.addController(C)", "C.setAttribute(a, controller)"}},
        ReadCase{"LineSlopeDefaults",
                 viewSystemDocument(slopeViews),
                 true,
                 {"createView(Z_Bw, Image, , , )", "addView(Z_Bw)", "createProcessor(LineSlopeSubtractor, S)",
                  "S.setCloneable(true)", "Z_Bw.addProcessor(S)",
                  "S.setParameterValue(SlopeSubtraction, String Automatic)",
                  "S.setParameterValue(OffsetSubtraction, String Automatic)", "createProcessor(Median, M)",
                  "M.setCloneable(true)", "Z_Bw.addProcessor(M)", "createView(Other, Image, , , )", "addView(Other)",
                  "createProcessor(LineSlopeSubtractor, S)", "S.setCloneable(true)", "Other.addProcessor(S)",
                  "S.setParameterValue(SlopeSubtraction, String Off)",
                  "S.setParameterValue(OffsetSubtraction, String Off)"}},
        ReadCase{"NoLineSlopeDefaultsUnlessAsked",
                 viewSystemDocument(slopeViews),
                 false,
                 {"createView(Z_Bw, Image, , , )", "addView(Z_Bw)", "createProcessor(LineSlopeSubtractor, S)",
                  "S.setCloneable(true)", "Z_Bw.addProcessor(S)", "createProcessor(Median, M)", "M.setCloneable(true)",
                  "Z_Bw.addProcessor(M)", "createView(Other, Image, , , )", "addView(Other)",
                  "createProcessor(LineSlopeSubtractor, S)", "S.setCloneable(true)", "Other.addProcessor(S)"}},
        // Every element may be the root: a View is read as one, an Attribute has nothing to be set on, a
        // SimpleCoordinate has no command.
        ReadCase{"ViewRoot",
                 "<View xmlns=\"urn:kestrelle:experiment-documents\" name=\"V\" type=\"T\" target=\"t\">"
                 "<Attribute name=\"a\" value=\"b\"/></View>",
                 false,
                 {"createView(V, T, , t, )", "addView(V)", "V.setAttribute(a, b)"}},
        ReadCase{"AttributeRoot",
                 "<Attribute xmlns=\"urn:kestrelle:experiment-documents\" name=\"a\" value=\"b\"/>",
                 false,
                 {}},
        ReadCase{"SimpleCoordinateRoot",
                 "<SimpleCoordinate xmlns=\"urn:kestrelle:experiment-documents\" axis=\"x\"/>",
                 false,
                 {}}),
    [](const ::testing::TestParamInfo<ReadCase>& parameter) { return std::string(parameter.param.name); });

// One document that must be refused, with the full message expected for it.
struct FailingViewSystem {
    const char* name;
    std::string document;
    std::string expected;  // "<f>/" stands for the folder
    // Whether the failure comes late enough for the model's view system to have been created. The
    // cases below all fail before that point.
    bool viewSystemMade;
};

class ViewSystemFailureTest : public ::testing::TestWithParam<FailingViewSystem> { };

// A failed read has to report the exact message, return nothing and leave no view system alive.
TEST_P(ViewSystemFailureTest, EndsTheReadAndLeavesNothing)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Exp.vsys");
    writeTextFile(file, GetParam().document);
    CallLog log;
    std::unique_ptr<TestViewSystem> read;
    const std::string message = thrownText([&] { read = readViewSystem(Base::String(file, false), log); });
    std::string expected = GetParam().expected;
    // The temporary folder is known only at run time, so the four characters of the placeholder
    // are replaced by its path and a slash. The search starts over after each replacement and ends
    // when none is left.
    for (size_t at = expected.find("<f>/"); at != std::string::npos; at = expected.find("<f>/")) {
        expected.replace(at, 4, folder.path().string() + "/");
    }
    EXPECT_EQ(message, expected);
    EXPECT_EQ(std::count(log.begin(), log.end(), "createViewSystem(Exp.vsys, Exp)"), GetParam().viewSystemMade ? 1 : 0);
    // The exception leaves the call before the assignment takes place, so the pointer keeps its
    // initial null.
    EXPECT_EQ(read, nullptr);
    // The count covers all view systems in the process, so it also catches one that was made
    // during the read and then forgotten.
    EXPECT_EQ(TestViewSystem::alive(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewSystemFailureTest,
    ::testing::Values(
        FailingViewSystem{"DuplicateViewNames",
                          viewSystemDocument("  <View name=\"V\" type=\"T\"/>\n  <View name=\"V\" type=\"T\"/>\n"),
                          "XML file <f>/Exp.vsys, line 4, column 28: ID value 'V' is not unique", false},
        FailingViewSystem{"SchemaViolation", viewSystemDocument("  <View name=\"V\"/>\n"),
                          "XML file <f>/Exp.vsys, line 3, column 19: missing required attribute 'type'", false},
        FailingViewSystem{"ProcessorRoot",
                          "<Processor xmlns=\"urn:kestrelle:experiment-documents\" name=\"P\" type=\"T\"/>",
                          "Tag >Processor< in XML file <f>/Exp.vsys has no View to belong to", false},
        FailingViewSystem{"ControllerRoot",
                          "<Controller xmlns=\"urn:kestrelle:experiment-documents\" name=\"C\" type=\"T\"/>",
                          "Tag >Controller< in XML file <f>/Exp.vsys has no View to belong to", false},
        FailingViewSystem{"NotWellFormed", "<ViewSystem xmlns=\"urn:kestrelle:experiment-documents\">",
                          "XML file <f>/Exp.vsys, line 1, column 56: input ended before all started tags were ended; "
                          "last tag started is 'ViewSystem'",
                          false}),
    [](const ::testing::TestParamInfo<FailingViewSystem>& parameter) { return std::string(parameter.param.name); });

// Here the document is valid and the failure comes from the model, at a moment when the view
// system, its view and its processor already exist.
TEST(ViewSystemDocumentTest, FailureInTheModelDeletesTheViewSystem)
{
    TemporaryFolder folder;
    writeTextFile(folder.file("Exp.vsys"),
                  viewSystemDocument("  <View name=\"Z_Fw\" type=\"T\">"
                                     "<Processor name=\"S\" type=\"LineSlopeSubtractor\"/>"
                                     "</View>\n"));
    ViewSystemLookups lookups;
    // SlopeSubtraction is set first and succeeds. The lookup of OffsetSubtraction then fails, so
    // the read breaks off between the two.
    lookups.missing.insert(L"OffsetSubtraction");
    // Without the switch the reader would not set these parameters, and the prepared lookup
    // failure would not be reached.
    Base::Configuration::getInstance().setValue(hackKey, true);
    CallLog log;
    // The exception has to arrive with its own type, not wrapped in another one, and the message
    // names the parameter and the processor.
    const std::string message = thrownText<Store::ProcessorParameterNotFoundException>(
        [&] { readViewSystem(Base::String(folder.file("Exp.vsys"), false), log, &lookups); });
    Base::Configuration::getInstance().setValue(hackKey, false);
    EXPECT_EQ(message, "no parameter OffsetSubtraction in S");
    // The caller never received a pointer to the half-built view system, so deleting it is up to
    // the reading side.
    EXPECT_EQ(TestViewSystem::alive(), 0);
}

// Missing objects are refused when the reader or writer is created, while a missing experiment is
// refused at the read.
TEST(ViewSystemDocumentTest, FactoriesAndReaderKeepWhatTheyWereGiven)
{
    CallLog log;
    RecordingViewSystemFactory factory(log);
    EXPECT_EQ(thrownMessage([] { Store::ViewSystemReaderFactory().createFileViewSystemReader(L"v.vsys", nullptr); }),
              L"Factory undefined at creation of ViewSystemReader");
    EXPECT_EQ(thrownMessage([] { Store::ViewSystemWriterFactory().createFileViewSystemWriter(L"v.vsys", nullptr); }),
              L"Error writing View system: No View system specified");
    // The refused calls did not touch the recording factory, so the entries checked next come from
    // the creation that follows.
    EXPECT_TRUE(log.empty());

    std::unique_ptr<Store::ViewSystemReader> reader(
        Store::ViewSystemReaderFactory().createFileViewSystemReader(L"v.vsys", &factory));
    // Creating the reader fetches the three part factories straight away. No document is opened
    // for this: v.vsys does not have to exist.
    EXPECT_THAT(log, ElementsAre("getViewFactory()", "getProcessorFactory()", "getControllerFactory()"));
    EXPECT_EQ(reader->getViewSystemFactory(), &factory);
    // The recording factory stands behind several interfaces. The cast gives the address of the
    // matching base, which need not be the same as that of the whole object.
    EXPECT_EQ(reader->getViewFactory(), static_cast<Store::ViewFactory*>(&factory));
    EXPECT_EQ(reader->getProcessorFactory(), static_cast<Store::ProcessorFactory*>(&factory));
    EXPECT_EQ(reader->getControllerFactory(), static_cast<Store::ControllerFactory*>(&factory));
    // The cast relies on the factory making an XmlViewSystemReader; the two getters used next are
    // called through that type.
    auto* xmlReader = static_cast<Store::XmlViewSystemReader*>(reader.get());
    EXPECT_EQ(xmlReader->getFileName(), L"v.vsys");
    // The info object is filled by a read, so it is null until one has taken place.
    EXPECT_EQ(xmlReader->getViewSystemInfo(), nullptr);
    EXPECT_EQ(thrownText<Store::StoreException>([&] { reader->read(nullptr); }),
              "No experiment to read the view-system document v.vsys for");
}

// A name without a folder is completed with the Experiments folder of the user data, for writing
// as well as for reading. The test then checks what the reader remembers about the document and
// what it traces.
TEST(ViewSystemDocumentTest, BareNameIsWrittenToAndReadFromTheExperimentsFolder)
{
    const std::string experiments = DocumentTestEnvironment::getUserDataFolder() + "/Experiments/";
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    const std::unique_ptr<TestViewSystem> made = makeViewSystem();
    // Parameter values go to the parameters document, which is not read here.
    made->views.front()->processors.front()->parameters.clear();
    // The view system is written under its bare name, and the existence check on the full path
    // shows where it went.
    Store::XmlViewSystemWriter(L"Bare.vsys", made.get()).write();
    ASSERT_TRUE(fs::exists(experiments + "Bare.vsys"));

    CallLog log;
    RecordingViewSystemFactory factory(log);
    // The experiment records into a log of its own, so its calls do not mix with those of the
    // factory.
    CallLog experimentLog;
    RecordingExperiment experiment(experimentLog, L"Exp", L"1", L"", L"", L"", L"Bare.vsys", L"");
    // The reader is created directly and kept in scope, because its info object and its own
    // address are examined after the read.
    Store::XmlViewSystemReader reader(L"Bare.vsys", &factory);
    const std::unique_ptr<Store::ViewSystem> back(reader.read(&experiment));
    EXPECT_EQ(static_cast<TestViewSystem&>(*back).describe(), made->describe());
    ASSERT_NE(reader.getViewSystemInfo(), nullptr);
    // The info object refers to the view system that was returned, not to a copy. Ownership lies
    // with back, which is destroyed before the reader.
    EXPECT_EQ(reader.getViewSystemInfo()->getViewSystem(), back.get());
    EXPECT_EQ(reader.getViewSystemInfo()->getFileName(), Base::String(experiments + "Bare.vsys", false));
    // The directory ends with its separator, so directory and bare name together give the full
    // file name checked above.
    EXPECT_EQ(reader.getViewSystemInfo()->getDirectory(), Base::String(experiments, false));
    EXPECT_EQ(reader.getViewSystemInfo()->getReader(), &reader);

    // The schema folder's blanks are written as "%20" in the schema location.
    const std::vector<std::string> trace = capture.getTraceMessages(Base::Info);
    // The trace gives the completed path and not the bare name that the reader was created with.
    EXPECT_THAT(trace, ::testing::Contains("XVSR: PARSING -> " + experiments + "Bare.vsys"));
    EXPECT_THAT(trace,
                ::testing::Contains(::testing::AllOf(::testing::StartsWith("XVSR: Schema: "),
                                                     ::testing::HasSubstr("/Schema%20Folder/VaDU-ViewSystem.xsd"))));
    EXPECT_THAT(trace, ::testing::Contains("XVSR: >ViewSystem<"));
    EXPECT_THAT(trace, ::testing::Contains("BVSC: >View<"));
    EXPECT_THAT(trace, ::testing::Contains("BVSC:   name = Z_Fw"));
}

// Three ways in which a write comes to nothing: no view system, no folder to write to, and a text
// that cannot be put into XML.
TEST(ViewSystemDocumentTest, WriterWithoutAViewSystemOrFolderLeavesFilesAlone)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Exp.vsys");
    writeTextFile(file, "old");
    // Created directly with a null view system, the writer returns without an error and without
    // opening the target. The writer factory, by contrast, refuses null with an exception.
    Store::XmlViewSystemWriter(Base::String(file, false), nullptr).write();
    EXPECT_EQ(readTextFile(file), "old");

    const std::unique_ptr<TestViewSystem> made = makeViewSystem();
    const std::string missing = folder.file("Gone/Exp.vsys");
    EXPECT_NE(thrownText<Store::StoreException>(
                  [&] { Store::XmlViewSystemWriter(Base::String(missing, false), made.get()).write(); }),
              nothingThrownText);
    // The writer does not create the missing folder in order to place the document there.
    EXPECT_FALSE(fs::exists(missing));

    // A model that throws while the document is written leaves the old one.
    made->views.front()->processors.front()->setAttribute(L"bad", L"\x01");
    EXPECT_EQ(thrownText<Store::StoreException>([&] {
                  Store::XmlViewSystemWriter(Base::String(file, false), made.get()).write();
              }).empty(),
              false);
    // U+0001 is not allowed in XML 1.0, not even as a character reference. It sits on the first
    // processor of the first view, so the root and the view come before it in the document, and
    // the unchanged content shows that none of this reached the target.
    EXPECT_EQ(readTextFile(file), "old");
}

}  // namespace
