#ifndef STORE_WORKSPACEDOCUMENTHANDLER_H
#define STORE_WORKSPACEDOCUMENTHANDLER_H

#include "Base/Core/String.h"

#include <xercesc/util/XercesDefs.hpp>

#include <ostream>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace Store {

class Experiment;
class ViewSystem;
class ViewSystemFactory;
class WindowOwner;
class XmlWindowDescriptionInfo;

// Where the workspace documents that an experiment document names (view system, view-system parameters,
// window description) are read and written for now. The classes that the experiment documents call
// (ViewSystemReaderFactory, ViewSystemParametersReaderFactory, XmlViewSystemWriter,
// XmlViewSystemParametersWriter, XmlMatchWriter, WindowDescriptionNode) keep their promises to their
// callers and hand the reading and writing itself to the handler installed for the process. Without one
// each of them throws StoreException: these documents cannot be read or written yet.
class WorkspaceDocumentHandler {
public:
    WorkspaceDocumentHandler();
    WorkspaceDocumentHandler(const WorkspaceDocumentHandler& other);
    WorkspaceDocumentHandler& operator=(const WorkspaceDocumentHandler& other);
    virtual ~WorkspaceDocumentHandler();

    // The view system of the document, made with the factory (never null here) for the experiment.
    virtual ViewSystem* readViewSystem(const Base::String& fileName, ViewSystemFactory* factory,
                                       Experiment* experiment) = 0;
    // Applies the parameter values of the document to the view system (never null here).
    virtual void readViewSystemParameters(const Base::String& fileName, ViewSystem* viewSystem) = 0;
    // Reads one Window or WindowGroup element of a window description into the info's owner.
    virtual void readWindowDescriptionElement(xercesc::DOMElement* element, const XmlWindowDescriptionInfo& info) = 0;
    // Writes the view-system document of the view system (never null here) to the path.
    virtual void writeViewSystem(const Base::String& fileName, ViewSystem* viewSystem) = 0;
    // Writes the view-system parameters document of the view system (never null here) to the path.
    virtual void writeViewSystemParameters(const Base::String& fileName, ViewSystem* viewSystem) = 0;
    // Writes the owner's windows and then its window groups, each line after `indentation` blanks; the
    // WindowDescription tags around them are the caller's. fileName names the document being written.
    virtual void writeWindows(std::ostream& stream, int indentation, const Base::String& fileName,
                              WindowOwner* owner) = 0;
};

// Installs the handler for the process (null removes it) and returns the one installed before. The
// handler is not owned.
WorkspaceDocumentHandler* setWorkspaceDocumentHandler(WorkspaceDocumentHandler* handler);
WorkspaceDocumentHandler* getWorkspaceDocumentHandler();

}  // namespace Store

#endif
