/*
 * Gives the instrument commands their shared tools: reading attributes, tracing, warning, failing
 * and descending into child elements. A command reads its attributes through readRequired and
 * readOptional, then calls the visitChildren overload that matches the context its children need.
 * Failures end in fail, which hands the message to the one log object of this file.
 */
#include "Store/Markup/Instrument/BaseInstrumentCommand.h"

#include "Store/Markup/Calibration/CalibrationDataNode.h"
#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Instrument/InstrumentNode.h"

namespace Store {

XERCES_CPP_NAMESPACE_USE

namespace {

constexpr CommandLog instrumentCommandLog(L"BIC:  ");

}  // namespace

BaseInstrumentCommand::BaseInstrumentCommand() = default;
BaseInstrumentCommand::~BaseInstrumentCommand() = default;

void BaseInstrumentCommand::execute(InstrumentNode& node)
{
    instrumentCommandLog.traceTag(node.getContext());
}

void BaseInstrumentCommand::warnAttribute(InstrumentNode& node, const Base::String& attribute)
{
    instrumentCommandLog.warn(getAttributeWarningText(node.getContext(), node.getFileName(), attribute));
}

void BaseInstrumentCommand::failAttribute(InstrumentNode& node, const Base::String& attribute)
{
    fail(getAttributeErrorText(node.getContext(), node.getFileName(), attribute));
}

void BaseInstrumentCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    instrumentCommandLog.traceAttribute(value, name);
}

// The type of the info picks the node class: this overload switches to CalibrationDataNode, while
// the others stay with InstrumentNode.
void BaseInstrumentCommand::visitChildren(DOMNodeList* children, XmlCalibrationDataInfo& info)
{
    visitChildElements<CalibrationDataNode>(children, info);
}

// The device travels with the children, so that a nested command can get it from its node.
void BaseInstrumentCommand::visitChildren(DOMNodeList* children, XmlInstrumentInfo& info,
                                          PhysicalDevice* physicalDevice)
{
    visitChildElements<InstrumentNode>(children, info, physicalDevice);
}

void BaseInstrumentCommand::visitChildren(DOMNodeList* children, XmlInstrumentInfo& info, ForeignDevice* foreignDevice)
{
    visitChildElements<InstrumentNode>(children, info, foreignDevice);
}

void BaseInstrumentCommand::visitChildren(DOMNodeList* children, XmlInstrumentInfo& info)
{
    visitChildElements<InstrumentNode>(children, info);
}

Base::String BaseInstrumentCommand::readRequired(InstrumentNode& node, const wchar_t* name)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    // failAttribute does not return, so callers may rely on a text that is not empty.
    if (value.empty()) {
        failAttribute(node, name);
    }
    traceAttribute(value, name);
    return value;
}

// An empty result stands for both an absent and an empty attribute; callers cannot tell them
// apart.
Base::String BaseInstrumentCommand::readOptional(InstrumentNode& node, const wchar_t* name, bool traced)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (traced && !value.empty()) {
        traceAttribute(value, name);
    }
    return value;
}

void BaseInstrumentCommand::failContext(InstrumentNode& node, const wchar_t* missing)
{
    fail(getMissingContextText(node.getContext(), node.getFileName(), missing));
}

// Declared noreturn, so the log's fail has to throw; returning from here would be undefined
// behaviour.
void BaseInstrumentCommand::fail(const Base::String& message)
{
    instrumentCommandLog.fail(message);
}

}  // namespace Store
