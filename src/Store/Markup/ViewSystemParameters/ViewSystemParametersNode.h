#ifndef STORE_VIEWSYSTEMPARAMETERSNODE_H
#define STORE_VIEWSYSTEMPARAMETERSNODE_H

#include "Store/Markup/Commands/BaseNode.h"
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersInfo.h"

namespace Store {

class Controller;
class Processor;
class View;
class ViewSystem;

// An element of a view-system parameters document with its own copy of the reading context and the view,
// processor or controller it belongs to. A name that the view system answers with one of its not-found
// exceptions skips the element with a trace line when the info says to override name errors; otherwise
// the exception ends the read.
class ViewSystemParametersNode : public BaseNode {
public:
    ViewSystemParametersNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlViewSystemParametersInfo& info);
    ViewSystemParametersNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlViewSystemParametersInfo& info,
                             View* view);
    ViewSystemParametersNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlViewSystemParametersInfo& info,
                             Processor* processor);
    ViewSystemParametersNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlViewSystemParametersInfo& info,
                             Controller* controller);

    void visit() override;

    // The reader's view system.
    ViewSystem* getViewSystem() const;
    XmlViewSystemParametersInfo& getInfo() { return m_info; }
    View* getView() const { return m_view; }
    Processor* getProcessor() const { return m_processor; }
    Controller* getController() const { return m_controller; }
    Base::String getFileName() const { return m_info.getFileName(); }
    Base::String getFilePath() const { return m_info.getDirectory(); }

private:
    void visitCommand();

    XmlViewSystemParametersInfo m_info;
    View* m_view = nullptr;
    Processor* m_processor = nullptr;
    Controller* m_controller = nullptr;
};

}  // namespace Store

#endif
