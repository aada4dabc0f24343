#ifndef STORE_BASEINSTRUMENTCOMMAND_H
#define STORE_BASEINSTRUMENTCOMMAND_H

#include "Base/Core/String.h"

#include <xercesc/dom/DOMNodeList.hpp>

namespace Store {

class ForeignDevice;
class InstrumentNode;
class PhysicalDevice;
class XmlCalibrationDataInfo;
class XmlInstrumentInfo;

// The base of the commands that read the elements of an instrument document into the instrument.
class BaseInstrumentCommand {
public:
    BaseInstrumentCommand();
    BaseInstrumentCommand(const BaseInstrumentCommand&) = delete;
    BaseInstrumentCommand& operator=(const BaseInstrumentCommand&) = delete;
    virtual ~BaseInstrumentCommand();

    // Traces the element's name.
    virtual void execute(InstrumentNode& node);
    virtual void warnAttribute(InstrumentNode& node, const Base::String& attribute);
    [[noreturn]] virtual void failAttribute(InstrumentNode& node, const Base::String& attribute);
    virtual void traceAttribute(const Base::String& value, const Base::String& name);
    // Reads the children with the calibration commands.
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlCalibrationDataInfo& info);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlInstrumentInfo& info,
                               PhysicalDevice* physicalDevice);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlInstrumentInfo& info,
                               ForeignDevice* foreignDevice);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlInstrumentInfo& info);

protected:
    // The attribute's text; a required one that is absent or empty fails, one that is there is
    // traced.
    Base::String readRequired(InstrumentNode& node, const wchar_t* name);
    // The attribute's text, traced when `traced` and not empty.
    Base::String readOptional(InstrumentNode& node, const wchar_t* name, bool traced);
    // Ends the read for an element whose context lacks what it belongs to.
    [[noreturn]] void failContext(InstrumentNode& node, const wchar_t* missing);
    [[noreturn]] void fail(const Base::String& message);
};

}  // namespace Store

#endif
