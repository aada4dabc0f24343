// What the base command of every document family reports: the element and its attributes traced under the
// family's prefix, an absent attribute or empty text warned about or failed on, with the family's texts and
// in the order the lines reach the trace and the error log.
#include "Store/Markup/Calibration/BaseCalibrationDataCommand.h"
#include "Store/Markup/Calibration/CalibrationDataNode.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Experiment/BaseExperimentCommand.h"
#include "Store/Markup/Experiment/ExperimentNode.h"
#include "Store/Markup/Instrument/BaseInstrumentCommand.h"
#include "Store/Markup/Instrument/InstrumentNode.h"
#include "Store/Markup/Parameters/BaseExperimentElementParameterCommand.h"
#include "Store/Markup/Parameters/BaseExperimentElementParameterGroupCommand.h"
#include "Store/Markup/Parameters/ExperimentElementParameterGroupNode.h"
#include "Store/Markup/Parameters/ExperimentElementParameterNode.h"
#include "Store/Markup/Parameters/XmlExperimentElementInstanceInfo.h"
#include "Store/Markup/Structure/BaseExperimentStructureCommand.h"
#include "Store/Markup/Structure/ExperimentStructureNode.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A document of one element, <Probe/>, built without a schema.
class ProbeDocument {
public:
    // Asks the Xerces registry for an implementation with the Core feature and makes Probe the
    // root of a new document. The name strings are UTF-16 and are passed on as XMLCh pointers, so
    // the cast relies on both character types being 16 bits wide.
    ProbeDocument()
    {
        const std::u16string core = u"Core";
        const std::u16string probe = u"Probe";
        xercesc::DOMImplementation* implementation =
            xercesc::DOMImplementationRegistry::getDOMImplementation(reinterpret_cast<const XMLCh*>(core.c_str()));
        m_document = implementation->createDocument();
        m_element = m_document->createElement(reinterpret_cast<const XMLCh*>(probe.c_str()));
        m_document->appendChild(m_element);
    }
    // The body runs before the members are destroyed, so the document is released while m_platform
    // still exists.
    ~ProbeDocument() { m_document->release(); }

    xercesc::DOMElement* element() const { return m_element; }

private:
    // Declared first, so it is constructed before the constructor's body makes its first Xerces
    // call.
    Store::XmlPlatform m_platform;
    xercesc::DOMDocument* m_document = nullptr;
    xercesc::DOMElement* m_element = nullptr;
};

// The three lists are compared whole and in order, so an extra, missing or misplaced line fails
// the test too.
struct Reports {
    std::vector<std::string> traced;
    std::vector<std::string> errlogged;
    std::vector<std::string> thrown;
};

// Drives every report of the family's base command on the node: the element, an attribute with and
// without a name, warnings and failures for attribute x, y and for empty text.
template <class Command, class Node> Reports report(Node& node)
{
    Command command;
    LogCapture capture;
    // Set before the first report. The trace takes Info lines as well, while the error log starts
    // at Warning, which is why the element and attribute lines are expected in the trace alone.
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    capture.setLevel(Base::Errlog, L"Store", Base::Warning);
    command.execute(node);
    // The value comes first and the name second: v and a are traced as "a = v", while an empty
    // name leaves the bare value.
    command.traceAttribute(L"v", L"a");
    command.traceAttribute(L"v", L"");
    command.warnAttribute(node, L"x");
    // An empty attribute name selects the other text, the one about an element without content.
    command.warnAttribute(node, L"");
    Reports reports;
    // Each failure throws, so each call has its own thrownMessage, which catches the exception and
    // lets the next one run on the same command and node. Warnings use x and failures y to keep
    // their lines apart.
    for (const wchar_t* attribute : {L"y", L""}) {
        reports.thrown.push_back(Base::String(thrownMessage<Store::StoreException>([&] {
                                     command.failAttribute(node, attribute);
                                 })).getString(false));
    }
    // Read only after every report is made. The trace is expected to hold eleven lines: three Info
    // lines, then two for each of the two warnings and two failures, one with the prefix and one
    // without.
    reports.traced = LogTexts::traced(capture);
    reports.errlogged = LogTexts::errlogged(capture);
    return reports;
}

struct Family {
    const char* name;
    // Padded with blanks to six characters. An attribute line adds two more blanks after the
    // prefix, before "a = v".
    std::string prefix;
    // The element-parameter families word their texts in a style of their own.
    bool parameterTexts;
    // Hides the command and node types, which differ from family to family, so that one loop can
    // run them all.
    std::function<Reports(xercesc::DOMElement*)> run;
};

TEST(CommandReportsTest, EveryFamilyReportsWithItsPrefixAndTexts)
{
    const Family families[] = {
        {"experiment", "BEC:  ", false,
         [](xercesc::DOMElement* element) {
             Store::ExperimentNode node(element, Store::XmlExperimentInfo(nullptr, L"doc.xml", L"", nullptr));
             return report<Store::BaseExperimentCommand>(node);
         }},
        {"structure", "BESC: ", false,
         [](xercesc::DOMElement* element) {
             Store::ExperimentStructureNode node(
                 element, Store::XmlExperimentStructureInfo(nullptr, L"doc.xml", L"", L"", L"", nullptr));
             return report<Store::BaseExperimentStructureCommand>(node);
         }},
        {"instrument", "BIC:  ", false,
         [](xercesc::DOMElement* element) {
             Store::InstrumentNode node(element, Store::XmlInstrumentInfo(nullptr, L"doc.xml", L"", nullptr));
             return report<Store::BaseInstrumentCommand>(node);
         }},
        {"calibration", "BCDC: ", false,
         [](xercesc::DOMElement* element) {
             Store::CalibrationDataNode node(element, Store::XmlCalibrationDataInfo(nullptr, L"doc.xml", L""));
             return report<Store::BaseCalibrationDataCommand>(node);
         }},
        {"element parameters", "BEEI: ", true,
         [](xercesc::DOMElement* element) {
             // The typed null picks the constructor for a parameter reader; the group family below
             // picks the other one with a null of its own reader type.
             Store::XmlExperimentElementInstanceInfo info(
                 nullptr, L"doc.xml", L"", static_cast<Store::ExperimentElementParameterReader*>(nullptr));
             Store::ExperimentElementParameterNode node(element, info);
             return report<Store::BaseExperimentElementParameterCommand>(node);
         }},
        {"parameter group", "BEEG: ", true,
         [](xercesc::DOMElement* element) {
             Store::XmlExperimentElementInstanceInfo info(
                 nullptr, L"doc.xml", L"", static_cast<Store::ExperimentElementParameterGroupReader*>(nullptr));
             // This node takes the address of info, so info is declared first and outlives it.
             Store::ExperimentElementParameterGroupNode node(element, &info);
             return report<Store::BaseExperimentElementParameterGroupCommand>(node);
         }},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        const std::string tag =
            family.parameterTexts ? "TAG >Probe< in XML-File doc.xml" : "Tag >Probe< in XML file doc.xml";
        const std::string warning =
            tag + (family.parameterTexts ? " has NO or EMPTY ATTRIBUTE x" : " has no or empty attribute x");
        const std::string error = tag +
            (family.parameterTexts ? " has NO or EMPTY or WRONG ATTRIBUTE y" : " has no, empty, or wrong attribute y");
        // Names no attribute, so warning and failure share this text and differ only in their
        // level.
        const std::string empty =
            tag + (family.parameterTexts ? " is EMPTY: NO PCDATA" : " is empty: no parsed character data");
        const std::string& prefix = family.prefix;

        ProbeDocument document;
        const Reports reports = family.run(document.element());
        // The exception carries the bare text, without the level and without the family's prefix.
        EXPECT_EQ(reports.thrown, (std::vector<std::string>{error, empty}));
        EXPECT_EQ(reports.errlogged,
                  (std::vector<std::string>{"Warning: " + warning, "Warning: " + empty, "Error: " + error,
                                            "Error: " + empty}));
        // A warning reaches the error log before the trace, a failure the trace first.
        EXPECT_EQ(
            reports.traced,
            (std::vector<std::string>{"Info: " + prefix + ">Probe<", "Info: " + prefix + "  a = v",
                                      "Info: " + prefix + "  v", "Warning: " + warning, "Warning: " + prefix + warning,
                                      "Warning: " + empty, "Warning: " + prefix + empty, "Error: " + prefix + error,
                                      "Error: " + error, "Error: " + prefix + empty, "Error: " + empty}));
    }
}

}  // namespace
