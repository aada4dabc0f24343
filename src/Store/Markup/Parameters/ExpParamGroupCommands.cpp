/*
 * Walks parameter groups and turns ParameterArray and Parameter elements into calls on the setter.
 * The commands share one XmlExperimentElementInstanceInfo: visitChildren hands the same object
 * down, the value commands leave their result in it, and the Parameter command picks it up
 * afterwards. A non-empty arrayName marks an open array, so it is set before the children are
 * visited and cleared after them.
 */
#include "Store/Markup/Parameters/ExpParamGroupCommands.h"

#include "Base/Values/Void.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parameters/ExperimentElementParameterGroupNode.h"
#include "Store/Markup/Writing/ExperimentElementParameterSetter.h"

#include <xercesc/dom/DOMElement.hpp>

namespace Store {

bool isMonitoringFlagSet(const Base::String& text)
{
    return text == L"true" || text == L"True" || text == L"1";
}

void ExpParamGroupCommand::execute(ExperimentElementParameterGroupNode& node)
{
    BaseExperimentElementParameterGroupCommand::execute(node);
    visitChildren(node.getContext()->getChildNodes(), &node.getInfo());
}

void ExpParamParameterArrayCommand::execute(ExperimentElementParameterGroupNode& node)
{
    BaseExperimentElementParameterGroupCommand::execute(node);
    XmlExperimentElementInstanceInfo& info = node.getInfo();
    info.arrayName = getXmlAttribute(node.getContext(), L"name");
    info.arrayIndex = 0;
    if (info.arrayName.empty()) {
        failAttribute(node, L"name");
    }
    traceAttribute(info.arrayName, L"name");
    info.arrayMonitored = false;
    info.arrayRemoteMonitored = false;
    const Base::String monitored = getXmlAttribute(node.getContext(), L"monitored");
    const Base::String remoteMonitored = getXmlAttribute(node.getContext(), L"remoteMonitored");
    traceAttribute(monitored, L"monitored");
    traceAttribute(remoteMonitored, L"remoteMonitored");
    info.arrayMonitored = isMonitoringFlagSet(monitored);
    info.arrayRemoteMonitored = isMonitoringFlagSet(remoteMonitored);

    ExperimentElementParameterSetter* setter = info.getExperimentElementParameterSetter();
    setter->setParameterArray(info.instanceName, info.elementType, info.catalogue, info.arrayName, info.arrayMonitored,
                              info.arrayRemoteMonitored);
    setter->setParameterArrayName(info.arrayName);
    visitChildren(node.getContext()->getChildNodes(), &info);
    // The empty name ends the array, so a later Parameter outside it keeps its own name attribute.
    // The two array flags keep their values, which is why readFlag tests the name.
    info.arrayName.clear();
    info.arrayIndex = 0;
}

void ExpParamParameterCommand::execute(ExperimentElementParameterGroupNode& node)
{
    BaseExperimentElementParameterGroupCommand::execute(node);
    XmlExperimentElementInstanceInfo& info = node.getInfo();
    Base::String name = getXmlAttribute(node.getContext(), L"name");
    traceAttribute(name, L"name");

    // The Parameter's own attribute wins over the array's flag: in an array with monitored="true",
    // monitored="0" gives false and a missing attribute gives true. Outside an array a missing
    // attribute gives false.
    const auto readFlag = [&](const wchar_t* attribute, bool arrayFlag) {
        const Base::String text = getXmlAttribute(node.getContext(), attribute);
        if (!text.empty()) {
            traceAttribute(text, attribute);
            return isMonitoringFlagSet(text);
        }
        return !info.arrayName.empty() && arrayFlag;
    };
    const bool monitored = readFlag(L"monitored", info.arrayMonitored);
    const bool remoteMonitored = readFlag(L"remoteMonitored", info.arrayRemoteMonitored);

    // Without this reset, a Parameter with no value element would report the kind and value left
    // by the previous one.
    info.valueKind = 0;
    visitChildren(node.getContext()->getChildNodes(), &info);
    // Inside an array the position replaces the name attribute: the first two Parameters of array
    // "Gain" become "Gain.0" and "Gain.1".
    if (!info.arrayName.empty()) {
        name = info.arrayName + L"." + Base::String(std::to_wstring(info.arrayIndex));
        ++info.arrayIndex;
    }
    if (info.valueKind == 0) {
        info.setValue(std::make_unique<Base::Void>(), 0);
    }
    // The context keeps ownership of the value; the pointer is good until the next setValue.
    info.getExperimentElementParameterSetter()->setParameter(info.instanceName, info.elementType, info.catalogue, name,
                                                             info.valueKind, info.value.get(), monitored,
                                                             remoteMonitored);
}

}  // namespace Store
