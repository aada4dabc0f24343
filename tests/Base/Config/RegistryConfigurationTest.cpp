/*
 * Checks how a configuration backend answers dotted names from registry keys. The fixture points
 * the two hives of the shared store at files in a temporary folder, seed() writes values through a
 * Registry below the version key, and a RegistryConfiguration then reads them back. A read yields
 * a value and a found flag, and the default stands in when the path is missing or the stored type
 * does not fit. The version key has to exist before a backend is constructed, but it may vanish
 * and return afterwards.
 */
#include "Base/Config/RegistryConfiguration.h"
#include "Base/Config/Registry.h"
#include "Base/Config/RegistryStore.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using Base::Registry;
using Base::RegistryConfiguration;
using Base::RegistryStore;
using Base::String;

// The test program's version record names this product, company and version.
const wchar_t* const product = L"ConfigTests";
const wchar_t* const company = L"Config Test Company";
const wchar_t* const version = L"1.2.3";

// The store is a singleton that outlives a single test, so the hive paths are set before each test
// and reset after it. TearDown runs before m_folder is destroyed, so the store stops naming files
// in the folder before the folder goes.
class RegistryConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegistryStore::getInstance().setHiveFile(RegistryStore::CurrentUserHive, m_folder.wfile("user.hive"));
        RegistryStore::getInstance().setHiveFile(RegistryStore::LocalMachineHive, m_folder.wfile("machine.hive"));
    }
    void TearDown() override
    {
        RegistryStore::getInstance().setHiveFile(RegistryStore::CurrentUserHive, String());
        RegistryStore::getInstance().setHiveFile(RegistryStore::LocalMachineHive, String());
    }

    // The registry standing in the current user's version key, created when missing.
    std::unique_ptr<Registry> seed()
    {
        auto registry = std::make_unique<Registry>(product, company);
        registry->setRootKey(Registry::CurrentUser, true);
        // The caller gets the registry standing in Software\Config Test Company\ConfigTests\1.2.3,
        // so its next diveIn is relative to that key.
        registry->diveIn(version, true);
        return registry;
    }

    TemporaryFolder m_folder;
};

TEST_F(RegistryConfigurationTest, NeedsTheVersionKey)
{
    EXPECT_THROW(RegistryConfiguration backend(0), Base::RegKeyNotFoundException);
    {
        // A key for another version of the same product is not enough: 9.9.9 exists now, and the
        // constructor still throws because 1.2.3 does not.
        Registry registry(product, company);
        registry.setRootKey(Registry::CurrentUser, true);
        registry.diveIn(L"9.9.9", true);
    }
    EXPECT_THROW(RegistryConfiguration backend(0), Base::RegKeyNotFoundException);
    seed();
    RegistryConfiguration backend(0);
    EXPECT_EQ(backend.getName(), L"Registry (HKEY_CURRENT_USER\\Software\\Config Test Company\\ConfigTests)");
    // Argument 0 selects the current user's hive and 1 the machine's. The key was seeded for the
    // user alone, so the machine backend still finds nothing.
    EXPECT_THROW(RegistryConfiguration machine(1), Base::RegKeyNotFoundException);
}

TEST_F(RegistryConfigurationTest, TypesDecideWhatIsFound)
{
    {
        auto registry = seed();
        registry->diveIn(L"Main", true);
        (*registry)[L"CmdPort"] = 7781;
        (*registry)[L"TextPort"] = String(L"7781");
        (*registry)[L"FlagNumber"] = 1;
        (*registry)[L"FlagText"] = String(L"True");
        (*registry)[L"Ratio"] = String(L"2.5");
        (*registry)[L"Word"] = String(L"abc");
        (*registry)[L"List"] = std::vector<String>{L"x", L"y"};
        // Back from Main to the version key, so that UseDatabase lies directly in it and the Debug
        // branch becomes a sibling of Main.
        registry->goUp(1);
        (*registry)[L"UseDatabase"] = String(L"true");
        registry->diveIn(L"Debug\\Main\\MainWindow", true);
        (*registry)[L"ShowBrickletDataView"] = String(L"TRUE");
    }
    RegistryConfiguration backend(0);
    bool found = false;
    EXPECT_EQ(backend.getIntegerValue(L"Main.CmdPort", &found, 7780), 7781);
    EXPECT_TRUE(found);
    EXPECT_EQ(backend.getLongValue(L"Main.CmdPort", &found, 1), 7781);
    EXPECT_TRUE(found);
    // Text is not converted to a number here: the stored "7781" is passed over and the default
    // 7780 comes back.
    EXPECT_EQ(backend.getIntegerValue(L"Main.TextPort", &found, 7780), 7780);
    EXPECT_FALSE(found);
    // The stored 1 and the default would both give true, so the found flag is what shows that a
    // number does not count as a bool.
    EXPECT_TRUE(backend.getBoolValue(L"Main.FlagNumber", &found, true));
    EXPECT_FALSE(found);
    // The case of the text does not matter: True, true and TRUE are all accepted in this test.
    EXPECT_TRUE(backend.getBoolValue(L"Main.FlagText", &found, false));
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(backend.getDoubleValue(L"Main.Ratio", &found, 0.0), 2.5);
    EXPECT_TRUE(found);
    // Text that does not parse as a number counts as not found, and the default 9.0 is returned
    // instead of an exception.
    EXPECT_DOUBLE_EQ(backend.getDoubleValue(L"Main.Word", &found, 9.0), 9.0);
    EXPECT_FALSE(found);
    EXPECT_EQ(backend.getStringValue(L"Main.CmdPort", &found, L"d"), L"d");
    EXPECT_FALSE(found);
    // A stored list comes back as it is. The separator matters for the default text, as the next
    // read shows: "a,,b" is split at the commas and the empty piece is dropped, leaving a and b.
    EXPECT_EQ(backend.getStringList(L"Main.List", L',', &found, L"a,b"), (std::vector<String>{L"x", L"y"}));
    EXPECT_TRUE(found);
    EXPECT_EQ(backend.getStringList(L"Main.Missing", L',', &found, L"a,,b"), (std::vector<String>{L"a", L"b"}));
    EXPECT_FALSE(found);
    EXPECT_TRUE(backend.getBoolValue(L"UseDatabase", &found, false));
    EXPECT_TRUE(found);
    // Each dot goes one key deeper and the last part names the value, so this reads
    // ShowBrickletDataView in Debug\Main\MainWindow.
    EXPECT_TRUE(backend.getBoolValue(L"Debug.Main.MainWindow.ShowBrickletDataView", &found, false));
    EXPECT_TRUE(found);
}

TEST_F(RegistryConfigurationTest, MissingPathsAndVanishedKeysLeaveTheBackendUsable)
{
    {
        auto registry = seed();
        registry->diveIn(L"Main", true);
        (*registry)[L"CmdPort"] = 7781;
    }
    RegistryConfiguration backend(0);
    // Starts as true so that the failed read has to clear it.
    bool found = true;
    EXPECT_EQ(backend.getIntegerValue(L"No.Such.Path", &found, 5), 5);
    EXPECT_FALSE(found);
    // The failed lookup must not leave the backend standing in some other key, or this path would
    // be resolved from the wrong place.
    EXPECT_EQ(backend.getIntegerValue(L"Main.CmdPort", &found, 5), 7781);
    EXPECT_TRUE(found);

    // The version key is removed while the program runs, then made again.
    {
        Registry registry(product, company);
        // This registry stays in the product key, because erase takes the name of a key below the
        // current one.
        registry.setRootKey(Registry::CurrentUser, false);
        registry.erase(version);
    }
    EXPECT_EQ(backend.getIntegerValue(L"Main.CmdPort", &found, 5), 5);
    EXPECT_FALSE(found);
    // A different default shows that the 5 from the previous read was not kept as the value.
    EXPECT_EQ(backend.getIntegerValue(L"Main.CmdPort", &found, 6), 6);
    {
        auto registry = seed();
        registry->diveIn(L"Main", true);
        (*registry)[L"CmdPort"] = 7782;
    }
    // The same backend object finds the new key and its new number without being constructed
    // again.
    EXPECT_EQ(backend.getIntegerValue(L"Main.CmdPort", &found, 5), 7782);
    EXPECT_TRUE(found);
}

}  // namespace
