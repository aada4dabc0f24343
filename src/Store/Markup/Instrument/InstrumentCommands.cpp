/*
 * Turns the elements of an instrument document into add calls on the client's Instrument. A
 * typical command traces its tag, reads its attributes, adds an object and then visits the child
 * elements with that object as their context. Devices reach the children through their nodes,
 * whereas an image set is stored in the instrument info. Calibration data and parameter sets
 * switch to the calibration nodes with an info of their own. Commands for nested elements fail
 * when the object they add to is not in their context.
 */
#include "Store/Markup/Instrument/InstrumentCommands.h"

#include "Store/Markup/Calibration/CalibrationParameterSet.h"
#include "Store/Markup/Calibration/XmlCalibrationDataInfo.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Instrument/ForeignDevice.h"
#include "Store/Markup/Instrument/ImageSet.h"
#include "Store/Markup/Instrument/Instrument.h"
#include "Store/Markup/Instrument/InstrumentNode.h"
#include "Store/Markup/Instrument/PhysicalDevice.h"
#include "Store/Markup/Parameters/ExpParamValueCommands.h"
#include "Store/Markup/Writing/AttributeNameResolver.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VRawValue.h"
#include "Base/Values/VString.h"

#include <xercesc/dom/DOMElement.hpp>

#include <memory>

namespace Store {

namespace {

XERCES_CPP_NAMESPACE::DOMNodeList* childrenOf(InstrumentNode& node)
{
    return node.getContext()->getChildNodes();
}

// The value kind of a physical device, by its exact word; null for any other word.
std::unique_ptr<Base::Value> makePrototype(const Base::String& valueType)
{
    // The starting values only fix the type. They do not become bounds, since makeBound sets a new
    // value in each clone it takes.
    if (valueType == L"integer") {
        return std::make_unique<Base::Integer>(0);
    }
    if (valueType == L"double") {
        return std::make_unique<Base::Double>(0.0);
    }
    if (valueType == L"boolean") {
        return std::make_unique<Base::Boolean>(false);
    }
    if (valueType == L"integer64") {
        // The cast selects a 64-bit raw value; a plain 0 would be an int.
        return std::make_unique<Base::VRawValue>(Base::RawValue(int64_t(0)));
    }
    if (valueType == L"string") {
        return std::make_unique<Base::VString>(Base::String());
    }
    return nullptr;
}

}  // namespace

// Unlike the other commands here, this one does not call the base execute, so its tag is not
// traced.
void InstrumentCommand::execute(InstrumentNode& node)
{
    visitChildren(childrenOf(node), node.getInstrumentInfo());
}

void InstrumentDeviceMapCommand::execute(InstrumentNode& node)
{
    BaseInstrumentCommand::execute(node);
    visitChildren(childrenOf(node), node.getInstrumentInfo());
}

void InstrumentBoardMapCommand::execute(InstrumentNode& node)
{
    BaseInstrumentCommand::execute(node);
    visitChildren(childrenOf(node), node.getInstrumentInfo());
}

// All attributes are read before a number is converted, so a missing direction is reported even if
// the minimum is malformed. The device is added only after every conversion has succeeded, so a
// failure up to there leaves the instrument without it.
void InstrumentForeignDeviceCommand::execute(InstrumentNode& node)
{
    BaseInstrumentCommand::execute(node);
    const AttributeNameResolver resolver;
    const Base::String name = readRequired(node, L"name");
    const Base::String driver = readRequired(node, L"driver");
    const Instrument::Value alignment = resolver.getInstrumentValue(readRequired(node, L"alignment"));
    const Base::String minimumText = readRequired(node, L"minimum");
    const Base::String maximumText = readRequired(node, L"maximum");
    const Base::String resolutionText = readRequired(node, L"resolution");
    const Instrument::Direction direction = resolver.getInstrumentDirection(readRequired(node, L"direction"));
    // 32-bit numbers: a larger one, though the schema lets it through, throws here.
    const int32_t resolution = Base::Integer(resolutionText).toInt();
    const int32_t maximum = Base::Integer(maximumText).toInt();
    const int32_t minimum = Base::Integer(minimumText).toInt();
    ForeignDevice* device =
        node.getInstrument()->addNewForeignDevice(name, driver, alignment, minimum, maximum, resolution, direction);
    // The new device goes along so that nested commands can add experiment element types to it.
    visitChildren(childrenOf(node), node.getInstrumentInfo(), device);
}

void InstrumentPhysicalDeviceCommand::execute(InstrumentNode& node)
{
    BaseInstrumentCommand::execute(node);
    const Base::String name = readRequired(node, L"name");
    const Base::String valueType = readRequired(node, L"valueType");
    const Base::String unit = readRequired(node, L"unit");
    const Base::String minimumText = readOptional(node, L"minimum", true);
    const Base::String maximumText = readOptional(node, L"maximum", true);
    const std::unique_ptr<Base::Value> prototype = makePrototype(valueType);
    // The prototype decides how the bounds are parsed, so an unknown word must end the read before
    // makeBound uses it.
    if (prototype == nullptr) {
        fail(L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName() +
             L" has invalid attribute valueType = >" + valueType + L"<");
    }
    // A double bound that is no finite number is written as "NaN", "INF" or "-INF".
    const auto makeBound = [&prototype](const Base::String& text) {
        // An empty text gives a null bound, which tells the instrument that none was given. With
        // valueType "integer", minimum "5" and no maximum, the minimum becomes a clone of the
        // integer prototype set to 5 and the maximum stays null.
        std::unique_ptr<Base::Value> bound;
        if (text.empty()) {
            return bound;
        }
        if (prototype->getTypeCode() == Base::ValueDouble) {
            bound = std::make_unique<Base::Double>(readXmlDouble(text));
        } else {
            bound = prototype->clone();
            bound->setValue(text);
        }
        return bound;
    };
    // Both bounds stay owned here until the call below, so if the maximum cannot be parsed, the
    // minimum is still freed.
    std::unique_ptr<Base::Value> minimum = makeBound(minimumText);
    std::unique_ptr<Base::Value> maximum = makeBound(maximumText);
    // The bounds pass to the instrument.
    PhysicalDevice* device =
        node.getInstrument()->addNewPhysicalDevice(name, prototype.get(), unit, minimum.release(), maximum.release());
    // The prototype is destroyed when this method ends, though the device lives on; an instrument
    // that needs the value kind later must have cloned it.
    visitChildren(childrenOf(node), node.getInstrumentInfo(), device);
}

void InstrumentExperimentElementCommand::execute(InstrumentNode& node)
{
    BaseInstrumentCommand::execute(node);
    const Base::String elementType = readRequired(node, L"elementType");
    // Checked after the attribute, so an element lacking both is reported for its missing
    // elementType.
    if (node.getForeignDevice() == nullptr) {
        failContext(node, L"foreign device");
    }
    node.getForeignDevice()->addNewExperimentElement(elementType);
}

void InstrumentDeviceCommand::execute(InstrumentNode& node)
{
    BaseInstrumentCommand::execute(node);
    // The name may be absent; setDevice then receives an empty text.
    const Base::String name = readOptional(node, L"name", true);
    if (node.getPhysicalDevice() == nullptr) {
        failContext(node, L"physical device");
    }
    node.getPhysicalDevice()->setDevice(name);
}

void InstrumentDependentDeviceCommand::execute(InstrumentNode& node)
{
    BaseInstrumentCommand::execute(node);
    const Base::String device = readRequired(node, L"device");
    if (node.getPhysicalDevice() == nullptr) {
        failContext(node, L"physical device");
    }
    node.getPhysicalDevice()->addNewDependentDevice(device);
}

void InstrumentCalibrationDataCommand::execute(InstrumentNode& node)
{
    BaseInstrumentCommand::execute(node);
    const Base::String name = readRequired(node, L"name");
    const Base::String type = readRequired(node, L"type");
    const Base::String variant = readOptional(node, L"variant", false);
    CalibrationData* data = node.getInstrument()->addNewCalibrationData(name, type, variant);
    // This info lives on the stack, so calibration nodes and commands must not keep a pointer to
    // it beyond the visit.
    XmlCalibrationDataInfo info(data, node.getFileName(), node.getDirectory());
    visitChildren(childrenOf(node), info);
}

void InstrumentParameterSetCommand::execute(InstrumentNode& node)
{
    BaseInstrumentCommand::execute(node);
    const Base::String name = readRequired(node, L"name");
    const Base::String description = readOptional(node, L"description", true);
    const Base::String variant = readOptional(node, L"variant", true);
    CalibrationParameterSet* set = node.getInstrument()->addNewParameterSet(name, description, variant);
    // Done before the children are read, so they already find the set unbound.
    set->setUnbound();
    // Only the set: its content's messages name an empty file.
    XmlCalibrationDataInfo info;
    info.setParameterSet(set);
    visitChildren(childrenOf(node), info);
}

// Neither attribute is required here: an empty name or type is traced and passed to the instrument
// like any other text.
void InstrumentBoardCommand::execute(InstrumentNode& node)
{
    BaseInstrumentCommand::execute(node);
    const Base::String name = getXmlAttribute(node.getContext(), L"name");
    const Base::String type = getXmlAttribute(node.getContext(), L"type");
    traceAttribute(name, L"name");
    traceAttribute(type, L"type");
    node.getInstrument()->addNewBoard(name, type);
}

void InstrumentImageSetCommand::execute(InstrumentNode& node)
{
    BaseInstrumentCommand::execute(node);
    const Base::String name = getXmlAttribute(node.getContext(), L"name");
    const Base::String boardType = getXmlAttribute(node.getContext(), L"boardType");
    const Base::String ordinalNumber = getXmlAttribute(node.getContext(), L"ordinalNumber");
    traceAttribute(name, L"name");
    traceAttribute(boardType, L"boardType");
    traceAttribute(ordinalNumber, L"ordinalNumber");
    XmlInstrumentInfo& info = node.getInstrumentInfo();
    // The set must be in the info before the children are visited, because the image command
    // fetches it from there. A later image set element replaces it.
    info.setImageSet(node.getInstrument()->addNewImageSet(name, boardType, ordinalNumber));
    visitChildren(childrenOf(node), info);
}

void InstrumentImageCommand::execute(InstrumentNode& node)
{
    BaseInstrumentCommand::execute(node);
    const Base::String oifURI = getXmlAttribute(node.getContext(), L"oifURI");
    traceAttribute(oifURI, L"oifURI");
    // The set comes from the instrument info, not from the node as the devices do, so this fails
    // when no image set has been stored there.
    if (node.getInstrumentInfo().getImageSet() == nullptr) {
        failContext(node, L"image set");
    }
    node.getInstrumentInfo().getImageSet()->addNewImage(oifURI);
}

}  // namespace Store
