/*
 * Writes the windows and window groups of an owner as the WindowDescription part of an XML
 * document. The text grows in memory: WindowText walks each window from its layout down through
 * nested containers, and only the finished text goes to the stream in a single write. Values equal
 * to what the reader assumes are mostly left out, so the defaults here and in the reading commands
 * have to change together. Missing required texts, unknown enumeration values and unsupported
 * elements end the write through failLogged.
 */
#include "Store/Markup/Writing/XmlMatchWriter.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Experiment/WindowOwner.h"
#include "Store/Markup/Windows/GuiElements.h"
#include "Store/Markup/Writing/AttributeNameResolver.h"
#include "Store/Markup/Writing/XmlEscape.h"

#include <ostream>
#include <string>
#include <vector>

namespace Store {

namespace {

void windowTrace(const wchar_t* element)
{
    STORE_TRACE(Info, L"XMW:  write <" << element << L">");
}

// The text of a window description, built before anything reaches the stream, so that a failure leaves
// the stream as it was.
class WindowText {
public:
    // The indentation must not be negative, because it is cast to size_t for the number of blanks;
    // writeWindowDescription clamps it beforehand.
    WindowText(const Base::String& fileName, int indentation) : m_fileName(fileName), m_indentation(indentation) { }

    std::string& getText() { return m_text; }

    void writeWindow(Window& window);
    void writeWindowGroup(WindowGroup& group);
    // Leaves the tag open. Calls to attribute may follow, and closeLine has to end it before
    // anything else is written.
    void startLine(const char* tag)
    {
        m_text.append(static_cast<size_t>(m_indentation), ' ');
        m_text += '<';
        m_text += tag;
    }
    // Uses the current indentation, so a Deeper made for the content must be gone by now for the
    // end tag to line up with its start tag.
    void endTagLine(const char* tag)
    {
        m_text.append(static_cast<size_t>(m_indentation), ' ');
        m_text += "</";
        m_text += tag;
        m_text += '>';
        m_text += xmlLineEnd;
    }
    // Takes ">" when content and an end tag follow, and "/>" for an element without content.
    void closeLine(const char* end)
    {
        m_text += end;
        m_text += xmlLineEnd;
    }
    // Only the value is escaped; the name is copied as it stands and must be a valid attribute
    // name.
    void attribute(const char* name, const Base::String& value)
    {
        m_text += ' ';
        m_text += name;
        m_text += "=\"";
        appendXmlAttribute(m_text, value);
        m_text += '"';
    }
    void attribute(const char* name, int value) { attribute(name, Base::String(std::to_wstring(value))); }
    // A text the reader requires: an empty one would make a document that does not read back.
    void requiredAttribute(const wchar_t* tag, const char* name, const Base::String& value)
    {
        if (value.empty()) {
            failLogged(L"Tag >" + Base::String(tag) + L"< in XML file " + m_fileName +
                       L" has no, empty, or wrong attribute " + Base::String(name, false));
        }
        attribute(name, value);
    }

private:
    void writeLayout(GuiContainer& container);
    void writeElements(GuiContainer& container);
    void writeLayoutInfo(BasicGuiElement& element);
    static bool hasLayoutInfo(BasicGuiElement& element);

    Base::String m_fileName;
    int m_indentation;
    std::string m_text;
    const AttributeNameResolver m_words;

    // Lets Deeper change the indentation, which is private.
    friend class Deeper;
};

// Two blanks deeper for the lifetime of the object.
class Deeper {
public:
    // Tied to a scope so that the old depth also returns when a failure leaves the block by an
    // exception.
    explicit Deeper(WindowText& text) : m_text(text) { m_text.m_indentation += 2; }
    ~Deeper() { m_text.m_indentation -= 2; }
    // A copy would take two blanks off a second time on destruction.
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;

private:
    WindowText& m_text;
};

// The word of an enumeration value; a value outside the enumeration has none and ends the write.
template <class Enumeration> Base::String wordOf(const AttributeNameResolver& words, Enumeration value, int last)
{
    // The range is checked before the lookup because the resolver hides unknown values behind a
    // default: an alignment of 7 is not in its table and would be written as "auto".
    const int number = static_cast<int>(value);
    if (number < 0 || number > last) {
        failLogged(L"Unsupported attribute value >" + Base::String(std::to_wstring(number)) +
                   L"< encountered during window contents save operation");
    }
    return words.getAttributeName(value);
}

// The overloads supply the last enumerator of each type as the upper limit. An enumerator added
// behind it needs a new limit here and a word in the resolver, or writing it fails.
Base::String wordOf(const AttributeNameResolver& words, BasicGuiElement::Alignment value)
{
    return wordOf(words, value, BasicGuiElement::AlignmentBottom);
}
Base::String wordOf(const AttributeNameResolver& words, BasicGuiElement::Direction value)
{
    return wordOf(words, value, BasicGuiElement::DirectionVertical);
}
Base::String wordOf(const AttributeNameResolver& words, BasicGuiElement::SizePolicy value)
{
    return wordOf(words, value, BasicGuiElement::SizePolicyExpanding);
}
Base::String wordOf(const AttributeNameResolver& words, GuiContainer::BorderStyle value)
{
    return wordOf(words, value, GuiContainer::BorderPanel);
}

// Writes the layout first, then the elements, both two blanks deeper than the Window tag. The
// reader therefore sets up the window's layout before it adds panels to it, if it visits children
// in document order.
void WindowText::writeWindow(Window& window)
{
    windowTrace(L"Window");
    Base::String name, caption;
    window.getAttributes(name, caption);
    startLine("Window");
    requiredAttribute(L"Window", "name", name);
    requiredAttribute(L"Window", "caption", caption);
    closeLine(">");
    {
        const Deeper deeper(*this);
        writeLayout(window);
        // A window without elements ends up with just its Layout.
        if (window.getElementCount() != 0) {
            writeElements(window);
        }
    }
    endTagLine("Window");
    // An empty line sets the window off from what follows.
    m_text += xmlLineEnd;
}

// Produces what WindowGroupCommand reads: three required texts, an optional primary window and one
// WindowRef for each non-empty reference.
void WindowText::writeWindowGroup(WindowGroup& group)
{
    windowTrace(L"WindowGroup");
    Base::String name, caption, icon, primaryWindow;
    group.getAttributes(name, caption, icon, primaryWindow);
    startLine("WindowGroup");
    requiredAttribute(L"WindowGroup", "name", name);
    requiredAttribute(L"WindowGroup", "caption", caption);
    requiredAttribute(L"WindowGroup", "icon", icon);
    if (!primaryWindow.empty()) {
        attribute("primaryWindow", primaryWindow);
    }
    closeLine(">");
    std::vector<Base::String> references;
    group.getWindowRefs(references);
    {
        const Deeper deeper(*this);
        for (const Base::String& reference : references) {
            // The reader passes an empty reference over; it would not be valid either.
            if (reference.empty()) {
                continue;
            }
            windowTrace(L"WindowRef");
            startLine("WindowRef");
            attribute("windowRef", reference);
            closeLine("/>");
        }
    }
    endTagLine("WindowGroup");
}

// Covers the container's own settings, not its elements. Exactly one specification is written,
// grid or box, depending on isGridLayout.
void WindowText::writeLayout(GuiContainer& container)
{
    windowTrace(L"Layout");
    const Base::String border = wordOf(m_words, container.getBorderStyle());
    startLine("Layout");
    // The reader takes a missing border as noFrame, so the word can be dropped.
    if (border != L"noFrame") {
        attribute("border", border);
    }
    const int spacing = container.getSpacing();
    // Zero and negative spacing are not written; on reading, the container then keeps the spacing
    // it was created with.
    if (spacing > 0) {
        attribute("spacing", spacing);
    }
    closeLine(">");
    {
        const Deeper deeper(*this);
        if (container.isGridLayout()) {
            windowTrace(L"GridSpecification");
            int cols = 0, rows = 0;
            container.getGridLayout(cols, rows);
            startLine("GridSpecification");
            attribute("cols", cols);
            attribute("rows", rows);
        } else {
            windowTrace(L"BoxSpecification");
            BasicGuiElement::Alignment alignment = BasicGuiElement::AlignmentAuto;
            BasicGuiElement::Direction direction = BasicGuiElement::DirectionVertical;
            container.getBoxLayout(alignment, direction);
            const Base::String alignmentWord = wordOf(m_words, alignment);
            const Base::String directionWord = wordOf(m_words, direction);
            startLine("BoxSpecification");
            // Both attributes are written or neither. Auto with horizontal gives alignment="auto"
            // and direction="horizontal", while auto with vertical gives a bare tag that reads
            // back as the same pair.
            if (alignmentWord != L"auto" || directionWord != L"vertical") {
                attribute("alignment", alignmentWord);
                attribute("direction", directionWord);
            }
        }
        // Closes whichever specification tag was opened above.
        closeLine("/>");
    }
    endTagLine("Layout");
}

// Writes the elements in the order getElements returns them and calls itself for nested
// containers, so the depth of the output follows the nesting of the model. A null entry fails all
// casts and ends in the last branch, like an element of an unknown type.
void WindowText::writeElements(GuiContainer& container)
{
    std::vector<BasicGuiElement*> elements;
    container.getElements(elements);
    for (BasicGuiElement* element : elements) {
        if (auto* panel = dynamic_cast<Panel*>(element)) {
            windowTrace(L"Panel");
            Base::String name, instance, panelType;
            panel->getAttributes(name, instance, panelType);
            startLine("Panel");
            requiredAttribute(L"Panel", "name", name);
            requiredAttribute(L"Panel", "experimentElementInstanceName", instance);
            requiredAttribute(L"Panel", "panelType", panelType);
            // A panel with nothing but default values takes the short form and skips the end tag.
            if (!hasLayoutInfo(*panel)) {
                closeLine("/>");
                continue;
            }
            closeLine(">");
            {
                const Deeper deeper(*this);
                writeLayoutInfo(*panel);
            }
            endTagLine("Panel");
        } else if (auto* stretch = dynamic_cast<Stretch*>(element)) {
            windowTrace(L"Stretch");
            startLine("Stretch");
            const int value = stretch->getValue();
            // A value of zero or less leaves a Stretch without attribute.
            if (value > 0) {
                attribute("value", value);
            }
            closeLine("/>");
        } else if (auto* nested = dynamic_cast<GuiContainer*>(element)) {
            windowTrace(L"GuiContainer");
            startLine("GuiContainer");
            requiredAttribute(L"GuiContainer", "name", nested->getName());
            closeLine(">");
            {
                const Deeper deeper(*this);
                // The container's LayoutInfo describes its place in the parent, whereas the Layout
                // that follows arranges its own content. A Window gets only the latter.
                if (hasLayoutInfo(*nested)) {
                    writeLayoutInfo(*nested);
                }
                writeLayout(*nested);
                if (nested->getElementCount() != 0) {
                    writeElements(*nested);
                }
            }
            endTagLine("GuiContainer");
        } else {
            failLogged(L"Unsupported GUI element encountered during window contents save operation");
        }
    }
}

// Tells whether one value at least differs from its default: preferred policies, auto alignments,
// -1 for column, row and box index, and 1 for the spans. A panel placed at column 0, row 0 counts
// as set, because 0 is not -1.
bool WindowText::hasLayoutInfo(BasicGuiElement& element)
{
    BasicGuiElement::SizePolicy horizontalPolicy = BasicGuiElement::SizePolicyPreferred;
    BasicGuiElement::SizePolicy verticalPolicy = BasicGuiElement::SizePolicyPreferred;
    element.getSizePolicy(horizontalPolicy, verticalPolicy);
    BasicGuiElement::Alignment horizontal = BasicGuiElement::AlignmentAuto;
    BasicGuiElement::Alignment vertical = BasicGuiElement::AlignmentAuto;
    element.getAlignment(horizontal, vertical);
    int col = -1, row = -1, colspan = 1, rowspan = 1;
    element.getGridPosition(col, row, colspan, rowspan);
    return horizontalPolicy != BasicGuiElement::SizePolicyPreferred ||
        verticalPolicy != BasicGuiElement::SizePolicyPreferred || horizontal != BasicGuiElement::AlignmentAuto ||
        vertical != BasicGuiElement::AlignmentAuto || col != -1 || row != -1 || colspan != 1 || rowspan != 1 ||
        element.getBoxPosition() != -1;
}

// Writes SizePolicy, Alignment and one position, in that order. Once one value differs from its
// default, all three elements appear, including those whose values are still the defaults.
void WindowText::writeLayoutInfo(BasicGuiElement& element)
{
    windowTrace(L"LayoutInfo");
    startLine("LayoutInfo");
    closeLine(">");
    {
        const Deeper deeper(*this);
        BasicGuiElement::SizePolicy horizontalPolicy = BasicGuiElement::SizePolicyPreferred;
        BasicGuiElement::SizePolicy verticalPolicy = BasicGuiElement::SizePolicyPreferred;
        element.getSizePolicy(horizontalPolicy, verticalPolicy);
        const Base::String horizontalPolicyWord = wordOf(m_words, horizontalPolicy);
        const Base::String verticalPolicyWord = wordOf(m_words, verticalPolicy);
        windowTrace(L"SizePolicy");
        startLine("SizePolicy");
        // What is left out is the reader's fallback, not the default tested in hasLayoutInfo. A
        // policy of preferred horizontally and minimumExpanding vertically gives
        // horizontal="preferred" alone; dropping "preferred" as well would make it read back as
        // minimumExpanding.
        if (horizontalPolicyWord != L"minimumExpanding") {
            attribute("horizontal", horizontalPolicyWord);
        }
        if (verticalPolicyWord != L"minimumExpanding") {
            attribute("vertical", verticalPolicyWord);
        }
        closeLine("/>");

        BasicGuiElement::Alignment horizontal = BasicGuiElement::AlignmentAuto;
        BasicGuiElement::Alignment vertical = BasicGuiElement::AlignmentAuto;
        element.getAlignment(horizontal, vertical);
        const Base::String horizontalWord = wordOf(m_words, horizontal);
        const Base::String verticalWord = wordOf(m_words, vertical);
        windowTrace(L"Alignment");
        startLine("Alignment");
        // Written even when they are "auto", unlike the policies above.
        attribute("horizontal", horizontalWord);
        attribute("vertical", verticalWord);
        closeLine("/>");

        // A set box position wins; otherwise the grid values, also when they were never set, so that
        // every LayoutInfo holds exactly one position.
        const int index = element.getBoxPosition();
        // Only -1 means unset, so an index of 0 is written as a box position.
        if (index != -1) {
            windowTrace(L"BoxPosition");
            startLine("BoxPosition");
            attribute("index", index);
        } else {
            // If no grid position was set either, column and row come out as -1.
            int col = -1, row = -1, colspan = 1, rowspan = 1;
            element.getGridPosition(col, row, colspan, rowspan);
            windowTrace(L"GridPosition");
            startLine("GridPosition");
            attribute("col", col);
            attribute("row", row);
            // The reader assumes a span of 1 when the attribute is missing.
            if (colspan != 1) {
                attribute("colspan", colspan);
            }
            if (rowspan != 1) {
                attribute("rowspan", rowspan);
            }
        }
        closeLine("/>");
    }
    endTagLine("LayoutInfo");
}

}  // namespace

// The owner may be null; the description is then written without content.
XmlMatchWriter::XmlMatchWriter(const Base::String& fileName, WindowOwner* owner) : m_fileName(fileName), m_owner(owner)
{
}

XmlMatchWriter::~XmlMatchWriter() = default;

WindowOwner* XmlMatchWriter::getWindowOwner()
{
    return m_owner;
}

// Fills the caller's string and returns a reference to that same string, so the result lives as
// long as the argument.
Base::String& XmlMatchWriter::getFileName(Base::String& fileName)
{
    fileName = m_fileName;
    return fileName;
}

// The indentation is only read, although it is passed by reference. With 4, the WindowDescription
// tag is indented by 4 blanks, its windows by 6 and their layouts by 8.
void XmlMatchWriter::writeWindowDescription(std::ostream& stream, int& indentation)
{
    windowTrace(L"WindowDescription");
    // A negative indentation counts as 0.
    const int outer = indentation > 0 ? indentation : 0;
    WindowText text(m_fileName, outer);
    std::string& out = text.getText();
    // Starts on a new line, whatever the stream already holds.
    out += xmlLineEnd;
    text.startLine("WindowDescription");
    text.closeLine(">");
    if (m_owner != nullptr) {
        // The content collects in a text of its own, two blanks deeper, and is put between the
        // start and end tags once it is complete.
        WindowText inner(m_fileName, outer + 2);
        if (m_owner->getWindowCount() != 0) {
            std::vector<Window*> windows;
            m_owner->getWindows(windows);
            for (Window* window : windows) {
                // A null entry ends the write before it can be dereferenced.
                if (window == nullptr) {
                    failLogged(L"Unsupported GUI element encountered during window contents save operation");
                }
                inner.writeWindow(*window);
            }
        }
        // Groups come after the windows, whatever order they were created in.
        if (m_owner->getWindowGroupCount() != 0) {
            std::vector<WindowGroup*> groups;
            m_owner->getWindowGroups(groups);
            for (WindowGroup* group : groups) {
                if (group == nullptr) {
                    failLogged(L"Unsupported GUI element encountered during window contents save operation");
                }
                inner.writeWindowGroup(*group);
            }
        }
        // Reached only when all windows and groups were written without a failure.
        out += inner.getText();
    }
    text.endTagLine("WindowDescription");
    // The only access to the stream in this method; a failure above leaves by then.
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace Store
