// The abstract classes that the library's users implement carry nothing: copying them copies nothing, and
// their operations are the pure ones of the contract.
#include "Store/Markup/Writing/ExperimentElementInstance.h"
#include "Store/Markup/Writing/ExperimentElementParameterSetter.h"
#include "Store/Markup/Writing/ExperimentStructure.h"
#include "Store/Markup/Writing/ExperimentStructureFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

namespace {

using Base::String;

// A small implementation of the element instance, as a user of the library writes one.
class Instance : public Store::ExperimentElementInstance {
public:
    Instance(String name, String type) : m_name(std::move(name)), m_type(std::move(type)) { }

    // Replaces the value of an entry whose name is already there and appends a new entry
    // otherwise, so a name occurs at most once and the entries keep the order in which their names
    // were first set.
    void setDeploymentParameter(const String& name, const String& value) override
    {
        // The names are compared exactly, which makes "axis" and "Axis" two different parameters.
        const auto found = std::find_if(m_parameters.begin(), m_parameters.end(),
                                        [&](const auto& entry) { return entry.first == name; });
        if (found != m_parameters.end()) {
            found->second = value;
        } else {
            m_parameters.emplace_back(name, value);
        }
    }
    // Although name is a non-const reference, it is only read here. If no entry has the name,
    // value is left as the caller passed it, and nothing reports the miss.
    void getDeploymentParameter(String& name, String& value) const override
    {
        // The loop runs on after a match. That is harmless because setDeploymentParameter never
        // adds a second entry of the same name.
        for (const auto& entry : m_parameters) {
            if (entry.first == name) {
                value = entry.second;
            }
        }
    }
    String getName() const override { return m_name; }
    String getElementType() const override { return m_type; }
    String getCatalogName() const override { return String(); }
    std::vector<String> getDeploymentParameterNames() const override
    {
        std::vector<String> names;
        for (const auto& entry : m_parameters) {
            names.push_back(entry.first);
        }
        return names;
    }

private:
    String m_name;
    String m_type;
    std::vector<std::pair<String, String>> m_parameters;
};

TEST(InterfacesTest, TheAbstractClassesCarryNoData)
{
    EXPECT_TRUE(std::is_abstract<Store::ExperimentElementInstance>::value);
    EXPECT_TRUE(std::is_abstract<Store::ExperimentElementParameterSetter>::value);
    EXPECT_TRUE(std::is_abstract<Store::ExperimentStructure>::value);
    EXPECT_TRUE(std::is_abstract<Store::ExperimentStructureFactory>::value);
    EXPECT_TRUE(std::has_virtual_destructor<Store::ExperimentElementInstance>::value);
    EXPECT_TRUE(std::has_virtual_destructor<Store::ExperimentStructure>::value);
    // An object with virtual functions and no data is one virtual table pointer in size on the
    // usual ABIs. A data member added to one of these classes would make it larger and fail here.
    EXPECT_EQ(sizeof(Store::ExperimentElementInstance), sizeof(void*));
    EXPECT_EQ(sizeof(Store::ExperimentElementParameterSetter), sizeof(void*));
    EXPECT_EQ(sizeof(Store::ExperimentStructure), sizeof(void*));
    EXPECT_EQ(sizeof(Store::ExperimentStructureFactory), sizeof(void*));
}

// The base's copy and assignment leave the derived data to the derived class.
TEST(InterfacesTest, CopyingAnInstanceCopiesOnlyWhatTheImplementationCopies)
{
    Instance first(L"Tip", L"Piezo");
    first.setDeploymentParameter(L"axis", L"z");
    first.setDeploymentParameter(L"Axis", L"x");
    // The second "axis" replaces "z" with "y" in place, so the names stay two and "axis" stays
    // ahead of "Axis".
    first.setDeploymentParameter(L"axis", L"y");
    EXPECT_EQ(first.getDeploymentParameterNames(), (std::vector<String>{L"axis", L"Axis"}));
    String name = L"axis";
    String value = L"unchanged";
    first.getDeploymentParameter(name, value);
    EXPECT_EQ(value, String(L"y"));
    // No entry is called "AXIS", so value still holds the "y" of the call before.
    name = L"AXIS";
    first.getDeploymentParameter(name, value);
    EXPECT_EQ(value, String(L"y"));

    Instance second(L"Adc", L"Converter");
    // The cast to the base picks the base's assignment. Without it the derived class's own
    // assignment would run and copy the name, type and parameters too.
    static_cast<Store::ExperimentElementInstance&>(second) = first;
    EXPECT_EQ(second.getName(), String(L"Adc"));
    EXPECT_TRUE(second.getDeploymentParameterNames().empty());
}

}  // namespace
