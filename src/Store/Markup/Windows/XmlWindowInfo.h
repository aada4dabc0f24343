#ifndef STORE_XMLWINDOWINFO_H
#define STORE_XMLWINDOWINFO_H

namespace Store {

class BasicGuiElement;
class GuiContainer;
class Panel;
class XmlWindowDescriptionInfo;

// The context of the elements inside a Window: the description the window belongs to and the container or
// the panel that the elements work on (at most one of the two).
class XmlWindowInfo {
public:
    XmlWindowInfo(const XmlWindowDescriptionInfo* descriptionInfo, GuiContainer* container, Panel* panel);
    XmlWindowInfo(const XmlWindowInfo& other);
    XmlWindowInfo& operator=(const XmlWindowInfo& other);
    virtual ~XmlWindowInfo();

    const XmlWindowDescriptionInfo* getDescriptionInfo() const { return m_descriptionInfo; }
    GuiContainer* getContainer() const { return m_container; }
    Panel* getPanel() const { return m_panel; }

private:
    const XmlWindowDescriptionInfo* m_descriptionInfo;
    GuiContainer* m_container;
    Panel* m_panel;
};

}  // namespace Store

#endif
