#include "Platform/System/SystemServices.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

TEST(SystemServicesTest, ConfigurationValuesAreNeverFound)
{
    bool found = true;
    EXPECT_EQ(getConfigurationStringValue(L"Main.Anything", &found), L"");
    EXPECT_FALSE(found);
    found = true;
    EXPECT_EQ(getConfigurationNumericalValue(L"Main.Anything", &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(getConfigurationNumericalValue(L"x", nullptr), 0);
}

// The wired Ethernet adapters as the kernel lists them in /sys/class/net.
static std::set<std::string> readEthernetAddresses()
{
    std::set<std::string> addresses;
    DIR* folder = ::opendir("/sys/class/net");
    while (dirent* entry = folder ? ::readdir(folder) : nullptr) {
        const std::string base = std::string("/sys/class/net/") + entry->d_name;
        std::ifstream type(base + "/type");
        int kind = 0;
        struct stat info;
        if (!(type >> kind) || kind != 1 || ::stat((base + "/wireless").c_str(), &info) == 0) {
            continue;
        }
        std::ifstream address(base + "/address");
        std::string text;
        if (address >> text && text.size() == 17) {
            addresses.insert(text);
        }
    }
    if (folder) {
        ::closedir(folder);
    }
    return addresses;
}

TEST(SystemServicesTest, EthernetAdaptersMatchTheKernelList)
{
    int count = -1;
    int* bytes = findEthernetInterfaces(count);
    ASSERT_NE(bytes, nullptr);
    std::set<std::string> found;
    for (int adapter = 0; adapter < count; ++adapter) {
        char text[18];
        const int* b = bytes + adapter * 6;
        for (int i = 0; i < 6; ++i) {
            EXPECT_GE(b[i], 0);
            EXPECT_LE(b[i], 255);
        }
        std::snprintf(text, sizeof(text), "%02x:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
        found.insert(text);
    }
    delete[] bytes;
    EXPECT_EQ(found, readEthernetAddresses());
}

TEST(SystemServicesTest, SerialPortIsNotAvailable)
{
    char data[8] = "OK";
    const struct {
        unsigned port;
        const char* text;
    } cases[] = {
        {10, "Serial communication: COM port number must be smaller than 10! "},
        {4000000000u, "Serial communication: COM port number must be smaller than 10! "},
        {3, "Serial communication: COM 3 does not exist! "},
        {0, "Serial communication: COM 0 does not exist! "},
    };
    for (const auto& c : cases) {
        for (const SerialCommunicationType type : {SerialRead, SerialWrite}) {
            EXPECT_EQ(thrownText<std::runtime_error>([&] { readWriteSerialData(type, c.port, data, sizeof(data)); }),
                      c.text)
                << "port " << c.port;
        }
    }
}

TEST(SystemServicesTest, MessagesAreTheSystemTextsWithoutLineBreaks)
{
    EXPECT_EQ(formatMessage(2), L"No such file or directory");
    EXPECT_EQ(formatMessage(13), L"Permission denied");
    EXPECT_EQ(formatMessage(0), L"Success");
    EXPECT_EQ(formatMessage(987654), L"");
    EXPECT_EQ(formatMessage(-1), L"");
}
