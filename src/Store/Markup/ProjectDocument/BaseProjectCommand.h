#ifndef STORE_BASEPROJECTCOMMAND_H
#define STORE_BASEPROJECTCOMMAND_H

#include "Base/Core/String.h"

#include <xercesc/dom/DOMNodeList.hpp>

namespace Store {

class ProjectNode;
class XmlProjectInfo;
class XmlWindowDescriptionInfo;

// The base of the commands that read the elements of a project document into the project.
class BaseProjectCommand {
public:
    BaseProjectCommand();
    BaseProjectCommand(const BaseProjectCommand&) = delete;
    BaseProjectCommand& operator=(const BaseProjectCommand&) = delete;
    virtual ~BaseProjectCommand();

    // Traces the element's name.
    virtual void execute(ProjectNode& node);
    virtual void warnAttribute(ProjectNode& node, const Base::String& attribute);
    [[noreturn]] virtual void failAttribute(ProjectNode& node, const Base::String& attribute);
    virtual void traceAttribute(const Base::String& value, const Base::String& name);
    // The children of a WindowDescription element, read into the windows of the info's owner.
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, const XmlWindowDescriptionInfo& info);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, const XmlProjectInfo& info);

protected:
    // The attribute's text; an absent or empty one fails, one that is there is traced.
    Base::String readRequired(ProjectNode& node, const wchar_t* name);
};

}  // namespace Store

#endif
