#include "Store/Markup/Calibration/CalibrationDataCommands.h"

#include "Store/Markup/Calibration/CalibrationData.h"
#include "Store/Markup/Calibration/CalibrationDataNode.h"
#include "Store/Markup/Calibration/CalibrationDataReader.h"
#include "Store/Markup/Calibration/CalibrationDeviceParameters.h"
#include "Store/Markup/Calibration/CalibrationParameterSet.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/PackageName.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/DocumentFiles/DocumentReference.h"
#include "Store/Markup/DocumentFiles/XercesBase64.h"

#include "Base/Logging/LogManager.h"
#include "Base/Values/Value.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMText.hpp>

namespace Store {

XERCES_CPP_NAMESPACE_USE

void CalibrationCalibrationDataCommand::execute(CalibrationDataNode& node)
{
    BaseCalibrationDataCommand::execute(node);
    visitChildren(node.getContext()->getChildNodes(), node.getInfo());
}

void CalibrationDeviceParametersCommand::execute(CalibrationDataNode& node)
{
    BaseCalibrationDataCommand::execute(node);
    const Base::String device = readAttribute(node, L"device", true);
    XmlCalibrationDataInfo& info = node.getInfo();
    CalibrationDeviceParameters* parameters = nullptr;
    if (info.parameterSet != nullptr) {
        parameters = info.parameterSet->addNewDeviceParameters(device);
    } else if (info.calibrationData != nullptr) {
        parameters = info.calibrationData->addNewDeviceParameters(device);
    } else {
        failContext(node, L"calibration data or parameter set");
    }
    info.setDeviceParameters(parameters);
    visitChildren(node.getContext()->getChildNodes(), info);
}

void CalibrationTransferFunctionCommand::execute(CalibrationDataNode& node)
{
    BaseCalibrationDataCommand::execute(node);
    const Base::String name = readAttribute(node, L"name", true);
    if (node.getInfo().deviceParameters == nullptr) {
        failContext(node, L"device parameters");
    }
    node.getInfo().deviceParameters->setTransferFunction(name);
}

void CalibrationParameterCommand::execute(CalibrationDataNode& node)
{
    BaseCalibrationDataCommand::execute(node);
    const Base::String name = readAttribute(node, L"name", true);
    const Base::String type = readAttribute(node, L"type", true);
    const Base::String valueText = readAttribute(node, L"value", true);
    const Base::String unit = readAttribute(node, L"unit", false);
    const Base::String minimumText = readAttribute(node, L"minimum", false);
    const Base::String maximumText = readAttribute(node, L"maximum", false);
    if (node.getInfo().deviceParameters == nullptr) {
        failContext(node, L"device parameters");
    }
    const std::unique_ptr<Base::Value> value = makeValue(type, valueText);
    const std::unique_ptr<Base::Value> minimum = makeValue(type, minimumText);
    const std::unique_ptr<Base::Value> maximum = makeValue(type, maximumText);
    node.getInfo().deviceParameters->addNewParameter(name, value.get(), minimum.get(), maximum.get(), unit);
}

void CalibrationConditionCommand::execute(CalibrationDataNode& node)
{
    BaseCalibrationDataCommand::execute(node);
    const Base::String name = readAttribute(node, L"name", true);
    const Base::String type = readAttribute(node, L"type", true);
    const Base::String valueText = readAttribute(node, L"value", true);
    const Base::String minimumText = readAttribute(node, L"minimum", false);
    const Base::String maximumText = readAttribute(node, L"maximum", false);
    const Base::String unit = readAttribute(node, L"unit", false);
    if (node.getInfo().parameterSet == nullptr) {
        failContext(node, L"parameter set");
    }
    const std::unique_ptr<Base::Value> value = makeValue(type, valueText);
    const std::unique_ptr<Base::Value> minimum = makeValue(type, minimumText);
    const std::unique_ptr<Base::Value> maximum = makeValue(type, maximumText);
    node.getInfo().parameterSet->addNewCondition(name, value.get(), unit, minimum.get(), maximum.get());
}

void CalibrationDataCommand::execute(CalibrationDataNode& node)
{
    BaseCalibrationDataCommand::execute(node);
    std::string bytes;
    for (DOMNode* child = node.getContext()->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getNodeType() != DOMNode::TEXT_NODE) {
            continue;
        }
        const std::string text = fromXmlText(static_cast<DOMText*>(child)->getData()).getString(false);
        if (isBlankText(text)) {
            continue;
        }
        std::string decoded;
        if (!decodeBase64(text, decoded)) {
            BASE_ERRLOG(getPackageName(), Base::Warning,
                        L"Tag >Data< in XML file " << node.getFileName()
                                                   << L" holds text that is no Base64: it is left out");
            continue;
        }
        bytes.append(decoded.c_str());
    }
    const Base::String format = readAttribute(node, L"format", false);
    if (node.getInfo().deviceParameters == nullptr) {
        failContext(node, L"device parameters");
    }
    node.getInfo().deviceParameters->setDataFormat(format);
    node.getInfo().deviceParameters->setDataContent(Base::String(bytes, false));
}

void CalibrationParameterSetCommand::execute(CalibrationDataNode& node)
{
    BaseCalibrationDataCommand::execute(node);
    const Base::String name = readAttribute(node, L"name", true);
    const Base::String description = readAttribute(node, L"description", false);
    const Base::String variant = readAttribute(node, L"variant", false);
    XmlCalibrationDataInfo& info = node.getInfo();
    if (info.calibrationData == nullptr) {
        failContext(node, L"calibration data");
    }
    info.setParameterSet(info.calibrationData->addNewParameterSet(name, description, variant));
    visitChildren(node.getContext()->getChildNodes(), info);
}

void CalibrationParameterSetRefCommand::execute(CalibrationDataNode& node)
{
    BaseCalibrationDataCommand::execute(node);
    const Base::String name = readAttribute(node, L"name", true);
    const Base::String variant = readAttribute(node, L"variant", false);
    XmlCalibrationDataInfo& info = node.getInfo();
    if (info.calibrationData == nullptr) {
        failContext(node, L"calibration data");
    }
    info.calibrationData->addNewParameterSetRef(name, variant);
    visitChildren(node.getContext()->getChildNodes(), info);
}

void CalibrationReferenceCommand::execute(CalibrationDataNode& node)
{
    BaseCalibrationDataCommand::execute(node);
    const Base::String reference = readAttribute(node, L"calibrationURI", true);
    XmlCalibrationDataInfo& info = node.getInfo();
    if (info.calibrationData == nullptr) {
        failContext(node, L"calibration data");
    }
    BASE_TRACE(getPackageName(), Base::Info, L"BCDC: " << traceRuleLine);
    const Base::String path = resolveDocumentReference(L"Instruments", info.fileName, info.directory, reference);
    const std::unique_ptr<CalibrationDataReader> reader(
        CalibrationDataReaderFactory().createFileCalibrationDataReader());
    reader->read(path, info.calibrationData);
    info.calibrationData->setCalibrationReference(path);
    BASE_TRACE(getPackageName(), Base::Info, L"BCDC: " << traceRuleLine);
    BASE_TRACE(getPackageName(), Base::Info, L"BCDC: Continue parsing -> " << info.fileName);
}

}  // namespace Store
