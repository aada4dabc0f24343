#ifndef STORE_WORKSPACEDOCUMENTHANDLER_H
#define STORE_WORKSPACEDOCUMENTHANDLER_H

#include "Base/Core/String.h"

#include <xercesc/util/XercesDefs.hpp>

#include <ostream>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace Store {

class WindowOwner;
class XmlWindowDescriptionInfo;

// Where the window descriptions inside experiment documents are read and written for now. The classes
// that the experiment documents call (XmlMatchWriter, WindowDescriptionNode) keep their promises to their
// callers and hand the reading and writing itself to the handler installed for the process. Without one
// each of them throws StoreException: window descriptions cannot be read or written yet.
class WorkspaceDocumentHandler {
public:
    WorkspaceDocumentHandler();
    WorkspaceDocumentHandler(const WorkspaceDocumentHandler& other);
    WorkspaceDocumentHandler& operator=(const WorkspaceDocumentHandler& other);
    virtual ~WorkspaceDocumentHandler();

    // Reads one Window or WindowGroup element of a window description into the info's owner.
    virtual void readWindowDescriptionElement(xercesc::DOMElement* element, const XmlWindowDescriptionInfo& info) = 0;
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
