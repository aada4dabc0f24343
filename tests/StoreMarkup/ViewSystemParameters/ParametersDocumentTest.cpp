// View-system parameters documents read into recording view systems, and written from them.
#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/NamedValueMap.h"
#include "Base/Values/VString.h"
#include "Base/Values/Void.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/ViewSystemParameters/ViewSystemParametersNode.h"
#include "Store/Markup/ViewSystemParameters/ViewSystemParametersReader.h"
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersInfo.h"
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersReader.h"
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersWriter.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"
#include "Support/ViewSystemFiles.h"
#include "Support/XmlLint.h"

#include <xercesc/dom/DOM.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace fs = std::filesystem;

// These tests write small parameters documents, read them into a view system that logs its lookups
// and assignments, and compare the log and thrown text with the expected ones. Others build a view
// system in memory, run the writer on it, and check the lines, the schema and the values read
// back. In the read cases a processor is looked up before its values are parsed, and the values
// are applied once all of them have parsed, so the order of the log is part of the contract. The
// key below decides whether a name not found is passed over or ends the read; it is process-wide
// configuration.
const wchar_t* const overrideKey = L"StoreMarkup.ViewSystemParameters.OverrideNameError";

// Views V (processors P and Q) and W (processor P). Names starting with "missing" are answered with the
// not-found exceptions, "unknownView" with null.
struct ParameterTarget {
    // The log and the lookups are declared before the view system because its initialiser takes
    // their addresses. Members are constructed in declaration order and destroyed in reverse, so
    // both outlive the view system that points at them.
    CallLog log;
    ViewSystemLookups lookups{{L"missingView", L"missingProcessor", L"missingParameter"}, {L"unknownView"}};
    TestViewSystem viewSystem{"target", &log, &lookups};

    ParameterTarget()
    {
        TestView& v = viewSystem.addTestView(L"V", L"Image");
        v.addTestProcessor(L"T", L"P");
        v.addTestProcessor(L"T", L"Q");
        // W deliberately gets no processor Q. The NullProcessor case looks up Q there and depends
        // on getting null, not a not-found exception.
        viewSystem.addTestView(L"W", L"Image").addTestProcessor(L"T", L"P");
    }
};

// The arguments go into the markup unescaped, so a caller passes text that is already valid XML.
// The parameters are whole elements, each ending in its own newline, as parameter() produces them.
std::string processor(const std::string& name, const std::string& parameters)
{
    return "    <Processor name=\"" + name + "\">\n" + parameters + "    </Processor>\n";
}

// The value is the markup of a typed element such as <Cardinal>2</Cardinal>, not bare text. An
// empty value gives a Parameter element with no child, which the ValueTexts case uses to show that
// such a parameter is not set.
std::string parameter(const std::string& name, const std::string& value)
{
    return "      <Parameter name=\"" + name + "\">" + value + "</Parameter>\n";
}

std::string view(const std::string& name, const std::string& content)
{
    return "  <View name=\"" + name + "\">\n" + content + "  </View>\n";
}

// One document and what reading it must do. The name becomes part of the test's name, so it has to
// be unique and made of letters, digits or underscores. The calls are compared in order and in
// full, for failing reads too, where they show how far the read got before the error.
struct ParametersCase {
    const char* name;
    std::string body;
    bool overrideNameError;
    std::vector<std::string> calls;
    std::string error;  // empty: the read succeeds; "<f>/" stands for the folder
};

class ParametersReadTest : public ::testing::TestWithParam<ParametersCase> { };

TEST_P(ParametersReadTest, AppliesTheValues)
{
    TemporaryFolder folder;
    // The name is fixed because the expected error texts contain "<f>/Exp.viep"; changing it here
    // means changing those cases as well.
    const std::string file = folder.file("Exp.viep");
    writeTextFile(file, parametersDocument(GetParam().body));
    ParameterTarget target;
    LogCapture capture;
    // The capture is set up before the read so that the messages traced while names are passed
    // over are there to be checked afterwards.
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    capture.setLevel(Base::Errlog, L"Store", Base::Info);
    // The configuration is a singleton shared by the tests in this process. The value is set just
    // before the read and put back to true right after it, so a case that turns the override off
    // does not change how later tests read.
    Base::Configuration::getInstance().setValue(overrideKey, GetParam().overrideNameError);
    std::string error = thrownText([&] { readViewSystemParameters(Base::String(file, false), target.viewSystem); });
    Base::Configuration::getInstance().setValue(overrideKey, true);
    // thrownText answers with a marker text when nothing was thrown. It is turned into the empty
    // string, which is how a case states that the read succeeds.
    if (error == nothingThrownText) {
        error.clear();
    }
    std::string expected = GetParam().error;
    // The temporary folder is known only at run time, so the placeholder is replaced here. The 4
    // is the length of "<f>/". The search restarts from the beginning each time and ends because
    // the inserted path does not contain the placeholder.
    for (size_t at = expected.find("<f>/"); at != std::string::npos; at = expected.find("<f>/")) {
        expected.replace(at, 4, folder.path().string() + "/");
    }
    EXPECT_EQ(error, expected);
    EXPECT_THAT(target.log, ElementsAreArray(GetParam().calls));
    // A name the model does not know is traced when it is passed over.
    const std::vector<std::string> errors = capture.getTraceMessages(Base::Error);
    // With the override on, a logged call that contains "missing" must have left a trace at error
    // level. With it off the exception reaches the caller instead, and the comparison of the error
    // text above covers that. The matcher asks for at least one such trace, not one for each name
    // passed over.
    for (const std::string& call : target.log) {
        if (call.find("missing") != std::string::npos && GetParam().overrideNameError) {
            EXPECT_THAT(errors,
                        ::testing::Contains(
                            ::testing::StartsWith("Caught exception while reading view system parameters: no ")));
        }
    }
}

// In the first case b=2, a=true, b=-3 gives two calls, a=true then b=-3: values are collected by
// name, a later one replaces an earlier one, and they are applied in ascending order. That order
// also explains why z is never set in NamesNotFoundArePassedOver: a is applied, missingParameter
// throws, and the rest of that processor is dropped, while Q is still read. In ValueTexts,
// surrounding white space is trimmed and a CDATA section adds nothing, so a<![CDATA[b]]>c becomes
// "ac". In CardinalBeyondTheIntegers, 2147483648 is one more than a 32-bit signed integer holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParametersReadTest,
    ::testing::Values(
        ParametersCase{"NoViews", "", true, {}, ""},
        ParametersCase{
            "AscendingNamesAndTheLaterValue",
            view("V",
                 processor("P",
                           parameter("b", "<Cardinal>2</Cardinal>") + parameter("a", "<Boolean>true</Boolean>") +
                               parameter("b", "<Cardinal>-3</Cardinal>"))),
            true,
            {"findView(V)", "V.findProcessor(P)", "P.setParameterValue(a, Boolean true)",
             "P.setParameterValue(b, Integer -3)"},
            ""},
        ParametersCase{
            "ValueTexts",
            view("V",
                 processor("P",
                           parameter("a", "") + parameter("b", "<String/>") +
                               parameter("c", "<Cardinal> 12 </Cardinal>") +
                               parameter("d", "<String>\n\t text \r\n</String>") +
                               parameter("e", "<String>a<![CDATA[b]]>c<!-- d --></String>") +
                               parameter("f", "<String>&amp;&lt;&quot;&#x20AC;</String>") +
                               parameter("g", "<Double> 2.5e-1 </Double>") + parameter("h", "<Double>-INF</Double>") +
                               parameter("i", "<Boolean>0</Boolean>"))),
            true,
            {"findView(V)", "V.findProcessor(P)", "P.setParameterValue(b, String )",
             "P.setParameterValue(c, Integer 12)", "P.setParameterValue(d, String text)",
             "P.setParameterValue(e, String ac)", "P.setParameterValue(f, String &<\"\u20ac)",
             "P.setParameterValue(g, Double 0.25)",
             "P.setParameterValue(h, " + describeValue(Base::Double(-std::numeric_limits<double>::infinity())) + ")",
             "P.setParameterValue(i, Boolean false)"},
            ""},
        // Names the model does not know: the rest of the element is passed over, its siblings are read.
        ParametersCase{"NamesNotFoundArePassedOver",
                       view("missingView", processor("P", parameter("a", "<Cardinal>1</Cardinal>"))) +
                           view("V",
                                processor("missingProcessor", parameter("a", "<Cardinal>1</Cardinal>")) +
                                    processor("P",
                                              parameter("a", "<Cardinal>1</Cardinal>") +
                                                  parameter("missingParameter", "<Cardinal>2</Cardinal>") +
                                                  parameter("z", "<Cardinal>3</Cardinal>")) +
                                    processor("Q", parameter("x", "<Cardinal>4</Cardinal>"))) +
                           view("W", processor("P", parameter("w", "<Cardinal>5</Cardinal>"))),
                       true,
                       {"findView(missingView)", "findView(V)", "V.findProcessor(missingProcessor)",
                        "V.findProcessor(P)", "P.setParameterValue(a, Integer 1)",
                        "P.setParameterValue(missingParameter, Integer 2)", "V.findProcessor(Q)",
                        "Q.setParameterValue(x, Integer 4)", "findView(W)", "W.findProcessor(P)",
                        "P.setParameterValue(w, Integer 5)"},
                       ""},
        ParametersCase{
            "WithoutOverrideANameNotFoundEndsTheRead",
            view("W", processor("P", parameter("w", "<Cardinal>5</Cardinal>"))) + view("missingView", "") +
                view("V", processor("P", parameter("a", "<Cardinal>1</Cardinal>"))),
            false,
            {"findView(W)", "W.findProcessor(P)", "P.setParameterValue(w, Integer 5)", "findView(missingView)"},
            "no view missingView"},
        ParametersCase{"NullViewIsAnErrorWhateverTheOverride",
                       view("unknownView", ""),
                       true,
                       {"findView(unknownView)"},
                       "Reference Attribute name = \"unknownView\" in tag >View< in XML file <f>/Exp.viep is not a "
                       "known View (not a parsed ViewSystem element)"},
        ParametersCase{"NullProcessor",
                       view("W", processor("Q", "")),
                       true,
                       {"findView(W)", "W.findProcessor(Q)"},
                       "Reference Attribute name = \"Q\" in tag >Processor< in XML file <f>/Exp.viep is not a known "
                       "Processor (not a parsed ViewSystem element)"},
        // Larger than a 32-bit integer: valid for the schema, but no Integer; nothing of the processor is set.
        ParametersCase{"CardinalBeyondTheIntegers",
                       view("V",
                            processor("P",
                                      parameter("a", "<Cardinal>1</Cardinal>") +
                                          parameter("b", "<Cardinal>2147483648</Cardinal>"))),
                       true,
                       {"findView(V)", "V.findProcessor(P)"},
                       "Failed to initialise Integer value object: >2147483648< is not an integer value "
                       "representation"},
        // Controllers are passed over with their parameters; the rest is applied.
        ParametersCase{"ControllersArePassedOver",
                       "  <View name=\"V\">\n" + processor("P", parameter("a", "<Cardinal>1</Cardinal>")) +
                           "    <Controller name=\"C\">" + parameter("c", "<Cardinal>1</Cardinal>") +
                           "</Controller>\n  </View>\n" +
                           view("W", processor("P", parameter("w", "<Boolean>1</Boolean>"))),
                       true,
                       {"findView(V)", "V.findProcessor(P)", "P.setParameterValue(a, Integer 1)", "findView(W)",
                        "W.findProcessor(P)", "P.setParameterValue(w, Boolean true)"},
                       ""}),
    [](const ::testing::TestParamInfo<ParametersCase>& parameter) { return std::string(parameter.param.name); });

// A skipped controller is a warning in the error log and not an exception. ElementsAre also
// demands that it is the only warning, so the read may not add a second one for the same element.
TEST(ParametersDocumentTest, ControllerWarningNamesTagAndFile)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Exp.viep");
    writeTextFile(file, parametersDocument("  <View name=\"V\"><Controller name=\"C\"/></View>\n"));
    ParameterTarget target;
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Store", Base::Warning);
    readViewSystemParameters(Base::String(file, false), target.viewSystem);
    EXPECT_THAT(
        capture.getErrlogMessages(Base::Warning),
        ElementsAre("Tag >Controller< in XML file " + file + " is skipped: parameters of controllers are not applied"));
}

// Follows one reader from creation to the end of its read: which getters answer at once, which
// need read() to have run, and how a bare file name is resolved.
TEST(ParametersDocumentTest, FactoryAndReaderKeepWhatTheyWereGiven)
{
    ParameterTarget target;
    Store::ViewSystemParametersReaderFactory factory;
    // Without a view system there is nothing to read into, so the factory answers null and creates
    // no reader.
    EXPECT_EQ(factory.createFileViewSystemParametersReader(L"p.viep", nullptr), nullptr);
    // The raw pointer from the factory becomes the caller's to delete. The reader is declared
    // after the target it points to and is therefore destroyed first.
    std::unique_ptr<Store::ViewSystemParametersReader> reader(
        factory.createFileViewSystemParametersReader(L"p.viep", &target.viewSystem));
    ASSERT_NE(reader, nullptr);
    // The reader reports the name exactly as given. The resolved path shows up only in the info
    // object that exists after read().
    EXPECT_EQ(reader->getFileName(), L"p.viep");
    EXPECT_EQ(reader->getViewSystem(), &target.viewSystem);
    // The cast is unchecked and relies on the factory creating an XmlViewSystemParametersReader. A
    // factory that returned another class would make the calls below undefined.
    auto* xmlReader = static_cast<Store::XmlViewSystemParametersReader*>(reader.get());
    EXPECT_EQ(xmlReader->getViewSystemParametersInfo(), nullptr);

    // A bare name is read from the experiments folder.
    const std::string experiments = DocumentTestEnvironment::getUserDataFolder() + "/Experiments/";
    // The document is written after the reader was created, so creation must not need the file to
    // exist. It goes into the shared user data folder, not a temporary one, because a bare name is
    // looked up there.
    writeTextFile(experiments + "p.viep",
                  parametersDocument(view("W", processor("P", parameter("a", "<Double>1</Double>")))));
    reader->read();
    // An assertion that stops the test, since the next lines dereference this pointer. The info
    // stays available after the read with the full path and the folder including its trailing
    // slash, but it no longer refers to a map of values.
    ASSERT_NE(xmlReader->getViewSystemParametersInfo(), nullptr);
    EXPECT_EQ(xmlReader->getViewSystemParametersInfo()->getFileName(), Base::String(experiments + "p.viep", false));
    EXPECT_EQ(xmlReader->getViewSystemParametersInfo()->getDirectory(), Base::String(experiments, false));
    EXPECT_EQ(xmlReader->getViewSystemParametersInfo()->getParameters(), nullptr);
    EXPECT_THAT(target.log, ElementsAre("findView(W)", "W.findProcessor(P)", "P.setParameterValue(a, Double 1)"));
}

// The value commands on elements the schema would refuse: what the integer conversion makes of a text.
TEST(ParametersDocumentTest, CardinalTextsConvertAsIntegers)
{
    // Declared first so that it is destroyed last: Xerces must be initialised before its DOM is
    // used and must stay so until the documents made in the loop are released.
    Store::XmlPlatform platform;
    ParameterTarget target;
    // The path need not exist, because read() is not called. The reader is here only because the
    // info object takes a pointer to one.
    Store::XmlViewSystemParametersReader reader(L"/x/p.viep", &target.viewSystem);
    xercesc::DOMImplementation* implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(u"Core");
    struct Case {
        const wchar_t* text;
        std::string expected;
    };
    // The conversion takes a leading number and ignores what follows, so "12abc" gives 12. Leading
    // white space is accepted and an empty text gives 0, but a text without any leading number,
    // such as "abc", throws. The documents are built by hand because such texts would not get past
    // the schema in a file.
    for (const Case& test : {Case{L"12abc", "Integer 12"}, Case{L" 7", "Integer 7"}, Case{L"", "Integer 0"},
                             Case{L"abc",
                                  "Failed to initialise Integer value object: >abc< is not an integer value "
                                  "representation"}}) {
        // A Xerces document is given back with release() and not with delete, hence the custom
        // deleter. It also frees the element and the text node, which belong to the document.
        std::unique_ptr<xercesc::DOMDocument, void (*)(xercesc::DOMDocument*)> document(
            implementation->createDocument(nullptr, u"Cardinal", nullptr),
            [](xercesc::DOMDocument* d) { d->release(); });
        xercesc::DOMElement* cardinal = document->getDocumentElement();
        cardinal->appendChild(document->createTextNode(Store::toXmlText(test.text).c_str()));
        // A fresh map for each text, so a value from an earlier round cannot be mistaken for a
        // result. It is declared before the info object, which keeps its address, and so outlives
        // it.
        Base::NamedValueMap values;
        Store::XmlViewSystemParametersInfo info(L"/x/p.viep", L"/x/", &reader, true);
        info.setParameters(&values);
        // The parameter name must be set before the visit, because the value element itself
        // carries no name. The node stores the converted value in the map under this one.
        info.setParameterName(L"n");
        std::string result = thrownText<Base::ValueException>([&] {
            Store::ViewSystemParametersNode node(cardinal, info);
            node.visit();
        });
        // When nothing was thrown, the result is the stored value, or "nothing" if the visit
        // stored none. Either way a single text can be compared with the expectation.
        if (result == nothingThrownText) {
            result = values.has(L"n") ? describeValue(values.get(L"n")) : "nothing";
        }
        EXPECT_EQ(result, test.expected) << narrowText(test.text);
    }
}

// Processors with every kind of parameter value, and parts with nothing to store.
std::unique_ptr<TestViewSystem> makeParameters()
{
    auto viewSystem = std::make_unique<TestViewSystem>("made");
    TestView& forward = viewSystem->addTestView(L"Z_Fw", L"Image");
    TestProcessor& slope = forward.addTestProcessor(L"LineSlopeSubtractor", L"Slope");
    slope.addParameter(L"Count", Base::Integer(-12));
    // Ratio and Scale have seven significant digits, one more than a stream prints by default.
    // With that default Scale would come out as 1.23457e+06 and not as 1234567, and the value read
    // back would differ.
    slope.addParameter(L"Ratio", Base::Double(0.1234567));
    slope.addParameter(L"Scale", Base::Double(1234567.0));
    slope.addParameter(L"Small", Base::Double(1e-300));
    slope.addParameter(L"Limit", Base::Double(std::numeric_limits<double>::infinity()));
    slope.addParameter(L"Unset", Base::Double(std::numeric_limits<double>::quiet_NaN()));
    slope.addParameter(L"On", Base::Boolean(false));
    slope.addParameter(L"Label", Base::VString(L"a & <b> \"c\""));
    slope.addParameter(L"Nothing", Base::Void());
    // The last argument makes the parameter not persistent. It has a value that could be written,
    // so its absence from the document is due to that flag alone.
    slope.addParameter(L"Scratch", Base::Integer(1), false);
    forward.addTestProcessor(L"Median", L"Empty");
    forward.addTestProcessor(L"Median", L"Transient").addParameter(L"T", Base::Integer(1), false);
    forward.addTestController(L"Zoom", L"Mouse");
    TestView& backward = viewSystem->addTestView(L"Z_Bw", L"Image");
    backward.addTestProcessor(L"Median", L"Filter").addParameter(L"Size", Base::Integer(3));
    viewSystem->addTestView(L"Quiet", L"Image").addTestProcessor(L"Median", L"Q").addParameter(L"V", Base::Void());
    return viewSystem;
}

TEST(ParametersDocumentTest, WriterIndentsAndFormatsEveryKind)
{
    TemporaryFolder folder;
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    const std::unique_ptr<TestViewSystem> made = makeParameters();
    // The lines below also fix the layout: an empty line before each view but none before the
    // closing tag, and no trace of Nothing, Scratch or the processors without values. In the label
    // the ampersand, the opening bracket and the quotes are escaped, while the closing bracket
    // stays as it is.
    Store::XmlViewSystemParametersWriter(Base::String(folder.file("Exp.viep"), false), made.get()).write();
    EXPECT_THAT(
        documentLines(readTextFile(folder.file("Exp.viep"))),
        ElementsAre("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                    "<ViewSystemParameters xmlns=\"urn:kestrelle:experiment-documents\" "
                    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
                    "", "  <View name=\"Z_Fw\">", "    <Processor name=\"Slope\">", "      <Parameter name=\"Count\">",
                    "        <Cardinal>-12</Cardinal>", "      </Parameter>", "      <Parameter name=\"Ratio\">",
                    "        <Double>0.1234567</Double>", "      </Parameter>", "      <Parameter name=\"Scale\">",
                    "        <Double>1234567</Double>", "      </Parameter>", "      <Parameter name=\"Small\">",
                    "        <Double>1e-300</Double>", "      </Parameter>", "      <Parameter name=\"Limit\">",
                    "        <Double>INF</Double>", "      </Parameter>", "      <Parameter name=\"Unset\">",
                    "        <Double>NaN</Double>", "      </Parameter>", "      <Parameter name=\"On\">",
                    "        <Boolean>false</Boolean>", "      </Parameter>", "      <Parameter name=\"Label\">",
                    "        <String>a &amp; &lt;b> &quot;c&quot;</String>", "      </Parameter>", "    </Processor>",
                    "  </View>", "", "  <View name=\"Z_Bw\">", "    <Processor name=\"Filter\">",
                    "      <Parameter name=\"Size\">", "        <Cardinal>3</Cardinal>", "      </Parameter>",
                    "    </Processor>", "  </View>", "</ViewSystemParameters>"));
    EXPECT_TRUE(validatesAgainst(folder.file("Exp.viep"), "VaDU-ViewSystemParameters.xsd"));
    std::vector<std::string> steps;
    for (const std::string& message : capture.getTraceMessages(Base::Info)) {
        // Finding the prefix at position 0 keeps only the writer's own messages, so other traces
        // of the same module do not disturb the comparison. Exactly one step must be left.
        if (message.rfind("XVSPW:", 0) == 0) {
            steps.push_back(message);
        }
    }
    EXPECT_THAT(steps, ElementsAre("XVSPW:  write <ViewSystemParameters>"));

    // Read back into the same processors, every value comes back as it was.
    CallLog log;
    // The target's processors start without parameters, so what they hold after the read came from
    // the document. The reference to the first view stays usable after the second is added,
    // because views are held by pointer.
    TestViewSystem target("target", &log);
    TestView& forward = target.addTestView(L"Z_Fw", L"Image");
    forward.addTestProcessor(L"LineSlopeSubtractor", L"Slope");
    target.addTestView(L"Z_Bw", L"Image").addTestProcessor(L"Median", L"Filter");
    readViewSystemParameters(Base::String(folder.file("Exp.viep"), false), target);
    std::vector<std::string> values;
    for (const auto& parameter : forward.processors.front()->parameters) {
        values.push_back(narrowText(parameter->getName()) + "=" + describeValue(parameter->getValue()));
    }
    std::vector<std::string> expected;
    for (const auto& parameter : made->views.front()->processors.front()->parameters) {
        // The same two conditions by which the writer leaves a parameter out: not persistent, or
        // void. Scratch and Nothing therefore do not belong to the expectation.
        if (parameter->persistent && parameter->getType() != Base::ValueVoid) {
            expected.push_back(narrowText(parameter->getName()) + "=" + describeValue(parameter->getValue()));
        }
    }
    // The reader applies values in ascending order of name, while the expectation was gathered in
    // the order of makeParameters. Comparing texts also lets the NaN of Unset match, which a
    // comparison of the numbers would not.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(values, expected);
    // Sorted, the names are Count, Label, Limit, On, Ratio and so on, so index 4 is Ratio. This
    // compares the number itself and must hold exactly; a new parameter with a name before Ratio
    // shifts the index.
    EXPECT_EQ(forward.processors.front()->parameters[4]->getValue().toDouble(), 0.1234567);
}

// Covers the ways to have nothing to store: a processor without parameters, one with a void value,
// one with a value that is not persistent, and a view without processors. No element is opened for
// any of them, and the root on its own must still satisfy the schema.
TEST(ParametersDocumentTest, NothingToStoreGivesAnEmptyDocument)
{
    TemporaryFolder folder;
    TestViewSystem viewSystem("empty");
    TestView& quiet = viewSystem.addTestView(L"V", L"Image");
    quiet.addTestProcessor(L"T", L"None");
    quiet.addTestProcessor(L"T", L"Void").addParameter(L"v", Base::Void());
    quiet.addTestProcessor(L"T", L"Transient").addParameter(L"t", Base::Double(1), false);
    viewSystem.addTestView(L"W", L"Image");
    Store::XmlViewSystemParametersWriter(Base::String(folder.file("Exp.viep"), false), &viewSystem).write();
    EXPECT_THAT(documentLines(readTextFile(folder.file("Exp.viep"))),
                ElementsAre("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                            "<ViewSystemParameters xmlns=\"urn:kestrelle:experiment-documents\" "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
                            "</ViewSystemParameters>"));
    EXPECT_TRUE(validatesAgainst(folder.file("Exp.viep"), "VaDU-ViewSystemParameters.xsd"));
}

// The old content "old" serves as the witness in both halves: it must survive a writer that has
// nothing to write from and one that throws part of the way through.
TEST(ParametersDocumentTest, WriterFailuresLeaveTheOldFile)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Exp.viep");
    writeTextFile(file, "old");
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Error);
    capture.setLevel(Base::Errlog, L"Store", Base::Error);

    // Without a view system the file is not touched.
    Store::XmlViewSystemParametersWriter(Base::String(file, false), nullptr).write();
    EXPECT_EQ(readTextFile(file), "old");

    // An enumeration has no element in the document.
    const std::unique_ptr<TestViewSystem> made = makeParameters();
    // The parameter is added to the last view, so the views before it have valid content when the
    // writer meets the type it cannot express. The value stays an Integer; changing the declared
    // type is enough to make the write fail.
    made->views.back()->processors.front()->addParameter(L"Kind", Base::Integer(1)).setType(Base::ValueEnumeration);
    const std::string message = thrownText<Store::StoreException>(
        [&] { Store::XmlViewSystemParametersWriter(Base::String(file, false), made.get()).write(); });
    // The line number in the message may vary, but the 4 is the numeric value of
    // Base::ValueEnumeration, so renumbering that enumeration breaks this expectation. The same
    // text must reach the trace and, exactly once, the error log.
    EXPECT_THAT(message,
                ::testing::MatchesRegex("Unexpected parameter type 4 - line [0-9]+ in "
                                        "XmlViewSystemParametersWriter\\.cpp"));
    EXPECT_THAT(capture.getTraceMessages(Base::Error), ::testing::Contains(message));
    EXPECT_THAT(capture.getErrlogMessages(Base::Error), ElementsAre(message));
    EXPECT_EQ(readTextFile(file), "old");
}

// A model may fill the lists it is asked for by appending to them, as it would to a fresh vector.
class AppendingProcessor : public TestProcessor {
public:
    explicit AppendingProcessor(const Base::String& name) : TestProcessor(nullptr, L"T", name, nullptr) { }
    void getParameters(std::vector<Store::ViewSystemParameter*>& list) override
    {
        for (const auto& parameter : parameters) {
            list.push_back(parameter.get());
        }
    }
};

class AppendingView : public TestView {
public:
    explicit AppendingView(const Base::String& name) : TestView(nullptr, name, L"Image", L"", L"", nullptr) { }
    void getProcessors(std::vector<Store::Processor*>& list) override
    {
        for (const auto& processor : processors) {
            list.push_back(processor.get());
        }
    }
    // Stores the derived class in the list inherited from TestView, so the cast back is valid for
    // the element just added. The returned reference survives later additions because the list
    // holds pointers.
    AppendingProcessor& addAppendingProcessor(const Base::String& name)
    {
        processors.push_back(std::make_unique<AppendingProcessor>(name));
        return static_cast<AppendingProcessor&>(*processors.back());
    }
};

// Each parameter is named after its view and processor, so VQ belongs to Q in V. Were a list
// carried over from one processor to the next, VP would appear under Q as well, and a carried list
// of processors would repeat those of V under W.
TEST(ParametersDocumentTest, EachViewAndProcessorWritesOnlyItsOwnParameters)
{
    TemporaryFolder folder;
    TestViewSystem viewSystem("appending");
    for (const wchar_t* viewName : {L"V", L"W"}) {
        auto view = std::make_unique<AppendingView>(viewName);
        for (const wchar_t* processorName : {L"P", L"Q"}) {
            view->addAppendingProcessor(processorName)
                .addParameter(Base::String(viewName) + processorName, Base::Integer(1));
        }
        viewSystem.views.push_back(std::move(view));
    }
    Store::XmlViewSystemParametersWriter(Base::String(folder.file("Exp.viep"), false), &viewSystem).write();
    std::vector<std::string> names;
    for (const std::string& line : documentLines(readTextFile(folder.file("Exp.viep")))) {
        // Only the opening tags of views, processors and parameters contain " name=", so the
        // filter leaves the nesting and drops values, closing tags and the root.
        if (line.find(" name=") != std::string::npos) {
            names.push_back(line);
        }
    }
    EXPECT_THAT(names,
                ElementsAre("  <View name=\"V\">", "    <Processor name=\"P\">", "      <Parameter name=\"VP\">",
                            "    <Processor name=\"Q\">", "      <Parameter name=\"VQ\">", "  <View name=\"W\">",
                            "    <Processor name=\"P\">", "      <Parameter name=\"WP\">", "    <Processor name=\"Q\">",
                            "      <Parameter name=\"WQ\">"));
}

TEST(ParametersDocumentTest, BareNameIsWrittenToTheExperimentsFolder)
{
    const std::string experiments = DocumentTestEnvironment::getUserDataFolder() + "/Experiments/";
    const std::unique_ptr<TestViewSystem> made = makeParameters();
    Store::XmlViewSystemParametersWriter writer(L"Bare.viep", made.get());
    // The writer resolves a bare name when it is constructed, so the full path is available before
    // write(). The reader differs: its getFileName() still gives the bare name at that point.
    EXPECT_EQ(writer.getFileName(), Base::String(experiments + "Bare.viep", false));
    writer.write();
    EXPECT_TRUE(validatesAgainst(experiments + "Bare.viep", "VaDU-ViewSystemParameters.xsd"));
}

}  // namespace
