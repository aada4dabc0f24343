/*
 * Turns the elements of an experiment document into calls on the experiment being filled. Each
 * command receives a node, takes the element's attributes from it and passes them to the
 * experiment that the node's info carries; the commands declare no fields, so everything they
 * share travels in that info. The root command only descends into the child elements. Two commands
 * follow a file reference and read the second document at once, so what that document fills must
 * already be available from the experiment.
 */
#include "Store/Markup/Experiment/ExperimentCommands.h"

#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/DocumentFiles/DocumentReference.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/ExperimentNode.h"
#include "Store/Markup/Experiment/XmlWindowDescriptionInfo.h"
#include "Store/Markup/Parameters/ExperimentElementParameterReader.h"
#include "Store/Markup/Parameters/ExperimentElementParameterReaderFactory.h"
#include "Store/Markup/ViewSystemParameters/ViewSystemParametersReader.h"

#include <xercesc/dom/DOMElement.hpp>

#include <memory>

namespace Store {

void ExperimentCommand::execute(ExperimentNode& node)
{
    // The node's own info goes along, so the children work on the same experiment and resolve
    // references against the same file name and directory.
    visitChildren(node.getContext()->getChildNodes(), node.getInfo());
}

void ExpInstrumentCommand::execute(ExperimentNode& node)
{
    BaseExperimentCommand::execute(node);
    const Base::String dataSet = readRequiredAttribute(node, L"dataSet");
    // The order here is not that of addInstrument: index 0 is dataSetVariant, 1 is parameterSet
    // and 2 is parameterSetVariant, so the call below passes 1, 0, 2. All are strings, so changing
    // the names without the call would swap values unnoticed. An absent attribute stays empty and
    // is not traced.
    Base::String optional[3];
    const wchar_t* const optionalNames[3] = {L"dataSetVariant", L"parameterSet", L"parameterSetVariant"};
    for (int index = 0; index < 3; ++index) {
        optional[index] = getXmlAttribute(node.getContext(), optionalNames[index]);
        if (!optional[index].empty()) {
            traceAttribute(optional[index], optionalNames[index]);
        }
    }
    // The name is the key of Experiment::getInstruments; an empty one goes to failAttribute before
    // addInstrument is reached.
    const Base::String name = getXmlAttribute(node.getContext(), L"name");
    if (name.empty()) {
        failAttribute(node, L"name");
    }
    node.getExperiment()->addInstrument(name, dataSet, optional[1], optional[0], optional[2]);
}

void ExperimentScriptUriCommand::execute(ExperimentNode& node)
{
    BaseExperimentCommand::execute(node);
    node.getExperiment()->addScriptURI(readRequiredAttribute(node, L"fileSpec"));
}

void ExperimentStructureParametersURICommand::execute(ExperimentNode& node)
{
    BaseExperimentCommand::execute(node);
    const Base::String reference = readRequiredAttribute(node, L"fileSpec");
    const XmlExperimentInfo& info = node.getInfo();
    const Base::String path =
        resolveDocumentReference(L"Experiments", info.getFileName(), info.getDirectory(), reference);
    Experiment* experiment = node.getExperiment();
    // The experiment is told of the path before the file is opened, so a read that throws comes
    // after this call.
    experiment->addExperimentStructureParametersURI(path);
    STORE_TRACE(Info, L"BEC:  " << traceRuleLine);
    STORE_TRACE(Info, L"BEC:  parsing " << path);
    {
        // The block ends the reader's life before the trace reports that the outer document
        // continues. The values go directly into the parameter store that the experiment owns.
        const std::unique_ptr<ExperimentElementParameterReader> reader(
            ExperimentElementParameterReaderFactory().createFileExperimentElementParameterReader(
                path, experiment->getExperimentElementParameterSetter()));
        reader->read();
    }
    STORE_TRACE(Info, L"BEC:  " << traceRuleLine);
    STORE_TRACE(Info, L"BEC:  Continue parsing -> " << info.getFileName());
}

void ViewSystemParametersURICommand::execute(ExperimentNode& node)
{
    BaseExperimentCommand::execute(node);
    const Base::String reference = readRequiredAttribute(node, L"fileSpec");
    Experiment* experiment = node.getExperiment();
    // The reference is passed on as written, unlike the element-parameter path above; the resolved
    // path serves only to open the file.
    experiment->setViewSystemParametersURI(reference);
    // The view system must have been set before this element is executed, otherwise the reference
    // is recorded but its values are not applied here.
    ViewSystem* viewSystem = experiment->getViewSystem();
    // Without a view system there is nothing to apply the file to, and it is not opened.
    if (viewSystem == nullptr) {
        return;
    }
    const XmlExperimentInfo& info = node.getInfo();
    const Base::String path =
        resolveDocumentReference(L"Experiments", info.getFileName(), info.getDirectory(), reference);
    const std::unique_ptr<ViewSystemParametersReader> reader(
        ViewSystemParametersReaderFactory().createFileViewSystemParametersReader(path, viewSystem));
    if (reader != nullptr) {
        reader->read();
    }
}

void ExpWindowDescriptionCommand::execute(ExperimentNode& node)
{
    BaseExperimentCommand::execute(node);
    const XmlExperimentInfo& info = node.getInfo();
    // The children need a different kind of info, one that names the experiment as the owner of
    // the windows.
    XmlWindowDescriptionInfo windowInfo(info.getFileName(), info.getDirectory(), node.getExperiment());
    visitChildren(node.getContext()->getChildNodes(), windowInfo);
}

}  // namespace Store
