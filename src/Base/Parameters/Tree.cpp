/*
 * Keeps an ordered tree linked in both directions: a parent's child list and the child's back
 * pointer change together, and sibling lookups refuse a mismatch as corruption. Insertions pass
 * one shared check before a hook runs, and move() is built from erase() and insertAt(). Upward
 * walks follow the back pointers, while a sibling step searches the parent's list from one end, so
 * its cost grows with the number of siblings.
 */
#include "Base/Parameters/Tree.h"

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Parameters/ParameterException.h"

#include <algorithm>

namespace Base {

namespace {

// The trace gets the detailed text with the line, while the log and the exception carry the
// message alone. Callers rely on the throw: they go on to use the pointer or iterator just tested.
[[noreturn]] void refuse(const wchar_t* traceText, const wchar_t* message, int line)
{
    BASE_TRACE(getPackageName(), Error, locatedMessage(traceText, line, L"Tree"));
    BASE_ERRLOG(getPackageName(), Error, message);
    throw TreeException(message);
}

}  // namespace

Tree::~Tree()
{
    if (m_parent != nullptr) {
        // Leaves no dangling entry behind that the parent would destroy a second time.
        m_parent->m_children.remove(this);
        m_parent = nullptr;
    }
    Children children;
    // The children leave the member list first, and each loses its back pointer before it is
    // deleted, so its destructor skips the removal from this node.
    children.swap(m_children);
    for (Tree* child : children) {
        child->m_parent = nullptr;
        if (mustDeleteChildren()) {
            delete child;
        }
    }
}

Tree::const_iterator Tree::findChild(const Tree* child) const
{
    return std::find(m_children.begin(), m_children.end(), child);
}

Tree::iterator Tree::findChild(const Tree* child)
{
    return std::find(m_children.begin(), m_children.end(), child);
}

void Tree::checkInsertable(const Tree* child) const
{
    if (child == nullptr) {
        refuse(L"The provided object is not valid.", L"Internal  runtime error.", __LINE__);
    }
    // A node listed twice, or listed below itself, would be destroyed twice or never.
    if (child->m_parent != nullptr) {
        refuse(L"The provided object still has a parent.", L"The provided object still has a parent.", __LINE__);
    }
    // A child that gets here has no parent, so a cycle can arise in two ways: it is this node, or
    // it is the root above it.
    if (child == this || child->isParentOfObj(this)) {
        refuse(L"The provided object would become its own ancestor.",
               L"The provided object would become its own ancestor.", __LINE__);
    }
}

void Tree::insertAt(Tree* child, Tree* before)
{
    checkInsertable(child);
    preInsert();
    child->m_parent = this;
    m_children.insert(before == nullptr ? m_children.end() : findChild(before), child);
    postInsert();
}

void Tree::insertAfter(Tree* child, Tree* after)
{
    checkInsertable(child);
    preInsert();
    child->m_parent = this;
    iterator position = findChild(after);
    // The end iterator must not be incremented; a null or foreign node yields it and the child is
    // appended.
    if (position != m_children.end()) {
        ++position;
    }
    m_children.insert(position, child);
    postInsert();
}

void Tree::erase(Tree* child)
{
    const iterator position = findChild(child);
    if (child == nullptr || position == m_children.end()) {
        refuse(L"The provided object is either not valid or no child.", L"Internal runtime error.", __LINE__);
    }
    // The position found above is held across this hook. An override may add or remove other
    // children, since list iterators survive that, but must not take out this child.
    preErase();
    child->m_parent = nullptr;
    m_children.erase(position);
    postErase();
}

void Tree::move(Tree* child, Tree* before)
{
    if (child == nullptr) {
        refuse(L"The provided object is invalid.", L"Internal runtime error.", __LINE__);
    }
    // Without this return, erase() would remove the anchor as well: moving B before B in A, B, C
    // would give A, C, B.
    if (child == before) {
        return;
    }
    preMove();
    // The child must leave first, because insertAt() refuses a node that still has a parent. The
    // erase and insert hooks therefore run between the two move hooks.
    erase(child);
    insertAt(child, before);
    postMove();
}

Tree* Tree::getRoot()
{
    Tree* node = this;
    while (node->m_parent != nullptr) {
        node = node->m_parent;
    }
    return node;
}

const Tree* Tree::findParent(const Tree* node) const
{
    if (node == this) {
        return m_parent;
    }
    for (const Tree* child : m_children) {
        if (child == node) {
            return this;
        }
        if (const Tree* found = child->findParent(node)) {
            return found;
        }
    }
    return nullptr;
}

Tree* Tree::findParent(const Tree* node)
{
    // The cast to const selects the other overload; without it this method would call itself
    // forever.
    return const_cast<Tree*>(static_cast<const Tree*>(this)->findParent(node));
}

const Tree* Tree::nextSibling() const
{
    if (m_parent == nullptr) {
        return nullptr;
    }
    const Children& siblings = m_parent->m_children;
    auto position = std::find(siblings.begin(), siblings.end(), this);
    if (position == siblings.end()) {
        refuse(L"Parent-child mapping is corrupted.", L"Internal runtime error.", __LINE__);
    }
    ++position;
    return position == siblings.end() ? nullptr : *position;
}

Tree* Tree::nextSibling()
{
    return const_cast<Tree*>(static_cast<const Tree*>(this)->nextSibling());
}

const Tree* Tree::previousSibling() const
{
    if (m_parent == nullptr) {
        return nullptr;
    }
    const Children& siblings = m_parent->m_children;
    auto position = std::find(siblings.rbegin(), siblings.rend(), this);
    if (position == siblings.rend()) {
        refuse(L"Parent-child mapping is corrupted.", L"Internal runtime error.", __LINE__);
    }
    // In the reversed walk a step forward leads to the entry in front of this node.
    ++position;
    return position == siblings.rend() ? nullptr : *position;
}

Tree* Tree::previousSibling()
{
    return const_cast<Tree*>(static_cast<const Tree*>(this)->previousSibling());
}

const Tree* Tree::next(const Tree* node)
{
    if (node == nullptr) {
        return nullptr;
    }
    if (!node->m_children.empty()) {
        return node->m_children.front();
    }
    // Climbs until a node on the way up has a next sibling. In a root with children A and B, where
    // A holds A1, the order is root, A, A1, B: A1 has no sibling, so the climb reaches A and
    // returns B.
    for (const Tree* ancestor = node; ancestor != nullptr; ancestor = ancestor->m_parent) {
        if (const Tree* sibling = ancestor->nextSibling()) {
            return sibling;
        }
    }
    return nullptr;
}

Tree* Tree::next(Tree* node)
{
    return const_cast<Tree*>(next(static_cast<const Tree*>(node)));
}

bool Tree::isParentOfObj(const Tree* node) const
{
    if (node == nullptr) {
        return false;
    }
    const Tree* parent = node->m_parent;
    while (parent != nullptr && parent != this) {
        parent = parent->m_parent;
    }
    return parent == this;
}

bool Tree::has(const Tree* node) const
{
    const Tree* cursor = this;
    while (cursor != node && cursor != nullptr) {
        cursor = next(cursor);
    }
    return cursor == node;
}

}  // namespace Base
