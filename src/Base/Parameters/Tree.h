#ifndef BASE_TREE_H
#define BASE_TREE_H

#include <list>

namespace Base {

// A node of an ordered tree that owns its children. Derived nodes react to structural changes
// through the protected hooks, which run on the node whose children change. A node belongs to
// one parent at a time: inserting a node that still has a parent, or one that would become
// its own ancestor, is refused with TreeException. The tree takes no lock.
class Tree {
public:
    using Children = std::list<Tree*>;
    using iterator = Children::iterator;
    using const_iterator = Children::const_iterator;
    using reverse_iterator = Children::reverse_iterator;
    using const_reverse_iterator = Children::const_reverse_iterator;

    Tree() = default;
    // Destroys the children. A node still listed by its parent leaves that list first.
    virtual ~Tree();

    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // In front of before; at the end when before is null or not a child.
    void insertAt(Tree* child, Tree* before);
    // Behind after; at the end when after is null or not a child.
    void insertAfter(Tree* child, Tree* after);
    // Takes the child out without destroying it.
    void erase(Tree* child);
    // Repositions a child in front of before (at the end when before is null or not a child).
    void move(Tree* child, Tree* before);

    Tree* getRoot();
    // Searches this node's subtree; a node's own parent when node is this node.
    Tree* findParent(const Tree* node);
    const Tree* findParent(const Tree* node) const;

    iterator begin() { return m_children.begin(); }
    iterator end() { return m_children.end(); }
    const_iterator begin() const { return m_children.begin(); }
    const_iterator end() const { return m_children.end(); }
    reverse_iterator rbegin() { return m_children.rbegin(); }
    reverse_iterator rend() { return m_children.rend(); }
    const_reverse_iterator rbegin() const { return m_children.rbegin(); }
    const_reverse_iterator rend() const { return m_children.rend(); }

    Tree* nextSibling();
    const Tree* nextSibling() const;
    Tree* previousSibling();
    const Tree* previousSibling() const;
    // The pre-order successor within the whole tree; null after the last node.
    static Tree* next(Tree* node);
    static const Tree* next(const Tree* node);

    int childCount() const { return static_cast<int>(m_children.size()); }
    // Whether this node is a proper ancestor of node.
    bool isParentOfObj(const Tree* node) const;
    // Whether node is reached from this node in pre-order. The walk does not stop at the end
    // of this node's subtree, and a null node is always reached.
    bool has(const Tree* node) const;

protected:
    virtual bool mustDeleteChildren() const { return true; }
    virtual void preInsert() { }
    virtual void postInsert() { }
    virtual void preErase() { }
    virtual void postErase() { }
    virtual void preMove() { }
    virtual void postMove() { }

private:
    void checkInsertable(const Tree* child) const;
    const_iterator findChild(const Tree* child) const;
    iterator findChild(const Tree* child);

    Tree* m_parent = nullptr;
    Children m_children;
};

}  // namespace Base

#endif
