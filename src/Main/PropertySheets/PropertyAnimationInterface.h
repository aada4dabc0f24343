#ifndef MAIN_PROPERTYSHEETS_PROPERTYANIMATIONINTERFACE_H
#define MAIN_PROPERTYSHEETS_PROPERTYANIMATIONINTERFACE_H

class QWidget;

namespace Main {

// What the expand-and-shrink animation needs of a property sheet. Nothing deletes a sheet through
// it, hence the protected destructor.
class PropertyAnimationInterface {
public:
    // The widget whose top edge and font size the animation drives (a form's title); may be null.
    virtual QWidget* getHeaderWidget() = 0;
    virtual void setExpanded(bool expanded) = 0;
    virtual bool isExpanded() const = 0;

protected:
    ~PropertyAnimationInterface() = default;
};

}  // namespace Main

#endif
