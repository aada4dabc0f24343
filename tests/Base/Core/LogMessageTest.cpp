/*
 * Checks the fixed texts of log levels and categories, how messages format and compare, and that
 * the logging macros skip their arguments while no manager is ready. Messages are built directly
 * and filled through getStream(), without going through a LogManager. The last test depends on
 * process-wide state: LogManager::_success must still be false when it runs.
 */
#include "Base/Logging/LogMessage.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

#include <gtest/gtest.h>

#include <cwchar>

TEST(LogMessageTest, LevelAndCategoryTexts)
{
    const wchar_t* const levels[] = {L"Failure", L"Error  ", L"Warning", L"Info   ", L"Success"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(Base::logLevelString[i], levels[i]);
        EXPECT_EQ(std::wcslen(Base::logLevelString[i]), 7u);
    }
    EXPECT_STREQ(Base::logCategoryString[Base::Trace], L"Trace");
    EXPECT_STREQ(Base::logCategoryString[Base::Errlog], L"Errlog");
    EXPECT_EQ(Base::LogManager::DEFAULT_ERRLOGLEVEL, 1);
    EXPECT_EQ(Base::LogManager::DEFAULT_TRACELEVEL, 2);
}

TEST(LogMessageTest, EqualityNeedsCategoryModuleLevelAndText)
{
    Base::LogMessage a(L"Base", Base::Error, Base::Errlog);
    Base::LogMessage b(L"Base", Base::Error, Base::Errlog);
    // Equality looks at the finished text: three insertions here and a single one below give the
    // same message.
    a.getStream() << L"Value >" << 1.5 << L"<";
    b.getStream() << L"Value >1.5<";
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.getMessage(), L"Value >1.5<");

    Base::LogMessage otherLevel(L"Base", Base::Warning, Base::Errlog);
    Base::LogMessage otherCategory(L"Base", Base::Error, Base::Trace);
    Base::LogMessage otherModule(L"Store", Base::Error, Base::Errlog);
    Base::LogMessage otherText(L"Base", Base::Error, Base::Errlog);
    // Each of these differs from a in one property and gets the same text, so that property alone
    // must break equality.
    for (Base::LogMessage* m : {&otherLevel, &otherCategory, &otherModule}) {
        m->getStream() << L"Value >1.5<";
        EXPECT_FALSE(a == *m);
    }
    otherText.getStream() << L"Value >2<";
    EXPECT_FALSE(a == otherText);
}

TEST(LogMessageTest, NumbersAreWrittenInTheClassicLocale)
{
    struct Comma : std::numpunct<wchar_t> {
        wchar_t do_decimal_point() const override { return L','; }
    };
    // The locale owns the facet and deletes it. The message has to be constructed while this
    // locale is global, because a new stream picks up the global locale at construction.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    Base::LogMessage message(L"Base", Base::Info, Base::Trace);
    message.getStream() << 1.5;
    std::locale::global(previous);
    EXPECT_EQ(message.getMessage(), L"1.5");
}

TEST(LogMessageTest, IdiomBuildsNothingBeforeTheManagerIsReady)
{
    ASSERT_FALSE(Base::LogManager::_success);
    int evaluated = 0;
    auto text = [&evaluated] {
        ++evaluated;
        return L"text";
    };
    BASE_ERRLOG(Base::getPackageName(), Base::Failure, text());
    BASE_TRACE(Base::getPackageName(), Base::Success, text() << 42);
    EXPECT_EQ(evaluated, 0);
}
