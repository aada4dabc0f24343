#ifndef MAIN_PREVIEWERS_PREVIEWTOOLS_H
#define MAIN_PREVIEWERS_PREVIEWTOOLS_H

#include <QList>
#include <QPointF>
#include <QString>

namespace Main {

// The mouse tools a previewer offers to the slot that shows it. A previewer lists the tools it
// supports and overrides their operations; the others do nothing.
class PreviewTools {
public:
    enum PreviewTool { HorizontalDrag = 0, VerticalDrag = 1, ToolTip = 2 };

    virtual ~PreviewTools() = default;

    virtual QList<int> getTools() { return tools; }
    virtual void setHorizontalDragActive(bool /*active*/) { }
    virtual bool isHorizontalDragActive() { return false; }
    virtual void dragHorizontally(int /*dx*/) { }
    virtual void setVerticalDragActive(bool /*active*/) { }
    virtual void dragVertically(int /*dy*/) { }
    virtual bool isVerticalDragActive() { return false; }
    virtual bool isToolTipActive() { return false; }
    virtual void setToolTipActive(bool /*active*/) { }
    // The tool-tip text for a point in slot coordinates; false when there is none.
    virtual bool getToolTip(QPointF /*position*/, QString& /*text*/) { return false; }
    // True: the slot asks for a property-sheet update after every vertical drag step.
    virtual bool needsPropertySheetUpdate() { return false; }

protected:
    QList<int> tools;
};

}  // namespace Main

#endif
