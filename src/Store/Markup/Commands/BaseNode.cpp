/*
 * Keeps the wrapped element as a plain pointer and never deletes it.
 */
#include "Store/Markup/Commands/BaseNode.h"

namespace Store {

BaseNode::BaseNode(xercesc::DOMElement* element) : m_element(element)
{
}

BaseNode::~BaseNode() = default;

}  // namespace Store
