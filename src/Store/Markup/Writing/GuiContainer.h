#ifndef STORE_GUICONTAINER_H
#define STORE_GUICONTAINER_H

#include "Store/Markup/Writing/BasicGuiElement.h"

#include <cstdint>
#include <vector>

namespace Store {

class Panel;

// A container of a window description: a grid or box layout holding panels, stretches and further
// containers. Implemented by the library's users; what it adds belongs to it.
class GuiContainer : public virtual BasicGuiElement {
public:
    enum BorderStyle : int32_t { BorderNoFrame = 0, BorderBox = 1, BorderPanel = 2 };

    GuiContainer();
    GuiContainer(const GuiContainer& other);
    GuiContainer& operator=(const GuiContainer& other);
    ~GuiContainer() override;

    // A new empty container appended to the elements.
    virtual GuiContainer* addGuiContainer(const Base::String& name) = 0;
    virtual Panel* addPanel(const Base::String& name, const Base::String& experimentElementInstanceName,
                            const Base::String& panelType) = 0;
    virtual void addStretch(int value) = 0;
    virtual void setGridLayout(int cols, int rows) = 0;
    virtual void setBoxLayout(Alignment alignment, Direction direction) = 0;
    virtual void setSpacing(int spacing) = 0;
    virtual void setBorderStyle(BorderStyle borderStyle) = 0;
    // Not used by the documents; their meaning belongs to the implementer.
    virtual void reservedContainerOperation1() = 0;
    virtual void reservedContainerOperation2() = 0;
    virtual void reservedContainerOperation3() = 0;
    virtual int getElementCount() = 0;
    // In the order added; each a Panel, a Stretch or a GuiContainer.
    virtual void getElements(std::vector<BasicGuiElement*>& elements) = 0;
    // Not used by the documents.
    virtual void reservedContainerOperation4() = 0;
    virtual void getGridLayout(int& cols, int& rows) = 0;
    virtual void getBoxLayout(Alignment& alignment, Direction& direction) = 0;
    virtual bool isGridLayout() = 0;
    virtual BorderStyle getBorderStyle() = 0;
    virtual int getSpacing() = 0;
};

}  // namespace Store

#endif
