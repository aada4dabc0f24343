// The nodes and commands of the element-parameter family, driven over documents built in memory, so that
// they also meet what the schemas keep out of files: unknown elements, missing attributes, misplaced ones.
#include "Base/Values/Integer.h"
#include "Base/Values/Value.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parameters/BaseExperimentElementParameterGroupCommand.h"
#include "Store/Markup/Parameters/ExperimentElementParameterGroupNode.h"
#include "Store/Markup/Parameters/ExperimentElementParameterNode.h"
#include "Store/Markup/Parameters/XmlExperimentElementInstanceInfo.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterGroupReader.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterReader.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/RecordingSetter.h"
#include "Support/ThrownMessage.h"

#include <xercesc/dom/DOM.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

using Calls = std::vector<std::string>;
using Attributes = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

// The result points into the buffer of the string passed in. The callers pass a temporary or a
// literal, which lives until the end of the full expression, so the pointer may be used inside
// that one Xerces call but must not be stored.
const XMLCh* xml(const std::u16string& text)
{
    // The cast changes the type and converts nothing: it relies on XMLCh and char16_t both being
    // 16-bit units.
    return reinterpret_cast<const XMLCh*>(text.c_str());
}

// A document built element by element, without a schema.
class Document {
public:
    // The member m_platform is constructed before this body runs, so the XML library is ready when
    // the registry is asked for an implementation. createDocument() without arguments gives a
    // document that has no root element, which is why the root is created and appended by hand.
    explicit Document(const wchar_t* rootName)
    {
        xercesc::DOMImplementation* implementation =
            xercesc::DOMImplementationRegistry::getDOMImplementation(xml(u"Core"));
        m_document = implementation->createDocument();
        m_root = m_document->createElement(xml(Store::toXmlText(rootName)));
        m_document->appendChild(m_root);
    }
    // Releasing the document frees its nodes too, so elements obtained from root() or add() end
    // with it. The body runs before m_platform is destroyed, and that order must stay: the release
    // still needs the library.
    ~Document() { m_document->release(); }

    xercesc::DOMElement* root() const { return m_root; }
    // Returns the new element, not the parent, so that calls nest from the outside in:
    // add(add(root, L"Parameter", ...), L"Cardinal", {}, L"1") puts a Cardinal with the text 1
    // inside a Parameter of the root. A null text adds no text node at all.
    xercesc::DOMElement* add(xercesc::DOMElement* parent, const wchar_t* name, const Attributes& attributes = {},
                             const wchar_t* text = nullptr)
    {
        xercesc::DOMElement* element = m_document->createElement(xml(Store::toXmlText(name)));
        for (const auto& attribute : attributes) {
            element->setAttribute(xml(Store::toXmlText(attribute.first)), xml(Store::toXmlText(attribute.second)));
        }
        if (text != nullptr) {
            element->appendChild(m_document->createTextNode(xml(Store::toXmlText(text))));
        }
        parent->appendChild(element);
        return element;
    }
    // Serves the root, which the constructor creates without attributes. Setting a name that the
    // element already has replaces its value.
    void setAttributes(xercesc::DOMElement* element, const Attributes& attributes)
    {
        for (const auto& attribute : attributes) {
            element->setAttribute(xml(Store::toXmlText(attribute.first)), xml(Store::toXmlText(attribute.second)));
        }
    }
    void comment(xercesc::DOMElement* parent, const wchar_t* text)
    {
        parent->appendChild(m_document->createComment(xml(Store::toXmlText(text))));
    }

private:
    Store::XmlPlatform m_platform;
    xercesc::DOMDocument* m_document = nullptr;
    xercesc::DOMElement* m_root = nullptr;
};

// The shared context of a group document, with a reader that only holds the setter.
struct GroupReading {
    GroupReading() : reader(L"doc.xml", &setter), info(&setter, L"doc.xml", L"", &reader)
    {
        info.instanceName = L"I";
        info.elementType = L"T";
    }
    void visit(xercesc::DOMElement* element)
    {
        // The group node receives the address of the context, so what it changes there stays
        // visible after the visit, whereas the element node further down is given the object
        // itself.
        Store::ExperimentElementParameterGroupNode node(element, &info);
        node.visit();
    }
    RecordingSetter setter;
    Store::XmlExperimentElementParameterGroupReader reader;
    Store::XmlExperimentElementInstanceInfo info;
};

struct ParameterReading {
    // Instance name and type stay unset here, because the ExperimentElementInstance elements of
    // the document supply them.
    ParameterReading() : reader(L"doc.expp", &setter), info(&setter, L"doc.expp", L"", &reader) { }
    void visit(xercesc::DOMElement* element)
    {
        Store::ExperimentElementParameterNode node(element, info);
        node.visit();
    }
    RecordingSetter setter;
    Store::XmlExperimentElementParameterReader reader;
    Store::XmlExperimentElementInstanceInfo info;
};

// A recorded setParameter call lists instance, type, catalogue, parameter name, value kind, value
// and two flags. The group name G leads to no setGroup call, since the node is visited directly
// rather than through the reader's read().
TEST(CommandMachineryTest, AnUnknownElementIsSkippedWithItsContentAndItsSiblingsAreRead)
{
    Document document(L"Group");
    document.setAttributes(document.root(), {{L"name", L"G"}});
    document.add(document.add(document.root(), L"Parameter", {{L"name", L"p"}}), L"Cardinal", {}, L"1");
    // An XML comment is passed over silently: the exact match on a single warning below would fail
    // if it were taken for an unknown element.
    document.comment(document.root(), L"between");
    xercesc::DOMElement* unknown = document.add(document.root(), L"Gadget");
    // The parameter q is well formed, so its absence from the calls shows that nothing below an
    // unknown element is walked. The r after it shows that the walk goes on with the next sibling.
    document.add(document.add(unknown, L"Parameter", {{L"name", L"q"}}), L"Cardinal", {}, L"2");
    document.add(document.add(document.root(), L"Parameter", {{L"name", L"r"}}), L"Cardinal", {}, L"3");

    LogCapture capture;
    // The level has to be set before the visit, as the warning is written while the elements are
    // walked.
    capture.setLevel(Base::Errlog, L"Store", Base::Warning);
    GroupReading reading;
    reading.visit(document.root());
    EXPECT_EQ(reading.setter.calls,
              (Calls{"setParameter(I,T,,p,1,Integer 1,false,false)", "setParameter(I,T,,r,1,Integer 3,false,false)"}));
    EXPECT_EQ(LogTexts::errlogged(capture),
              (std::vector<std::string>{
                  "Warning: Tag <Gadget> in XML file doc.xml is unknown by schema, or has no command assigned!"}));
}

// The unknown element stands before the instance here, so the expected calls also prove that the
// warning does not end the reading. The text "  x  " arrives as x: surrounding blanks are dropped
// from a String value.
TEST(CommandMachineryTest, TheElementNodeWarnsAboutUnknownElementsToo)
{
    Document document(L"ExperimentElementParameters");
    document.add(document.root(), L"Annotation");
    xercesc::DOMElement* instance =
        document.add(document.root(), L"ExperimentElementInstance", {{L"name", L"A"}, {L"elementType", L"T"}});
    document.add(document.add(document.add(instance, L"Group", {{L"name", L"G"}}), L"Parameter", {{L"name", L"p"}}),
                 L"String", {}, L"  x  ");

    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Store", Base::Warning);
    ParameterReading reading;
    reading.visit(document.root());
    EXPECT_EQ(reading.setter.calls, (Calls{"setGroup(G)", "setParameter(A,T,,p,5,String x,false,false)"}));
    EXPECT_EQ(LogTexts::errlogged(capture),
              (std::vector<std::string>{
                  "Warning: Tag <Annotation> in XML file doc.expp is unknown by schema, or has no command assigned!"}));
}

// A required attribute that is absent ends the reading with the family's text, traced and logged first.
TEST(CommandMachineryTest, MissingRequiredAttributesEndTheReading)
{
    // Each row leaves out or empties exactly one attribute, the one its last field names. The Pair
    // row gives y as an empty string, which counts the same as an absent one. There is no row for
    // a Triplet's step, because that attribute has a default.
    const struct {
        const wchar_t* element;
        Attributes attributes;
        const char* missing;
    } cases[] = {
        {L"ParameterArray", {}, "name"},
        {L"MoveVector", {{L"increment", L"10"}}, "timebase"},
        {L"MoveVector", {{L"timebase", L"1"}}, "increment"},
        {L"MoveVectorPair",
         {{L"firstIncrement", L"10"}, {L"firstTimebase", L"1"}, {L"secondTimebase", L"2"}},
         "secondIncrement"},
        {L"Pair", {{L"x", L"1"}, {L"y", L""}}, "y"},
        {L"Triplet", {{L"begin", L"1"}}, "end"},
    };
    for (const auto& c : cases) {
        Document document(L"Group");
        xercesc::DOMElement* element = document.add(document.root(), c.element, c.attributes);
        // The name is a wchar_t pointer, so it is wrapped in a wstring to compare the characters
        // and not the addresses.
        if (std::wstring(c.element) == L"Triplet") {
            // A triplet needs its tableset first.
            document.root()->removeChild(element);
            // removeChild() only detaches the element, which still belongs to the document and can
            // be appended elsewhere. Left directly below the group, the triplet would fail with
            // the text about a missing TablesetElement instead of the one about its attribute.
            document.add(document.root(), L"TablesetElement")->appendChild(element);
        }
        LogCapture capture;
        capture.setLevel(Base::Trace, L"Store", Base::Info);
        GroupReading reading;
        // The same text is expected in three places: plain in the exception, after "Error: BEEG: "
        // in the trace and after "Error: " in the error log. The first MoveVector row gives "TAG
        // >MoveVector< in XML-File doc.xml has NO or EMPTY or WRONG ATTRIBUTE timebase".
        const std::string text = "TAG >" + Base::String(c.element).getString(false) +
            "< in XML-File doc.xml has NO or EMPTY or WRONG ATTRIBUTE " + c.missing;
        EXPECT_EQ(Base::String(thrownMessage<Store::StoreException>([&] {
                      reading.visit(document.root());
                  })).getString(false),
                  text);
        EXPECT_THAT(LogTexts::traced(capture), ::testing::Contains("Error: BEEG: " + text));
        EXPECT_EQ(LogTexts::errlogged(capture), (std::vector<std::string>{"Error: " + text}));
    }
    // In each pair the first entry is the attribute expected to be missing and the second holds
    // those that are present: elementType goes with an element that has just a name, and the other
    // way round.
    for (const std::pair<const wchar_t*, Attributes>& c :
         {std::pair<const wchar_t*, Attributes>{L"elementType", {{L"name", L"A"}}},
          std::pair<const wchar_t*, Attributes>{L"name", {{L"elementType", L"T"}}}}) {
        Document document(L"ExperimentElementParameters");
        document.add(document.root(), L"ExperimentElementInstance", c.second);
        LogCapture capture;
        capture.setLevel(Base::Trace, L"Store", Base::Info);
        ParameterReading reading;
        const std::string text =
            "TAG >ExperimentElementInstance< in XML-File doc.expp has NO or EMPTY or WRONG ATTRIBUTE " +
            Base::String(c.first).getString(false);
        EXPECT_EQ(Base::String(thrownMessage<Store::StoreException>([&] {
                      reading.visit(document.root());
                  })).getString(false),
                  text);
        // Failures of the instance element are traced under BEEI, those of elements inside a group
        // under BEEG.
        EXPECT_THAT(LogTexts::traced(capture), ::testing::Contains("Error: BEEI: " + text));
        EXPECT_TRUE(reading.setter.calls.empty());
    }
}

// The reporting methods are called directly, without visiting the node, which merely supplies the
// tag and the file name. An empty attribute name stands for the element's own text: the message
// then becomes "is EMPTY: NO PCDATA", and a traced value appears without "name = " in front.
TEST(CommandMachineryTest, ReportingTextsOfTheGroupCommands)
{
    Document document(L"Group");
    GroupReading reading;
    Store::ExperimentElementParameterGroupNode node(document.root(), &reading.info);
    Store::BaseExperimentElementParameterGroupCommand command;
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    capture.setLevel(Base::Errlog, L"Store", Base::Warning);
    command.warnAttribute(node, L"x");
    command.warnAttribute(node, L"");
    // The value comes first and the attribute name second, so this call is traced as "a = v".
    command.traceAttribute(L"v", L"a");
    command.traceAttribute(L"v", L"");
    // The failing command comes last, and its throw is caught inside thrownMessage, so the log
    // checks below see the output of all five calls.
    EXPECT_EQ(thrownMessage<Store::StoreException>([&] { command.failAttribute(node, L""); }),
              L"TAG >Group< in XML-File doc.xml is EMPTY: NO PCDATA");
    // Messages are fetched for one level exactly. The failure has the same text as the second
    // warning but is listed under Error, so two entries are expected here and not three.
    EXPECT_EQ(capture.getErrlogMessages(Base::Warning),
              (std::vector<std::string>{"TAG >Group< in XML-File doc.xml has NO or EMPTY ATTRIBUTE x",
                                        "TAG >Group< in XML-File doc.xml is EMPTY: NO PCDATA"}));
    EXPECT_EQ(capture.getErrlogMessages(Base::Error),
              (std::vector<std::string>{"TAG >Group< in XML-File doc.xml is EMPTY: NO PCDATA"}));
    EXPECT_THAT(LogTexts::traced(capture),
                ::testing::IsSupersetOf({"Warning: BEEG: TAG >Group< in XML-File doc.xml has NO or EMPTY ATTRIBUTE x",
                                         "Info: BEEG:   a = v", "Info: BEEG:   v",
                                         "Error: BEEG: TAG >Group< in XML-File doc.xml is EMPTY: NO PCDATA"}));
}

// The group H sits inside G and yields no setGroup call, yet its parameter x is read and still
// belongs to the instance A. Only the group directly below the instance is announced.
TEST(CommandMachineryTest, ANestedGroupIsWalkedWithoutReportingItsName)
{
    Document document(L"ExperimentElementParameters");
    xercesc::DOMElement* instance =
        document.add(document.root(), L"ExperimentElementInstance", {{L"name", L"A"}, {L"elementType", L"T"}});
    xercesc::DOMElement* inner =
        document.add(document.add(instance, L"Group", {{L"name", L"G"}}), L"Group", {{L"name", L"H"}});
    document.add(document.add(inner, L"Parameter", {{L"name", L"x"}}), L"Cardinal", {}, L"5");
    ParameterReading reading;
    reading.visit(document.root());
    EXPECT_EQ(reading.setter.calls, (Calls{"setGroup(G)", "setParameter(A,T,,x,1,Integer 5,false,false)"}));
}

// A group below an element instance reports itself only while an element-parameters document is read.
TEST(CommandMachineryTest, GroupsOfInstancesReachSetGroupOnlyUnderAParameterReader)
{
    // The instance has the same shape as in the test before, with a group reader in the context in
    // place of a parameter reader. The parameter still arrives with the instance's A and T, and
    // just the setGroup(G) call is gone.
    Document document(L"ExperimentElementInstance");
    document.setAttributes(document.root(), {{L"name", L"A"}, {L"elementType", L"T"}});
    document.add(
        document.add(document.add(document.root(), L"Group", {{L"name", L"G"}}), L"Parameter", {{L"name", L"x"}}),
        L"Cardinal", {}, L"5");
    RecordingSetter setter;
    Store::XmlExperimentElementParameterGroupReader reader(L"doc.xml", &setter);
    Store::XmlExperimentElementInstanceInfo info(&setter, L"doc.xml", L"", &reader);
    Store::ExperimentElementParameterNode(document.root(), info).visit();
    EXPECT_EQ(setter.calls, (Calls{"setParameter(A,T,,x,1,Integer 5,false,false)"}));
}

// The first triplet has no step and becomes [0,10,1]. In the second the end is x, which is no
// number and is read as 0 without an error, giving [-4,0,2]. A Cardinal treats such text
// differently and throws.
TEST(CommandMachineryTest, ADefaultStepIsOneAndTraced)
{
    Document document(L"Parameter");
    document.setAttributes(document.root(), {{L"name", L"t"}});
    xercesc::DOMElement* tableset = document.add(document.root(), L"TablesetElement");
    document.add(tableset, L"Triplet", {{L"begin", L"0"}, {L"end", L"10"}});
    document.add(tableset, L"Triplet", {{L"begin", L"-4"}, {L"end", L"x"}, {L"step", L"2"}});
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    GroupReading reading;
    reading.visit(document.root());
    EXPECT_EQ(reading.setter.calls, (Calls{"setParameter(I,T,,t,9,Tableset ([0,10,1][-4,0,2]),false,false)"}));
    const std::vector<std::string> traced = LogTexts::traced(capture);
    // Whole lines are counted: the default is traced once, for the first triplet, and the step
    // given as 2 leaves no line of this form.
    EXPECT_EQ(std::count(traced.begin(), traced.end(), "Info: BEEG:   step = 1"), 1);
    EXPECT_EQ(std::count(traced.begin(), traced.end(), "Info: BEEG:   step = 2"), 0);
}

// Parameters go to the setter as they are read, and nothing is taken back on failure: good has
// been delivered by the time bad throws. A caller that catches the exception must expect a partly
// filled setter. The exception is the value's own ValueException, not a StoreException.
TEST(CommandMachineryTest, TextThatAValueCannotTakeEndsTheReadingAfterEarlierParameters)
{
    Document document(L"Group");
    document.add(document.add(document.root(), L"Parameter", {{L"name", L"good"}}), L"Cardinal", {}, L"1");
    document.add(document.add(document.root(), L"Parameter", {{L"name", L"bad"}}), L"Cardinal", {}, L"abc");
    GroupReading reading;
    EXPECT_EQ(thrownMessage<Base::ValueException>([&] { reading.visit(document.root()); }),
              L"Failed to initialise Integer value object: >abc< is not an integer value representation");
    EXPECT_EQ(reading.setter.calls, (Calls{"setParameter(I,T,,good,1,Integer 1,false,false)"}));
}

// Both required attributes are present, so the refusal comes from the position alone: the parent
// is a Parameter instead of a TablesetElement.
TEST(CommandMachineryTest, ATripletOutsideATablesetIsRefused)
{
    Document document(L"Parameter");
    document.setAttributes(document.root(), {{L"name", L"t"}});
    document.add(document.root(), L"Triplet", {{L"begin", L"0"}, {L"end", L"1"}});
    GroupReading reading;
    EXPECT_EQ(thrownMessage<Store::StoreException>([&] { reading.visit(document.root()); }),
              L"TAG >Triplet< in XML-File doc.xml is not part of a TablesetElement");
    EXPECT_TRUE(reading.setter.calls.empty());
}

// A copy of a reading context takes the value along, as an owning pointer passed on does.
TEST(CommandMachineryTest, CopiesOfTheContextTakeTheValueAlong)
{
    RecordingSetter setter;
    Store::XmlExperimentElementParameterReader reader(L"doc.expp", &setter);
    Store::XmlExperimentElementInstanceInfo info(&setter, L"doc.expp", L"/d/", &reader);
    // The reader's type decides which of the two reader pointers is filled. With a parameter
    // reader, groupReader stays null and parameterReader holds the address.
    EXPECT_EQ(info.groupReader, nullptr);
    EXPECT_EQ(info.getExperimentElementParameterSetter(), &setter);
    info.instanceName = L"A";
    info.arrayName = L"q";
    info.arrayIndex = 2;
    info.setValue(std::make_unique<Base::Integer>(7), Base::ValueInteger);
    // The raw pointer is kept so that the copy can be checked for holding the very same object,
    // not just an equal one.
    Base::Value* value = info.value.get();
    Store::XmlExperimentElementInstanceInfo copy(info);
    EXPECT_EQ(copy.value.get(), value);
    // Copying changes its source: the original is left without a value, so code that copies a
    // context must go on with the copy if it needs the value. Names, index, directory, reader and
    // value kind are carried over as well.
    EXPECT_EQ(info.value, nullptr);
    EXPECT_EQ(copy.valueKind, Base::ValueInteger);
    EXPECT_EQ(copy.instanceName, Base::String(L"A"));
    EXPECT_EQ(copy.arrayName, Base::String(L"q"));
    EXPECT_EQ(copy.arrayIndex, 2);
    EXPECT_EQ(copy.directory, Base::String(L"/d/"));
    EXPECT_EQ(copy.parameterReader, &reader);
}

}  // namespace
