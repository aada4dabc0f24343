#include "Base/Parameters/Tree.h"
#include "Base/Parameters/ParameterException.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A node that logs its hooks and its destruction.
class Node : public Base::Tree {
public:
    Node(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) { }
    ~Node() override { m_log.push_back("~" + m_name); }

    const std::string& getName() const { return m_name; }

protected:
    void preInsert() override { m_log.push_back(m_name + ".preInsert"); }
    void postInsert() override { m_log.push_back(m_name + ".postInsert"); }
    void preErase() override { m_log.push_back(m_name + ".preErase"); }
    void postErase() override { m_log.push_back(m_name + ".postErase"); }
    void preMove() override { m_log.push_back(m_name + ".preMove"); }
    void postMove() override { m_log.push_back(m_name + ".postMove"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

std::vector<std::string> childNames(const Base::Tree& node)
{
    std::vector<std::string> names;
    for (const Base::Tree* child : node) {
        names.push_back(static_cast<const Node*>(child)->getName());
    }
    return names;
}

// R with the children A (children A1, A2) and B.
class TreeTest : public ::testing::Test {
protected:
    TreeTest()
    {
        root->insertAt(a, nullptr);
        root->insertAt(b, nullptr);
        a->insertAt(a1, nullptr);
        a->insertAfter(a2, a1);
        log.clear();
    }
    ~TreeTest() override { delete root; }

    std::vector<std::string> log;
    Node* root = new Node("R", log);
    Node* a = new Node("A", log);
    Node* b = new Node("B", log);
    Node* a1 = new Node("A1", log);
    Node* a2 = new Node("A2", log);
};

TEST_F(TreeTest, InsertsInFrontOfOrBehindChildrenOrAtTheEnd)
{
    Node* c = new Node("C", log);
    Node* d = new Node("D", log);
    Node* e = new Node("E", log);
    Node* f = new Node("F", log);
    Node* g = new Node("G", log);
    root->insertAt(c, a1);  // not a child of the root
    root->insertAt(d, a);
    root->insertAfter(e, a);
    root->insertAfter(f, c);  // the last child
    root->insertAfter(g, nullptr);
    EXPECT_THAT(childNames(*root), ElementsAre("D", "A", "E", "B", "C", "F", "G"));
    EXPECT_EQ(root->childCount(), 7);
    EXPECT_EQ(log.size(), 10u);
    EXPECT_EQ(log.front(), "R.preInsert");
    EXPECT_EQ(d->nextSibling(), a);
    EXPECT_EQ(d->previousSibling(), nullptr);
    EXPECT_EQ(g->nextSibling(), nullptr);
    EXPECT_EQ(root->nextSibling(), nullptr);
    EXPECT_EQ(root->previousSibling(), nullptr);
}

TEST_F(TreeTest, EraseKeepsTheChildAliveAndMoveRunsItsHooksInOrder)
{
    root->erase(b);
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_EQ(b->findParent(b), nullptr);
    EXPECT_THAT(log, ElementsAre("R.preErase", "R.postErase"));
    root->insertAt(b, a);
    log.clear();

    root->move(b, b);
    EXPECT_THAT(log, IsEmpty());
    root->move(b, nullptr);
    EXPECT_THAT(childNames(*root), ElementsAre("A", "B"));
    EXPECT_THAT(log,
                ElementsAre("R.preMove", "R.preErase", "R.postErase", "R.preInsert", "R.postInsert", "R.postMove"));
    const std::vector<Base::Tree*> reversed(root->rbegin(), root->rend());
    EXPECT_THAT(reversed, ElementsAre(b, a));
}

TEST_F(TreeTest, RefusesInvalidNodesWithTheirTexts)
{
    log.clear();
    EXPECT_EQ(thrownMessage<Base::TreeException>([&] { root->insertAt(nullptr, nullptr); }),
              L"Internal  runtime error.");
    EXPECT_EQ(thrownMessage<Base::TreeException>([&] { root->insertAfter(nullptr, a); }), L"Internal  runtime error.");
    EXPECT_EQ(thrownMessage<Base::TreeException>([&] { root->erase(a1); }), L"Internal runtime error.");
    EXPECT_EQ(thrownMessage<Base::TreeException>([&] { root->erase(nullptr); }), L"Internal runtime error.");
    EXPECT_EQ(thrownMessage<Base::TreeException>([&] { root->move(nullptr, a); }), L"Internal runtime error.");
    EXPECT_THAT(log, IsEmpty());
    // A move of a stranger is refused by its erase, after preMove.
    EXPECT_EQ(thrownMessage<Base::TreeException>([&] { root->move(a1, nullptr); }), L"Internal runtime error.");
    EXPECT_THAT(log, ElementsAre("R.preMove"));
    EXPECT_THAT(childNames(*root), ElementsAre("A", "B"));
}

TEST_F(TreeTest, ANodeBelongsToOneParentAndNeverBelowItself)
{
    Node* other = new Node("O", log);
    log.clear();
    EXPECT_EQ(thrownMessage<Base::TreeException>([&] { other->insertAt(a1, nullptr); }),
              L"The provided object still has a parent.");
    EXPECT_EQ(thrownMessage<Base::TreeException>([&] { root->insertAt(a, nullptr); }),
              L"The provided object still has a parent.");
    EXPECT_EQ(thrownMessage<Base::TreeException>([&] { a1->insertAt(root, nullptr); }),
              L"The provided object would become its own ancestor.");
    EXPECT_EQ(thrownMessage<Base::TreeException>([&] { other->insertAfter(other, nullptr); }),
              L"The provided object would become its own ancestor.");
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(other->childCount(), 0);
    EXPECT_THAT(childNames(*a), ElementsAre("A1", "A2"));
    a->erase(a1);
    other->insertAt(a1, nullptr);
    root->insertAt(other, nullptr);
    EXPECT_EQ(root->findParent(a1), other);
}

TEST_F(TreeTest, WalksInPreOrderOverTheWholeTree)
{
    std::vector<std::string> order;
    for (Base::Tree* node = root; node != nullptr; node = Base::Tree::next(node)) {
        order.push_back(static_cast<Node*>(node)->getName());
    }
    EXPECT_THAT(order, ElementsAre("R", "A", "A1", "A2", "B"));
    EXPECT_EQ(Base::Tree::next(static_cast<Base::Tree*>(nullptr)), nullptr);
    EXPECT_EQ(Base::Tree::next(static_cast<const Base::Tree*>(a2)), b);

    // The walk of has does not stop at the end of the subtree.
    EXPECT_TRUE(a->has(b));
    EXPECT_FALSE(b->has(a));
    EXPECT_TRUE(a->has(a2));
    for (const Base::Tree* node : {static_cast<Base::Tree*>(root), static_cast<Base::Tree*>(a2)}) {
        EXPECT_TRUE(node->has(nullptr));
    }
}

TEST_F(TreeTest, KnowsAncestryAndParents)
{
    EXPECT_TRUE(root->isParentOfObj(a2));
    EXPECT_TRUE(a->isParentOfObj(a2));
    EXPECT_FALSE(a->isParentOfObj(a));
    EXPECT_FALSE(a2->isParentOfObj(root));
    EXPECT_FALSE(a->isParentOfObj(b));
    EXPECT_FALSE(a->isParentOfObj(nullptr));
    EXPECT_EQ(root->findParent(a2), a);
    EXPECT_EQ(root->findParent(root), nullptr);
    EXPECT_EQ(a->findParent(a), root);
    EXPECT_EQ(a->findParent(b), nullptr);
    const Base::Tree* constRoot = root;
    EXPECT_EQ(constRoot->findParent(b), root);
    EXPECT_EQ(a2->getRoot(), root);
    EXPECT_EQ(root->getRoot(), root);
}

TEST_F(TreeTest, DestroyingANodeDestroysItsSubtreeInOrder)
{
    delete root;
    root = nullptr;
    EXPECT_THAT(log, ElementsAre("~R", "~A", "~A1", "~A2", "~B"));
}

TEST_F(TreeTest, DestroyingAListedChildLeavesNoDanglingEntry)
{
    delete a;
    EXPECT_THAT(childNames(*root), ElementsAre("B"));
    EXPECT_EQ(b->previousSibling(), nullptr);
    log.clear();
    delete root;
    root = nullptr;
    EXPECT_THAT(log, ElementsAre("~R", "~B"));
}

}  // namespace
