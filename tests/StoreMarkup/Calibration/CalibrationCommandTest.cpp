// The calibration commands driven over documents built in memory, so that they also meet what the
// schema keeps out of files: unknown elements, missing attributes, misplaced elements, and the
// context of an instrument's parameter set.
#include "Store/Markup/Calibration/BaseCalibrationDataCommand.h"
#include "Store/Markup/Calibration/CalibrationDataNode.h"
#include "Store/Markup/Calibration/XmlCalibrationDataInfo.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Core/XmlText.h"

#include "Base/Values/Value.h"

#include "Support/LogCapture.h"
#include "Support/RecordingCalibration.h"
#include "Support/ThrownMessage.h"

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <utility>

namespace {

using Calls = std::vector<std::string>;
using Attributes = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

// Borrows the characters of text, so the string must live as long as the pointer is used; a
// temporary lasts to the end of the statement it stands in.
const XMLCh* xml(const std::u16string& text)
{
    return reinterpret_cast<const XMLCh*>(text.c_str());
}

// A document built element by element, without a schema.
class Document {
public:
    explicit Document(const wchar_t* rootName, const Attributes& attributes = {})
    {
        // Needs Xerces to be initialised, which m_platform has done by now, as members are built
        // before the constructor body runs.
        m_document = xercesc::DOMImplementationRegistry::getDOMImplementation(xml(u"Core"))->createDocument();
        m_root = create(rootName, attributes);
        // Creating an element gives it an owner document but no place in the tree, so the root has
        // to be attached as well.
        m_document->appendChild(m_root);
    }
    // Frees the document with its elements, so pointers from root and add end here. The members
    // are destroyed after this body, which keeps the platform up during the release.
    ~Document() { m_document->release(); }

    xercesc::DOMElement* root() const { return m_root; }
    // Returns the new element so that it can be the parent of a further call.
    xercesc::DOMElement* add(xercesc::DOMElement* parent, const wchar_t* name, const Attributes& attributes = {})
    {
        xercesc::DOMElement* element = create(name, attributes);
        parent->appendChild(element);
        return element;
    }

private:
    xercesc::DOMElement* create(const wchar_t* name, const Attributes& attributes)
    {
        m_texts.push_back(Store::toXmlText(name));
        xercesc::DOMElement* element = m_document->createElement(xml(m_texts.back()));
        for (const auto& attribute : attributes) {
            // The converted texts are temporaries that last until the call returns, which is
            // enough because Xerces copies attribute names and values into the document.
            element->setAttribute(xml(Store::toXmlText(attribute.first)), xml(Store::toXmlText(attribute.second)));
        }
        return element;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Store::XmlPlatform m_platform;
    std::vector<std::u16string> m_texts;
    xercesc::DOMDocument* m_document = nullptr;
    xercesc::DOMElement* m_root = nullptr;
};

// A full set of attributes, used for Parameter elements and, in one case below, for a Condition.
const Attributes parameter{{L"name", L"p"}, {L"type", L"double"}, {L"value", L"1.5"}, {L"unit", L"V"}};

// Below an instrument's parameter set the record holds the set alone: conditions and device
// parameters go to it, and messages name an empty file.
TEST(CalibrationCommandTest, AnInstrumentsParameterSetTakesItsContent)
{
    Document document(L"ParameterSet");
    document.add(document.root(), L"Condition",
                 {{L"name", L"t"}, {L"type", L"uinteger8"}, {L"value", L"4"}, {L"unit", L"K"}});
    xercesc::DOMElement* block = document.add(document.root(), L"DeviceParameters", {{L"device", L"d"}});
    document.add(block, L"TransferFunction", {{L"name", L"f"}});
    document.add(block, L"Parameter", parameter);
    Calls calls;
    RecordingParameterSet set(calls, L"set", L"", L"");
    Store::XmlCalibrationDataInfo info;
    // With no calibration data in the record, the set is the sole receiver for what the elements
    // hold.
    info.setParameterSet(&set);
    // Starts at the children, so the root ParameterSet itself is not carried out as a command and
    // no new set is asked for.
    Store::BaseCalibrationDataCommand().visitChildren(document.root()->getChildNodes(), info);
    // The calls follow document order. The limits were not given, and they arrive as the zero of
    // the value's own type: Integer 0 for the uinteger8 condition, Double 0 for the double
    // parameter.
    EXPECT_EQ(calls,
              (Calls{"set.addNewCondition(t, Integer 4, K, Integer 0, Integer 0)", "set.addNewDeviceParameters(d)",
                     "d.setTransferFunction(f)", "d.addNewParameter(p, Double 1.5, Double 0, Double 0, V)"}));

    // The second visit goes over the whole tree again and stops at this element, which lacks a
    // name. The file name in the record is empty, which leaves two blanks in the message.
    document.add(block, L"Parameter", {{L"type", L"double"}, {L"value", L"1"}});
    EXPECT_EQ(thrownMessage<Store::StoreException>(
                  [&] { Store::BaseCalibrationDataCommand().visitChildren(document.root()->getChildNodes(), info); }),
              L"Tag >Parameter< in XML file  has no, empty, or wrong attribute name");
}

// Elements whose record lacks the part they belong to end the read; an unknown element is warned
// about and skipped with its subtree, and its siblings are read.
TEST(CalibrationCommandTest, MisplacedAndUnknownElements)
{
    // One element placed where its parent part is absent, with the exact message expected.
    struct Case {
        const wchar_t* element;
        Attributes attributes;
        const char* failure;
    };
    const std::vector<Case> cases{
        {L"Parameter", parameter, "Tag >Parameter< in XML file doc.xml has no device parameters to belong to"},
        {L"TransferFunction",
         {{L"name", L"f"}},
         "Tag >TransferFunction< in XML file doc.xml has no device parameters to belong to"},
        {L"Data", {{L"format", L"F"}}, "Tag >Data< in XML file doc.xml has no device parameters to belong to"},
        {L"Condition", parameter, "Tag >Condition< in XML file doc.xml has no parameter set to belong to"},
        {L"DeviceParameters",
         {{L"device", L"d"}},
         "Tag >DeviceParameters< in XML file doc.xml has no calibration data or parameter set to belong to"},
        {L"ParameterSet",
         {{L"name", L"s"}},
         "Tag >ParameterSet< in XML file doc.xml has no calibration data to belong to"},
        {L"CalibrationReference",
         {{L"calibrationURI", L"x.xml"}},
         "Tag >CalibrationReference< in XML file doc.xml has no calibration data to belong to"},
    };
    for (const Case& c : cases) {
        // The element is the document's root and the record has null for the calibration data, so
        // there is neither a set nor device parameters to take it. The attributes are complete, so
        // the missing parent is what fails.
        Document document(c.element, c.attributes);
        Store::CalibrationDataNode node(document.root(), Store::XmlCalibrationDataInfo(nullptr, L"doc.xml", L""));
        EXPECT_EQ(Base::String(thrownMessage<Store::StoreException>([&] { node.visit(); })).getString(false),
                  c.failure);
    }

    Document document(L"CalibrationData", {{L"type", L"T"}});
    // The known element below the unknown one would record a call for "hidden" if the read went
    // down into the skipped subtree.
    document.add(document.add(document.root(), L"Unknown"), L"DeviceParameters", {{L"device", L"hidden"}});
    document.add(document.root(), L"DeviceParameters", {{L"device", L"seen"}});
    Calls calls;
    RecordingCalibrationData data(calls, L"calibration");
    LogCapture capture;
    // Set before the visit, so that the warning expected below is captured.
    capture.setLevel(Base::Errlog, L"Store", Base::Warning);
    Store::CalibrationDataNode(document.root(), Store::XmlCalibrationDataInfo(&data, L"doc.xml", L"")).visit();
    // The sibling after the unknown element is still read, so skipping does not end the loop over
    // the children.
    EXPECT_EQ(calls, (Calls{"calibration.addNewDeviceParameters(seen)"}));
    EXPECT_EQ(capture.getErrlogMessages(Base::Warning),
              (std::vector<std::string>{
                  "Tag <Unknown> in XML file doc.xml is unknown by schema, or has no command assigned!"}));
}

// Covers the mapping from type word to value class, and empty text, which gives false, zero or an
// empty string by type.
TEST(CalibrationCommandTest, ValuesAreMadeByTheirTypeName)
{
    struct Case {
        const wchar_t* type;
        const wchar_t* text;
        const char* value;
    };
    // The 64-bit integers become a RawValue and the smaller ones an Integer. "ref" gives a String
    // like "string" does. The words are matched with their case, so "Double" is not taken as
    // "double" and ends as an Integer.
    const std::vector<Case> cases{
        {L"boolean", L"true", "Boolean true"},
        {L"boolean", L"", "Boolean false"},
        {L"double", L"-2.5", "Double -2.5"},
        {L"double", L"", "Double 0"},
        {L"integer64", L"-5", "RawValue -5"},
        {L"uinteger64", L"", "RawValue 0"},
        {L"string", L"a b", "String a b"},
        {L"ref", L"", "String "},
        {L"uinteger16", L"12", "Integer 12"},
        {L"integer32", L"", "Integer 0"},
        // A name that is no type word gives an Integer.
        {L"float", L"7", "Integer 7"},
        {L"Double", L"7", "Integer 7"},
    };
    Store::BaseCalibrationDataCommand command;
    for (const Case& c : cases) {
        // The value made is a temporary that lives until the whole expression ends, so
        // describeValue may use the plain pointer.
        EXPECT_EQ(describeValue(command.makeValue(c.type, c.text).get()), c.value)
            << Base::String(c.type).getString(false);
    }
    // Text that is not empty but does not fit the type throws, unlike empty text, which falls back
    // to a default.
    EXPECT_THROW(command.makeValue(L"integer32", L"letters"), Base::ValueException);
    EXPECT_THROW(command.makeValue(L"boolean", L"yes"), Base::ValueException);
}

}  // namespace
