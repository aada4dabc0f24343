#ifndef STORE_BASECALIBRATIONDATACOMMAND_H
#define STORE_BASECALIBRATIONDATACOMMAND_H

#include "Base/Core/String.h"

#include <xercesc/dom/DOMNodeList.hpp>

#include <memory>

namespace Base {
class Value;
}

namespace Store {

class CalibrationDataNode;
class XmlCalibrationDataInfo;

// The base of the commands that read the elements of calibration data into the model.
class BaseCalibrationDataCommand {
public:
    BaseCalibrationDataCommand();
    BaseCalibrationDataCommand(const BaseCalibrationDataCommand&) = delete;
    BaseCalibrationDataCommand& operator=(const BaseCalibrationDataCommand&) = delete;
    virtual ~BaseCalibrationDataCommand();

    // Traces the element's name; every command calls it first.
    virtual void execute(CalibrationDataNode& node);
    // An empty attribute name stands for the element's text.
    virtual void warnAttribute(CalibrationDataNode& node, const Base::String& attribute);
    [[noreturn]] virtual void failAttribute(CalibrationDataNode& node, const Base::String& attribute);
    virtual void traceAttribute(const Base::String& value, const Base::String& name);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlCalibrationDataInfo& info);

    // A value of the calibration type named by `type`, read from the text. An empty text gives the
    // type's empty value: 0, false, or an empty text.
    std::unique_ptr<Base::Value> makeValue(const Base::String& type, const Base::String& text);

protected:
    // The attribute's text, traced when not empty; a required one that is absent or empty fails.
    Base::String readAttribute(CalibrationDataNode& node, const wchar_t* name, bool required);
    // Fails for an element whose context lacks the part it is added to.
    [[noreturn]] void failContext(CalibrationDataNode& node, const wchar_t* missing);
};

}  // namespace Store

#endif
