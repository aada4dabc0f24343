/*
 * Keeps track of where the reader is in a document; the setters change the kind and one pointer
 * together, so the kind tells which pointer is meant.
 */
#include "Store/Markup/ViewSystem/XmlViewSystemInfo.h"

namespace Store {

// The view system and the reader are borrowed and must outlive this context and its copies.
XmlViewSystemInfo::XmlViewSystemInfo(ViewSystem* viewSystem, const Base::String& fileName,
                                     const Base::String& directory, XmlViewSystemReader* reader)
    : m_viewSystem(viewSystem), m_fileName(fileName), m_directory(directory), m_reader(reader)
{
}

XmlViewSystemInfo::XmlViewSystemInfo(const XmlViewSystemInfo& other) = default;
XmlViewSystemInfo& XmlViewSystemInfo::operator=(const XmlViewSystemInfo& other) = default;
XmlViewSystemInfo::~XmlViewSystemInfo() = default;

void XmlViewSystemInfo::setCurrentView(View* view)
{
    m_kind = ViewElement;
    m_view = view;
}

void XmlViewSystemInfo::setCurrentProcessor(Processor* processor)
{
    // The view pointer is left alone, so the enclosing view can still be found.
    m_kind = ProcessorElement;
    m_processor = processor;
}

void XmlViewSystemInfo::setCurrentController(Controller* controller)
{
    m_kind = ControllerElement;
    m_controller = controller;
}

}  // namespace Store
