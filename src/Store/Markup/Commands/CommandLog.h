#ifndef STORE_COMMANDLOG_H
#define STORE_COMMANDLOG_H

#include "Base/Core/String.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

namespace Store {

// How one family of document commands or readers reports: every trace line starts with the family's prefix
// (e.g. "BIC:  "), so that a trace shows which family read an element.
class CommandLog {
public:
    explicit constexpr CommandLog(const wchar_t* prefix) : m_prefix(prefix) { }

    // The element's tag name as ">tag<".
    void traceTag(const xercesc::DOMElement* element) const;
    // "name = value", or the value alone without a name, indented below the tag.
    void traceAttribute(const Base::String& value, const Base::String& name) const;
    // Errlogs the text, then traces it.
    void warn(const Base::String& text) const;
    // Traces the text, errlogs it, then ends the reading with StoreException.
    [[noreturn]] void fail(const Base::String& text) const;

private:
    const wchar_t* m_prefix;
};

// Errlogs the message as an error, then ends the operation with StoreException; for failures that are not
// traced.
[[noreturn]] void failLogged(const Base::String& message);

// The texts of an element of the file whose attribute is absent or empty; without an attribute name, of an
// element whose text is empty.
Base::String getAttributeWarningText(const xercesc::DOMElement* element, const Base::String& fileName,
                                     const Base::String& attribute);
Base::String getAttributeErrorText(const xercesc::DOMElement* element, const Base::String& fileName,
                                   const Base::String& attribute);
// The text of an element of the file that appears where the part it belongs to (`missing`) is absent.
Base::String getMissingContextText(const xercesc::DOMElement* element, const Base::String& fileName,
                                   const Base::String& missing);

// Visits every element among the children (an element's child list) with a node of type NodeType, made
// from the element, the info and the context; other children (text, comments) are passed over. The
// children are walked as siblings: the library's list counts and indexes from the first child on every
// call, which would make a long list quadratic.
template <class NodeType, class Info, class... Context>
void visitChildElements(xercesc::DOMNodeList* children, Info& info, Context... context)
{
    xercesc::DOMNode* first = children != nullptr ? children->item(0) : nullptr;
    for (xercesc::DOMNode* child = first; child != nullptr; child = child->getNextSibling()) {
        if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
            NodeType node(static_cast<xercesc::DOMElement*>(child), info, context...);
            node.visit();
        }
    }
}

}  // namespace Store

#endif
