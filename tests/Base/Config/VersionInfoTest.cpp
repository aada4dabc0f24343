/*
 * Checks how version fields are looked up in the records that modules carry. LocalVersionInfo
 * answers for the running program, while VersionInfo can also name a library or fail on a module
 * without a record.
 */
#include "Base/Config/VersionInfo.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

namespace {

using Base::String;

// The test program carries a version record with two translations (see TestVersionRecord.cpp).
TEST(VersionInfoTest, RunningProgramAnswersFromTheLastTranslation)
{
    const Base::LocalVersionInfo& local = Base::LocalVersionInfo::getInstance();
    // The first translation says First Translation and 9.9.9, so these answers show that the last
    // one is used.
    EXPECT_EQ(local.getProductName(), L"ConfigTests");
    EXPECT_EQ(local.getProductVersion(), L"1.2.3");
    // The special build is appended after a hyphen: 1.2.3 and beta.
    EXPECT_EQ(local.getFullProductVersion(), L"1.2.3-beta");
    EXPECT_EQ(local.getCompanyName(), L"Config Test Company");
    EXPECT_EQ(local.getCopyright(), L"Copyright (C) Config Test Company");
    EXPECT_EQ(local.getTrademark(), L"");
    EXPECT_EQ(local.getVendorVersion(), L"V7");
    // Repeated calls return the same object.
    EXPECT_EQ(&local, &Base::LocalVersionInfo::getInstance());

    // A directory without a module name still means the running program.
    const Base::VersionInfo own(L"/somewhere/else", L"", true);
    EXPECT_EQ(own.getProductName(), L"ConfigTests");
    EXPECT_EQ(own.getSpecialBuild(), L"beta");
    EXPECT_EQ(own.getPrivateBuild(), L"");
    EXPECT_EQ(own.getDescription(), L"");
    EXPECT_EQ(own.getInternalName(), L"");
}

TEST(VersionInfoTest, NamedLibraryAndMissingModule)
{
    const Base::VersionInfo platform(L"", L"Platform", false);
    EXPECT_EQ(platform.getProductName(), L"Kestrelle");
    EXPECT_FALSE(platform.getProductVersion().empty());
    // Without a special build the full version equals the plain one.
    EXPECT_EQ(platform.getFullProductVersion(), platform.getProductVersion());
    EXPECT_EQ(platform.getInternalName(), L"Platform");

    // The message joins directory and module name with a slash.
    EXPECT_EQ(thrownMessage<Base::VersionNotAvailableException>(
                  [&] { Base::VersionInfo missing(L"/nowhere", L"Missing", false); }),
              L"No version information found in binary >/nowhere/Missing<");
}

}  // namespace
