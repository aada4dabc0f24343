#ifndef TESTS_SUPPORT_RECORDINGWINDOWS_H
#define TESTS_SUPPORT_RECORDINGWINDOWS_H

// Windows, window groups, containers, panels and stretches that record every call that fills them in a
// shared call log ("<element>.<operation>(<arguments>)") and keep what they were given, so that a written
// window description can be compared with the one read back. RecordingWindows is the window part of a
// recording owner (experiment or project).

#include "Store/Markup/Windows/GuiElements.h"
#include "Store/Markup/Writing/AttributeNameResolver.h"

#include <memory>
#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

inline std::string windowText(const Base::String& text)
{
    return text.getString(false);
}

// The word of an enumeration value, or its number when it is outside the enumeration.
template <class Enumeration> std::string windowWord(Enumeration value)
{
    static const Store::AttributeNameResolver resolver;
    const Base::String word = resolver.getAttributeName(value);
    return windowText(word);
}

class RecordingElement : public virtual Store::BasicGuiElement {
public:
    RecordingElement(CallLog& log, const Base::String& name) : m_log(log), m_name(name) { }

    void setSizePolicy(SizePolicy horizontal, SizePolicy vertical) override
    {
        record("setSizePolicy(" + windowWord(horizontal) + ", " + windowWord(vertical) + ")");
        m_horizontalPolicy = horizontal;
        m_verticalPolicy = vertical;
    }
    void setAlignment(Alignment horizontal, Alignment vertical) override
    {
        record("setAlignment(" + windowWord(horizontal) + ", " + windowWord(vertical) + ")");
        m_horizontal = horizontal;
        m_vertical = vertical;
    }
    void setGridPosition(int col, int row, int colspan, int rowspan) override
    {
        record("setGridPosition(" + std::to_string(col) + ", " + std::to_string(row) + ", " + std::to_string(colspan) +
               ", " + std::to_string(rowspan) + ")");
        m_grid[0] = col;
        m_grid[1] = row;
        m_grid[2] = colspan;
        m_grid[3] = rowspan;
    }
    void setBoxPosition(int index) override
    {
        record("setBoxPosition(" + std::to_string(index) + ")");
        m_box = index;
    }
    void getSizePolicy(SizePolicy& horizontal, SizePolicy& vertical) override
    {
        horizontal = m_horizontalPolicy;
        vertical = m_verticalPolicy;
    }
    void getAlignment(Alignment& horizontal, Alignment& vertical) override
    {
        horizontal = m_horizontal;
        vertical = m_vertical;
    }
    void getGridPosition(int& col, int& row, int& colspan, int& rowspan) override
    {
        col = m_grid[0];
        row = m_grid[1];
        colspan = m_grid[2];
        rowspan = m_grid[3];
    }
    int getBoxPosition() override { return m_box; }
    Base::String getName() override { return m_name; }

    // Layout values a test sets without a log line, e.g. values outside the enumerations.
    void setPolicies(SizePolicy horizontal, SizePolicy vertical)
    {
        m_horizontalPolicy = horizontal;
        m_verticalPolicy = vertical;
    }

protected:
    void record(const std::string& call) { m_log.push_back(windowText(m_name) + "." + call); }
    CallLog& m_log;

private:
    Base::String m_name;
    SizePolicy m_horizontalPolicy = SizePolicyPreferred, m_verticalPolicy = SizePolicyPreferred;
    Alignment m_horizontal = AlignmentAuto, m_vertical = AlignmentAuto;
    int m_grid[4] = {-1, -1, 1, 1};
    int m_box = -1;
};

class RecordingPanel : public Store::Panel, public RecordingElement {
public:
    RecordingPanel(CallLog& log, const Base::String& name, const Base::String& instance, const Base::String& type)
        : RecordingElement(log, name), m_instance(instance), m_type(type)
    {
    }
    void getAttributes(Base::String& name, Base::String& instance, Base::String& panelType) override
    {
        name = getName();
        instance = m_instance;
        panelType = m_type;
    }

private:
    Base::String m_instance, m_type;
};

class RecordingStretch : public Store::Stretch, public RecordingElement {
public:
    RecordingStretch(CallLog& log, int value) : RecordingElement(log, L"stretch"), m_value(value) { }
    int getValue() override { return m_value; }

private:
    int m_value;
};

// An element that is none of panel, stretch and container.
class StrayElement : public RecordingElement {
public:
    explicit StrayElement(CallLog& log) : RecordingElement(log, L"stray") { }
};

class RecordingContainer : public virtual Store::GuiContainer, public RecordingElement {
public:
    RecordingContainer(CallLog& log, const Base::String& name) : RecordingElement(log, name) { }

    Store::GuiContainer* addGuiContainer(const Base::String& name) override
    {
        record("addGuiContainer(" + windowText(name) + ")");
        return add(std::make_unique<RecordingContainer>(m_log, name));
    }
    Store::Panel* addPanel(const Base::String& name, const Base::String& instance,
                           const Base::String& panelType) override
    {
        record("addPanel(" + windowText(name) + ", " + windowText(instance) + ", " + windowText(panelType) + ")");
        return add(std::make_unique<RecordingPanel>(m_log, name, instance, panelType));
    }
    void addStretch(int value) override
    {
        record("addStretch(" + std::to_string(value) + ")");
        add(std::make_unique<RecordingStretch>(m_log, value));
    }
    void setGridLayout(int cols, int rows) override
    {
        record("setGridLayout(" + std::to_string(cols) + ", " + std::to_string(rows) + ")");
        m_grid = true;
        m_cols = cols;
        m_rows = rows;
    }
    void setBoxLayout(Alignment alignment, Direction direction) override
    {
        record("setBoxLayout(" + windowWord(alignment) + ", " + windowWord(direction) + ")");
        m_grid = false;
        m_alignment = alignment;
        m_direction = direction;
    }
    void setSpacing(int spacing) override
    {
        record("setSpacing(" + std::to_string(spacing) + ")");
        m_spacing = spacing;
    }
    void setBorderStyle(BorderStyle style) override
    {
        record("setBorderStyle(" + windowWord(style) + ")");
        m_border = style;
    }
    void reservedContainerOperation1() override { }
    void reservedContainerOperation2() override { }
    void reservedContainerOperation3() override { }
    int getElementCount() override { return static_cast<int>(m_elements.size()); }
    void getElements(std::vector<Store::BasicGuiElement*>& elements) override
    {
        elements.clear();
        for (const auto& element : m_elements) {
            elements.push_back(element.get());
        }
    }
    void reservedContainerOperation4() override { }
    void getGridLayout(int& cols, int& rows) override
    {
        cols = m_cols;
        rows = m_rows;
    }
    void getBoxLayout(Alignment& alignment, Direction& direction) override
    {
        alignment = m_alignment;
        direction = m_direction;
    }
    bool isGridLayout() override { return m_grid; }
    BorderStyle getBorderStyle() override { return m_border; }
    int getSpacing() override { return m_spacing; }

    // Adds an element as it is, without a log line.
    template <class Element> Element* add(std::unique_ptr<Element> element)
    {
        Element* added = element.get();
        m_elements.push_back(std::move(element));
        return added;
    }
    // Layout values a test sets without a log line.
    void setBorder(BorderStyle style) { m_border = style; }
    void setBox(Alignment alignment, Direction direction)
    {
        m_grid = false;
        m_alignment = alignment;
        m_direction = direction;
    }

private:
    std::vector<std::unique_ptr<Store::BasicGuiElement>> m_elements;
    bool m_grid = false;
    int m_cols = 0, m_rows = 0, m_spacing = 0;
    Alignment m_alignment = AlignmentAuto;
    Direction m_direction = DirectionVertical;
    BorderStyle m_border = BorderNoFrame;
};

class RecordingWindow : public Store::Window, public RecordingContainer {
public:
    RecordingWindow(CallLog& log, const Base::String& name, const Base::String& caption)
        : RecordingContainer(log, name), m_caption(caption)
    {
    }
    void getAttributes(Base::String& name, Base::String& caption) override
    {
        name = getName();
        caption = m_caption;
    }

private:
    Base::String m_caption;
};

class RecordingWindowGroup : public Store::WindowGroup {
public:
    RecordingWindowGroup(CallLog& log, const Base::String& name, const Base::String& caption, const Base::String& icon,
                         const Base::String& primaryWindow)
        : m_log(log), m_name(name), m_caption(caption), m_icon(icon), m_primaryWindow(primaryWindow)
    {
    }
    void addWindowRef(const Base::String& windowName) override
    {
        m_log.push_back(windowText(m_name) + ".addWindowRef(" + windowText(windowName) + ")");
        windowRefs.push_back(windowName);
    }
    void getWindowRefs(std::vector<Base::String>& references) override { references = windowRefs; }
    void reservedGroupOperation() override { }
    void getAttributes(Base::String& name, Base::String& caption, Base::String& icon,
                       Base::String& primaryWindow) override
    {
        name = m_name;
        caption = m_caption;
        icon = m_icon;
        primaryWindow = m_primaryWindow;
    }

    std::vector<Base::String> windowRefs;

private:
    CallLog& m_log;
    Base::String m_name, m_caption, m_icon, m_primaryWindow;
};

// The windows and window groups of a recording owner.
class RecordingWindows {
public:
    explicit RecordingWindows(CallLog& log) : m_log(log) { }

    RecordingWindow* createWindow(const Base::String& name, const Base::String& caption)
    {
        m_log.push_back("createWindow(" + windowText(name) + ", " + windowText(caption) + ")");
        windows.push_back(std::make_unique<RecordingWindow>(m_log, name, caption));
        return windows.back().get();
    }
    RecordingWindowGroup* createWindowGroup(const Base::String& name, const Base::String& caption,
                                            const Base::String& icon, const Base::String& primaryWindow)
    {
        m_log.push_back("createWindowGroup(" + windowText(name) + ", " + windowText(caption) + ", " + windowText(icon) +
                        ", " + windowText(primaryWindow) + ")");
        windowGroups.push_back(std::make_unique<RecordingWindowGroup>(m_log, name, caption, icon, primaryWindow));
        return windowGroups.back().get();
    }
    void getWindows(std::vector<Store::Window*>& list)
    {
        list.clear();
        for (const auto& window : windows) {
            list.push_back(window.get());
        }
    }
    void getWindowGroups(std::vector<Store::WindowGroup*>& list)
    {
        list.clear();
        for (const auto& group : windowGroups) {
            list.push_back(group.get());
        }
    }

    std::vector<std::unique_ptr<RecordingWindow>> windows;
    std::vector<std::unique_ptr<RecordingWindowGroup>> windowGroups;

private:
    CallLog& m_log;
};

#endif
