// The plug-in library's copy of the colour maps and the value-to-index conversion: the program's
// behaviour, logged under the package "No package".
#include "PlugIns/Utilities/Thumbnails/PlugInImaging.h"

#include "Main/Imaging/ColorMaps/ColorMapConversion.h"
#include "Main/Imaging/ColorTables/ColorMap.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Names/UserManager.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/PaintingTestApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Notes the package and text of every error-log message of level Warning while it lives.
class PackageRecorder : public Base::LogMessageHandler {
public:
    // The log manager is given a reference to this object, so the destructor must remove it again
    // before the members go. Otherwise a later warning would reach a destroyed recorder.
    PackageRecorder() { Base::LogManager::getInstance().addHandler(Base::Warning, *this); }
    ~PackageRecorder() override { Base::LogManager::getInstance().removeHandler(*this); }

    void handleMessage(Base::LogMessage* message) override
    {
        // The same mutex guards the copy made in getEntries(), so a message logged on another
        // thread cannot change the vector while it is being read.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(message->getModule().getString(false) + ": " + message->getMessage().getString(false));
    }
    Base::String getFileName() const override { return Base::String(); }
    Base::String getInitialDate() const override { return Base::String(); }

    std::vector<std::string> getEntries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

// The user manager is shared by the whole process, so the login happens only if no earlier test
// has done it. Tests may call this repeatedly and in any order.
void logIn()
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
}

TEST(PlugInColorMapTest, ANewMapIsOrangeFromBlackToWhite)
{
    PaintingTest::application();
    PlugIn::ColorMap map(256);
    EXPECT_EQ(map.getColorSchemeName(), QStringLiteral("Orange"));
    const QVector<QRgb> table = map.getColorTable();
    ASSERT_EQ(table.size(), 256);
    EXPECT_EQ(table[0], qRgba(0, 0, 0, 255));
    // White, but for the table's accumulated position, which the program's colour tables share: its
    // last entry is interpolated just short of the last stop.
    EXPECT_EQ(table[255], qRgba(255, 254, 254, 255));
    // The table is fetched anew for the check, since the one taken above does not follow later
    // changes to the map.
    map.setTransparentIndex(0);
    EXPECT_EQ(qAlpha(map.getColorTable()[0]), 0);
    map.setColorScheme(4);
    EXPECT_EQ(map.getColorSchemeName(), QStringLiteral("Grey Basic"));
}

TEST(PlugInColorMapTest, AnUnknownTableNameFallsBackToTheFirstWithOneWarning)
{
    logIn();
    PaintingTest::application();
    LogCapture capture;
    capture.setLevel(Base::Errlog, getPackageName(), Base::Warning);
    PackageRecorder packages;
    PlugIn::ColorMap map(256);
    // A new map already uses "Orange", so another scheme is set first. Without this step the test
    // could not tell a fallback to "Orange" from a call that changed nothing.
    map.setColorScheme(2);
    EXPECT_NO_THROW(map.setColorScheme(QStringLiteral("x")));
    EXPECT_EQ(map.getColorSchemeName(), QStringLiteral("Orange"));
    EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture),
                ElementsAre("Warning: Setting a color table with the name >x< did not succeed. Using color table "
                            ">Orange< instead."));
    std::vector<std::string> entries = packages.getEntries();
    // Heartbeat messages can come in between at any time and would upset the exact comparison. The
    // word is searched for anywhere in the entry, because each entry begins with its package name.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const std::string& entry) { return entry.find("Heartbeat") != std::string::npos; }),
                  entries.end());
    EXPECT_THAT(entries,
                ElementsAre("No package: Setting a color table with the name >x< did not succeed. Using "
                            "color table >Orange< instead."));
}

TEST(PlugInColorMapTest, TheConversionMapsRangesOntoIndices)
{
    logIn();
    {
        // A range of 0 ... 0 maps every value from 0 to 255 to index 0.
        ColorMapConversion conversion(256);
        // The range has no width, so an index cannot come from dividing by it.
        conversion.setRange(0.0, 0.0);
        for (int value = 0; value < 256; ++value) {
            EXPECT_EQ(conversion.toColorIndex(value), 0) << value;
        }
    }
    {
        // An offset beyond 1e9 is traced once at level Info, and the conversion still works.
        LogCapture capture;
        capture.setLevel(Base::Trace, getPackageName(), Base::Info);
        ColorMapConversion conversion(256);
        // The range is 0.00002 wide, so 256 indices make about 12.8 million per unit. Moving the
        // lower end from -100 to index 0 then takes an offset of about 1.28e9, just above the
        // limit. The value halfway through the range must still land on 128.
        conversion.setRange(-100.0, -99.99998);
        std::vector<std::string> infos = capture.getTraceMessages(Base::Info);
        infos.erase(std::remove_if(infos.begin(), infos.end(),
                                   [](const std::string& entry) { return entry.find("Heartbeat") == 0; }),
                    infos.end());
        // The next line reads the first element, so a wrong count has to end the test here.
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_THAT(infos[0], HasSubstr("ColorMapConversion::calculateConversion: offset="));
        EXPECT_EQ(conversion.toColorIndex(-100.0), 0);
        EXPECT_EQ(conversion.toColorIndex(-99.99998), 255);
        EXPECT_EQ(conversion.toColorIndex(-99.99999), 128);
    }
}

}  // namespace
