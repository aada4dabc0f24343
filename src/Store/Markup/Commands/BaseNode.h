#ifndef STORE_BASENODE_H
#define STORE_BASENODE_H

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace Store {

// One element of a document being read, wrapped for its family: visiting it looks the element's name up in
// the family's registry and runs the command registered for it. Nodes are short-lived automatic objects.
class BaseNode {
public:
    explicit BaseNode(xercesc::DOMElement* element);
    virtual ~BaseNode();

    virtual void visit() = 0;

    // The element the node wraps; not owned.
    xercesc::DOMElement* getContext() const { return m_element; }

protected:
    BaseNode(const BaseNode& other) = default;
    BaseNode& operator=(const BaseNode& other) = default;

private:
    xercesc::DOMElement* m_element;
};

}  // namespace Store

#endif
