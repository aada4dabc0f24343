#include "Base/Config/ConfigurationBackend.h"
#include "Base/Core/Exception.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

namespace {

using Base::String;

TEST(ConfigurationBackendTest, DefaultAnswersEveryKey)
{
    Base::DefaultConfiguration defaults;
    EXPECT_EQ(defaults.getName(), L"Compiled in DefaultConfiguration");
    bool found = false;
    EXPECT_EQ(defaults.getIntegerValue(L"Main.CmdPort", &found, 7780), 7780);
    EXPECT_TRUE(found);
    EXPECT_EQ(defaults.getStringList(L"Any", L';', nullptr, L";a;;b;"), (std::vector<String>{L"a", L"b"}));
    EXPECT_TRUE(defaults.getStringList(L"Any", L';', nullptr, L"").empty());
}

TEST(ConfigurationBackendTest, PlatformStoreHoldsNothing)
{
    Base::PListConfiguration plist;
    EXPECT_EQ(plist.getName(), L"PListConfiguration ()");
    bool found = true;
    EXPECT_TRUE(plist.getBoolValue(L"Main.UseDatabase", &found, true));
    EXPECT_FALSE(found);
    EXPECT_EQ(plist.getLongValue(L"Monitoring.FileRotate.Size", &found, 5000000), 5000000);
    EXPECT_EQ(plist.getStringValue(L"Debug.AutoLogin.Username", &found, L"default"), L"default");
    EXPECT_EQ(plist.getStringList(L"X", L',', &found, L"a,b"), (std::vector<String>{L"a", L"b"}));
    EXPECT_FALSE(found);
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { plist.getDoubleValue(L"X", &found, 0.5); }),
              L"PList configuration system does not support floating point values");
}

}  // namespace
