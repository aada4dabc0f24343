/*
 * Checks the component base class through a subclass that writes its hook calls and its
 * destruction to a log shared by all components of a test. A component is both a node in a tree
 * and a holder of parameters, so the tests follow insertion, removal and moving, and then deletion
 * through the different base classes. A parent deletes the children it still holds, while an
 * erased child passes to the caller. The conversion between component kinds and their texts is
 * checked apart from the tree.
 */
#include "Base/Components/Component.h"
#include "Base/Components/ComponentMaster.h"
#include "Base/Values/Integer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Base::Component;
using Base::ComponentTypes;
using Base::UnitType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A component of its own so that the tests can observe hooks and destruction.
class LoggingComponent : public Component {
public:
    // The log is held by reference and written to by the destructor, so it must be declared before
    // the components and outlive them.
    LoggingComponent(std::string name, std::vector<std::string>& log, Base::ParameterKeeper* keeper = nullptr,
                     Base::ComponentToMasterChannel* channel = nullptr)
        : Component(keeper, channel), m_name(std::move(name)), m_log(log)
    {
    }
    // The body of this destructor runs before those of the base classes, which release the
    // children. A parent's entry therefore comes before the entries of its subtree.
    ~LoggingComponent() override { m_log.push_back("~" + m_name); }

    // Gives every kind of owned parameter: single ones and arrays with elements.
    void fillParameters()
    {
        addIntegerParameter(L"Count", L"counts", 1, 5, 0, 10, UnitType::Count, L"Owner");
        addStringParameter(L"Label", L"label", 2, L"text", L"Owner");
        addEnumParameter(L"Mode", L"mode", 3, {L"low", L"high"}, 1, L"Owner");
        addTriggerParameter(L"Start", L"start", 4, L"Owner");
        addDoubleParameterArray(L"Bias", L"bias", 1.5, -5.0, 5.0, UnitType::Volt, L"Owner");
        addEntriesToParameterArray(L"Bias", 3, 0);
        addStringParameterArray(L"Names", L"names", L"n", L"Owner");
        addEntriesToParameterArray(L"Names", 2, 0);
    }

protected:
    // The hooks run on the component whose insertAt, insertAfter, erase or move was called, so the
    // logged name is that of the parent.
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

// A member-wise copy would let two components delete the same children and parameters.
static_assert(!std::is_copy_constructible_v<Component>);
static_assert(!std::is_copy_assignable_v<Component>);
// Without a virtual destructor, deleting a component through a pointer to this base would be
// undefined behaviour.
static_assert(std::has_virtual_destructor_v<Base::ParameterKeeper>);

struct TypeCase {
    int32_t value;
    const wchar_t* text;
};

// The texts must match exactly, and the values are written as plain numbers so that a renumbered
// enumerator is noticed here.
const TypeCase knownTypes[] = {
    {2, L"Sweep"},
    {3, L"Snapshot"},
    {4, L"Stitch"},
    {5, L"PBSet"},
    {6, L"Threshold"},
    {0x10000002, L"SimpleLoop"},
    {0x10000003, L"WhileLoop"},
    {0x10000004, L"ForLoop"},
    {0x10000005, L"Condition"},
    {0x20000002, L"Group"},
};

TEST(ComponentTypesTest, EveryKindHasItsTextBothWays)
{
    for (const TypeCase& known : knownTypes) {
        SCOPED_TRACE(known.value);
        const auto type = static_cast<ComponentTypes>(known.value);
        EXPECT_EQ(Component::typeToString(type), known.text);
        EXPECT_EQ(Component::stringToType(known.text), type);
    }
}

TEST(ComponentTypesTest, ValuesOfNoKindGiveNil)
{
    // Neighbours of the kinds, the kind numbers without their family marker, and other families.
    for (const int32_t value : {0, 1, 7, -1, 0x10000000, 0x10000001, 0x10000006, 0x20000001, 0x20000003, 0x30000002,
                                0x40000002, static_cast<int32_t>(0x80000002)}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Component::typeToString(static_cast<ComponentTypes>(value)), L"NIL");
    }
}

TEST(ComponentTypesTest, TextsOfNoKindGiveZero)
{
    // The explicit length keeps the NUL as a sixth character. A comparison that stopped at the NUL
    // would take this text for "Sweep".
    const Base::String withTerminator(L"Sweep\0", 6);
    const std::vector<Base::String> texts = {
        L"NIL",    L"",        L"group", L"GROUP", L"Group ",     L" Group", L"Grou",
        L"Groups", L"forloop", L"PBset", L"2",     L"0x20000002", L"Sweep/", withTerminator,
    };
    for (const Base::String& text : texts) {
        SCOPED_TRACE(text.getString(false));
        EXPECT_EQ(Component::stringToType(text), Base::ComponentNone);
        // The line above compares with the named constant, and this one fixes its number as 0.
        EXPECT_EQ(static_cast<int32_t>(Component::stringToType(text)), 0);
    }
}

TEST(ComponentTest, MakesAnEmptyParameterSetNamedComponent)
{
    std::vector<std::string> log;
    const LoggingComponent component("C", log);
    EXPECT_EQ(component.getName(), L"Component");
    EXPECT_THAT(component.getParameterNames(), IsEmpty());
    EXPECT_EQ(component.getParameterArrayCount(), 0u);
    EXPECT_EQ(component.childCount(), 0);
    EXPECT_THAT(log, IsEmpty());
}

TEST(ComponentTest, KeepsNeitherTheKeeperNorTheChannel)
{
    std::vector<std::string> log;
    auto channel = std::make_unique<Base::ComponentMaster>();
    auto keeper = std::make_unique<LoggingComponent>("K", log);
    auto component = std::make_unique<LoggingComponent>("C", log, keeper.get(), channel.get());
    // Both are destroyed before the component is used. If it had kept either pointer, the calls
    // below or its destructor could reach a destroyed object.
    channel.reset();
    keeper.reset();

    component->fillParameters();
    component->insertAt(new LoggingComponent("D", log), nullptr);
    component.reset();
    // K was reset first. C then logs the two insertion hooks and its own end, and takes the
    // inserted D with it.
    EXPECT_THAT(log, ElementsAre("~K", "C.preInsert", "C.postInsert", "~C", "~D"));
}

TEST(ComponentTest, LeavesTheTreeHooksToTheConcreteComponent)
{
    std::vector<std::string> log;
    LoggingComponent root("R", log);
    auto* a = new LoggingComponent("A", log);
    auto* b = new LoggingComponent("B", log);
    root.insertAt(a, nullptr);
    root.insertAfter(b, a);
    root.erase(a);
    // Neither A nor B logs a hook of its own, and "~A" is missing, so erase detaches the child
    // without deleting it.
    EXPECT_THAT(log,
                ElementsAre("R.preInsert", "R.postInsert", "R.preInsert", "R.postInsert", "R.preErase", "R.postErase"));
    // The erased child belongs to the test now, while B is still in the tree and goes with the
    // root.
    delete a;

    log.clear();
    auto* c = new LoggingComponent("C", log);
    root.insertAt(c, nullptr);
    // Drops the entries of the insertion, so that the first entry left can come from the move.
    log.clear();
    root.move(c, b);
    ASSERT_FALSE(log.empty());
    // The first and last entries are checked alone, which leaves open what the move logs between
    // its two hooks.
    EXPECT_EQ(log.front(), "R.preMove");
    EXPECT_EQ(log.back(), "R.postMove");
}

// Destruction through any of the three bases reaches the whole component, its parameters and
// its subtree; the sanitizer build reports anything left behind.
TEST(ComponentTest, DestructionThroughAnyBaseReleasesParametersAndChildren)
{
    using Destroy = std::function<void(LoggingComponent*)>;
    // Each entry deletes the same kind of object through another static type, so the virtual
    // destructor of every base is put to use.
    const std::vector<std::pair<const char*, Destroy>> destroyers = {
        {"Component", [](LoggingComponent* c) { delete static_cast<Component*>(c); }},
        {"Tree", [](LoggingComponent* c) { delete static_cast<Base::Tree*>(c); }},
        {"ParameterKeeper", [](LoggingComponent* c) { delete static_cast<Base::ParameterKeeper*>(c); }},
        {"ParameterSet", [](LoggingComponent* c) { delete static_cast<Base::ParameterSet*>(c); }},
    };
    for (const auto& [base, destroy] : destroyers) {
        SCOPED_TRACE(base);
        std::vector<std::string> log;
        auto* root = new LoggingComponent("R", log);
        auto* a = new LoggingComponent("A", log);
        auto* b = new LoggingComponent("B", log);
        auto* a1 = new LoggingComponent("A1", log);
        // The tree is two levels deep, with A and B under the root and A1 under A, so the release
        // has to go further than the direct children.
        root->insertAt(a, nullptr);
        root->insertAt(b, nullptr);
        a->insertAt(a1, nullptr);
        for (LoggingComponent* component : {root, a, b, a1}) {
            component->fillParameters();
        }
        // A parameter handed out stays usable until its component goes.
        a1->setValue(L"Count", Base::Integer(7));
        EXPECT_EQ(a1->getParameter(L"Count")->getValue().toInt(), 7);
        log.clear();

        destroy(root);
        // The order among the descendants is left open, but each must be destroyed exactly once.
        EXPECT_THAT(log, UnorderedElementsAre("~R", "~A", "~B", "~A1"));
        // Calling front() on an empty vector is undefined, so the test stops here if nothing was
        // logged.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "~R");
    }
}

}  // namespace
