#ifndef STORE_XMLVIEWSYSTEMINFO_H
#define STORE_XMLVIEWSYSTEMINFO_H

#include "Base/Core/String.h"

namespace Store {

class Controller;
class Processor;
class View;
class ViewSystem;
class XmlViewSystemReader;

// The context of one view-system document being read, copied into every node: the element whose
// children are being read (a view, a processor or a controller) is the current one.
class XmlViewSystemInfo {
public:
    enum ElementKind { NoElement, ViewElement, ProcessorElement, ControllerElement };

    XmlViewSystemInfo(ViewSystem* viewSystem, const Base::String& fileName, const Base::String& directory,
                      XmlViewSystemReader* reader);
    XmlViewSystemInfo(const XmlViewSystemInfo& other);
    XmlViewSystemInfo& operator=(const XmlViewSystemInfo& other);
    virtual ~XmlViewSystemInfo();

    ViewSystem* getViewSystem() const { return m_viewSystem; }
    // The completed path of the document and its folder.
    const Base::String& getFileName() const { return m_fileName; }
    const Base::String& getDirectory() const { return m_directory; }
    XmlViewSystemReader* getReader() const { return m_reader; }

    ElementKind getElementKind() const { return m_kind; }
    View* getView() const { return m_view; }
    Processor* getProcessor() const { return m_processor; }
    Controller* getController() const { return m_controller; }
    // Makes the element the current one; the view stays current for its processors and controllers.
    void setCurrentView(View* view);
    void setCurrentProcessor(Processor* processor);
    void setCurrentController(Controller* controller);

private:
    ViewSystem* m_viewSystem;
    Base::String m_fileName;
    Base::String m_directory;
    XmlViewSystemReader* m_reader;
    ElementKind m_kind = NoElement;
    View* m_view = nullptr;
    Processor* m_processor = nullptr;
    Controller* m_controller = nullptr;
};

}  // namespace Store

#endif
