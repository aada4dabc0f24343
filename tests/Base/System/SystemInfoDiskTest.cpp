/*
 * Compares what Base::SystemInfo and Base::Disk report with values fetched directly from the
 * platform functions and from statvfs. Nothing about the machine is assumed, so the tests also run
 * where there is no wired adapter or where the disk is nearly full.
 */
#include "Base/System/Disk.h"
#include "Base/System/SystemInfo.h"
#include "Platform/System/Process.h"
#include "Platform/System/SystemServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/statvfs.h>

namespace {

TEST(SystemInfoTest, FillAppendsAddressesAndDescribesTheSystem)
{
    int platformCount = 0;
    // The array holds six ints for each adapter, one per address byte, and is freed by the
    // unique_ptr.
    std::unique_ptr<int[]> platformBytes(findEthernetInterfaces(platformCount));

    Base::SystemInfo info;
    EXPECT_EQ(info.getOsVersion(), L"---");
    EXPECT_TRUE(info.getFirstMACaddress().empty());

    info.fill();
    EXPECT_EQ(info.getOsVersion(), getOSName() + L" " + getOSVersionIdent());
    ASSERT_EQ(info.getAdapterCount(), static_cast<uint32_t>(platformCount));
    const std::vector<uint32_t> once = info.getAllMACaddresses();
    ASSERT_EQ(once.size(), static_cast<size_t>(platformCount) * 6);
    for (size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(once[i], static_cast<uint32_t>(platformBytes[i]));
    }
    // Without an adapter the minimum is 0, which keeps the range empty instead of reaching past
    // the end.
    EXPECT_EQ(info.getFirstMACaddress(),
              std::vector<uint32_t>(once.begin(), once.begin() + std::min<size_t>(6, once.size())));

    // Each fill appends again; the count is that of the last fill.
    info.fill();
    // With one adapter the list grows from 6 to 12 entries while the count stays 1.
    EXPECT_EQ(info.getAllMACaddresses().size(), 2 * once.size());
    EXPECT_EQ(info.getAdapterCount(), static_cast<uint32_t>(platformCount));
    // The skip stands last so that all the checks above have run even without an adapter.
    if (platformCount == 0) {
        GTEST_SKIP() << "no wired network adapter here: the address bytes were not exercised";
    }
}

TEST(DiskTest, SizesAreWholeMebibytesOfTheVolume)
{
    const std::string folder = std::filesystem::temp_directory_path().string();
    struct statvfs volume { };
    ASSERT_EQ(::statvfs(folder.c_str(), &volume), 0);
    // Block counts are in units of f_frsize. Multiplying first, in 64 bits, leaves only the final
    // part of a mebibyte to be dropped.
    const uint64_t total = uint64_t(volume.f_blocks) * volume.f_frsize / 1024 / 1024;
    // f_bavail leaves out the blocks reserved for privileged users, which f_bfree would include.
    const uint64_t available = uint64_t(volume.f_bavail) * volume.f_frsize / 1024 / 1024;

    Base::Disk disk(Base::String(folder, false));
    EXPECT_EQ(disk.getTotalDiskSpace(), total);
    // Other processes write meanwhile: allow some movement.
    const uint64_t free = disk.getFreeDiskSpace();
    EXPECT_NEAR(static_cast<double>(free), static_cast<double>(available), 64.0);
    // Without a setting the low-water mark is 100 MiB.
    if (free < 90 || free > 110) {
        // Between 90 and 110 MiB the space could cross the mark between the two calls, so the
        // answer is checked only outside that band: 80 must give false, 500 true.
        EXPECT_EQ(disk.hasEnoughFreeDiskSpace(), free >= 100);
    }

    Base::Disk nowhere(L"/nonexistent/kestrelle/volume");
    // A volume that cannot be queried counts as size 0, which is also below the low-water mark.
    EXPECT_EQ(nowhere.getTotalDiskSpace(), 0u);
    EXPECT_EQ(nowhere.getFreeDiskSpace(), 0u);
    EXPECT_FALSE(nowhere.hasEnoughFreeDiskSpace());
}

}  // namespace
