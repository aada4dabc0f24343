/*
 * Turns Window and WindowGroup elements into create calls on a window owner, and streams the
 * windows and groups of a RecordingExperiment back as XML text. Both directions use the same
 * element and attribute names, so they have to change together. Reading works through the owner
 * interface, but window references and all writing need the concrete RecordingExperiment. A scoped
 * object installs such a handler for the store and restores the earlier one.
 */
#ifndef TESTS_SUPPORT_RECORDINGWORKSPACEDOCUMENTS_H
#define TESTS_SUPPORT_RECORDINGWORKSPACEDOCUMENTS_H

// The window descriptions for the experiment-document tests, until the library reads and writes them
// itself: each call goes to the call log. They are written as the windows and groups of a
// RecordingExperiment and read back into the owner.

#include "Support/RecordingExperiment.h"

#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Experiment/WorkspaceDocumentHandler.h"
#include "Store/Markup/Experiment/XmlWindowDescriptionInfo.h"
#include "Store/Markup/Writing/XmlEscape.h"

#include <xercesc/dom/DOMElement.hpp>

#include <ostream>
#include <string>

class RecordingWorkspaceDocuments : public Store::WorkspaceDocumentHandler {
public:
    explicit RecordingWorkspaceDocuments(CallLog& log) : m_log(log) { }

    void readWindowDescriptionElement(xercesc::DOMElement* element,
                                      const Store::XmlWindowDescriptionInfo& info) override
    {
        const Base::String tag = Store::getXmlLocalName(element);
        // Logged before the tag is examined, so an element with another tag still leaves an entry
        // although nothing is created for it.
        m_log.push_back("readWindowDescriptionElement(" + narrow(tag) + ", " + narrow(info.getFileName()) + ")");
        auto attribute = [element](const wchar_t* name) { return Store::getXmlAttribute(element, name); };
        if (tag == L"Window") {
            // Only the two attributes are taken; the child elements of a Window, such as the fixed
            // Layout that writeWindows emits, are not read.
            info.getOwner()->createWindow(attribute(L"name"), attribute(L"caption"));
        } else if (tag == L"WindowGroup") {
            info.getOwner()->createWindowGroup(attribute(L"name"), attribute(L"caption"), attribute(L"icon"),
                                               attribute(L"primaryWindow"));
            // The references are stored through the concrete class. With another kind of owner the
            // cast gives null: the group is still created, but its references are dropped.
            auto* experiment = dynamic_cast<RecordingExperiment*>(info.getOwner());
            for (xercesc::DOMElement* child = element->getFirstElementChild(); child != nullptr;
                 child = child->getNextElementSibling()) {
                if (experiment != nullptr) {
                    // back() is the group that createWindowGroup has just appended, so the create
                    // call has to stay ahead of this loop. The child's tag is not checked: each
                    // child element counts as a reference.
                    experiment->windowGroups.back().windowRefs.push_back(Store::getXmlAttribute(child, L"windowRef"));
                }
            }
        }
    }
    void writeWindows(std::ostream& stream, int indentation, const Base::String& fileName,
                      Store::WindowOwner* owner) override
    {
        m_log.push_back("writeWindows(" + std::to_string(indentation) + ", " + narrow(fileName) + ")");
        auto* experiment = dynamic_cast<RecordingExperiment*>(owner);
        // Also taken for a null owner, as dynamic_cast of null gives null. Nothing is written, but
        // the call is already in the log.
        if (experiment == nullptr) {
            return;
        }
        // The indentation must not be negative: the cast would turn -1 into a huge length and the
        // string constructor would throw.
        const std::string blanks(static_cast<size_t>(indentation), ' ');
        const char* const end = Store::xmlLineEnd;
        for (const TestWindow& window : experiment->windows) {
            // With indentation 2 the Window tags start after two blanks and the Layout after four.
            // The second line end leaves an empty line after each window, which groups do not get.
            stream << blanks << "<Window name=\"" << Store::escapeXmlAttribute(window.name) << "\" caption=\""
                   << Store::escapeXmlAttribute(window.caption) << "\">" << end << blanks
                   << "  <Layout><BoxSpecification/></Layout>" << end << blanks << "</Window>" << end << end;
        }
        for (const TestWindowGroup& group : experiment->windowGroups) {
            stream << blanks << "<WindowGroup name=\"" << Store::escapeXmlAttribute(group.name) << "\" caption=\""
                   << Store::escapeXmlAttribute(group.caption) << "\" icon=\"" << Store::escapeXmlAttribute(group.icon)
                   << "\"";
            // An empty primary window leaves the attribute out, whereas an empty caption or icon
            // is still written as an empty attribute.
            if (!group.primaryWindow.empty()) {
                stream << " primaryWindow=\"" << Store::escapeXmlAttribute(group.primaryWindow) << "\"";
            }
            stream << '>' << end;
            for (const Base::String& reference : group.windowRefs) {
                stream << blanks << "  <WindowRef windowRef=\"" << Store::escapeXmlAttribute(reference) << "\"/>"
                       << end;
            }
            stream << blanks << "</WindowGroup>" << end;
        }
    }

private:
    CallLog& m_log;
};

// Installs a handler for the life of the object and puts the one before back afterwards.
class ScopedWorkspaceDocuments {
public:
    // The handler is not owned and has to outlive this object. Nested objects must end in reverse
    // order, as each one restores what it found when it was made.
    explicit ScopedWorkspaceDocuments(Store::WorkspaceDocumentHandler* handler)
        : m_previous(Store::setWorkspaceDocumentHandler(handler))
    {
    }
    ~ScopedWorkspaceDocuments() { Store::setWorkspaceDocumentHandler(m_previous); }
    // A copy would put the earlier handler back a second time, possibly over one installed since.
    ScopedWorkspaceDocuments(const ScopedWorkspaceDocuments&) = delete;
    ScopedWorkspaceDocuments& operator=(const ScopedWorkspaceDocuments&) = delete;

private:
    Store::WorkspaceDocumentHandler* m_previous;
};

#endif
