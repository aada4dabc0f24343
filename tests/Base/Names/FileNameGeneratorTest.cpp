/*
 * Checks the file names that a generator builds from a rule, which is a list of parts joined by
 * hyphens and underscores. Names with a date or time go through expectGenerated, which works out
 * the same text from the local clock, and the others are compared with fixed strings. The user
 * part comes from the shared UserManager, so each test logs a user in before generating, and the
 * fixture logs out afterwards because a second login would be refused.
 */
#include "Base/Names/FileNameGenerator.h"
#include "Base/Names/UserManager.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace {

using Base::FileNameGenerator;
using Base::String;
using Ident = FileNameGenerator::PartIdents;

// The expected name for the second the name was made in: the clock may tick during the call.
void expectGenerated(const FileNameGenerator& generator, const std::function<std::string(const tm&)>& expected)
{
    const time_t before = std::time(nullptr);
    const std::string name = generator.generate().getString(false);
    const time_t after = std::time(nullptr);
    tm first{};
    tm second{};
    // localtime_r fills the caller's own struct, so the second conversion cannot overwrite the
    // first.
    localtime_r(&before, &first);
    localtime_r(&after, &second);
    EXPECT_TRUE(name == expected(first) || name == expected(second)) << name << " vs " << expected(first);
}

// Any pattern other than the two named ones gives the time. For 5 March 2024, "monthname" gives
// 2024Mar05 and "date" gives 20240305.
std::string format(const char* pattern, const tm& fields)
{
    // Fixed English names keep the expectation independent of the locale, which strftime would
    // follow.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    const std::string date = std::to_string(fields.tm_year + 1900);
    if (std::string(pattern) == "monthname") {
        std::snprintf(text, sizeof text, "%s%s%02d", date.c_str(), months[fields.tm_mon], fields.tm_mday);
    } else if (std::string(pattern) == "date") {
        // tm_mon counts from 0, so it needs the 1 here but indexes the month table as it is.
        std::snprintf(text, sizeof text, "%s%02d%02d", date.c_str(), fields.tm_mon + 1, fields.tm_mday);
    } else {
        std::snprintf(text, sizeof text, "%02d%02d%02d", fields.tm_hour, fields.tm_min, fields.tm_sec);
    }
    return text;
}

class FileNameGeneratorTest : public ::testing::Test {
protected:
    void TearDown() override { Base::UserManager::getInstance().logout(); }
};

TEST_F(FileNameGeneratorTest, RulesAndSeparators)
{
    Base::UserManager::getInstance().login(L"default", L"");
    FileNameGenerator generator(L"P1", L"E7");
    // Without a rule the name is empty.
    EXPECT_EQ(generator.generate(), L"");

    // A hyphen joins date to time and project to experiment, while an underscore separates these
    // groups and the user.
    generator.setFileNameGenerationRule({FileNameGenerator::UserName, FileNameGenerator::DateWithMonthName,
                                         FileNameGenerator::Time, FileNameGenerator::ProjectName,
                                         FileNameGenerator::ExperimentName});
    expectGenerated(generator, [](const tm& t) {
        return "default_" + format("monthname", t) + "-" + format("time", t) + "_P1-E7";
    });

    // NoPart, an unknown part and a custom part that is not set add neither text nor separator, so
    // date and time still meet at one hyphen.
    generator.setFileNameGenerationRule({FileNameGenerator::Date, FileNameGenerator::NoPart, FileNameGenerator::Time,
                                         static_cast<Ident>(42), FileNameGenerator::CustomPart});
    expectGenerated(generator, [](const tm& t) { return format("date", t) + "-" + format("time", t); });
    generator.setCustomFileNamePart(L"run");
    expectGenerated(generator, [](const tm& t) { return format("date", t) + "-" + format("time", t) + "_run"; });

    FileNameGenerator emptyProject(L"", L"E");
    emptyProject.setFileNameGenerationRule(
        {FileNameGenerator::UserName, FileNameGenerator::ProjectName, FileNameGenerator::Time});
    // An empty project name keeps its place, unlike an unset custom part, so the separators on
    // both sides of it remain.
    expectGenerated(emptyProject, [](const tm& t) { return "default_-" + format("time", t); });

    // The constructor was given no sample or data set name, so the names of the parts appear
    // instead.
    emptyProject.setFileNameGenerationRule({FileNameGenerator::SampleName, FileNameGenerator::DataSetName});
    EXPECT_EQ(emptyProject.generate(), L"SampleName-DataSetName");

    Base::UserManager::getInstance().logout();
    // With nobody logged in the user part drops out together with its separator.
    emptyProject.setFileNameGenerationRule({FileNameGenerator::UserName, FileNameGenerator::ExperimentName});
    EXPECT_EQ(emptyProject.generate(), L"E");
}

TEST_F(FileNameGeneratorTest, NamesNeverBecomePaths)
{
    Base::UserManager::getInstance().login(L"../u", L"");
    FileNameGenerator generator(L"../../etc", L"a\\b", L"s:a/m|p", L"..");
    generator.setCustomFileNamePart(L"/abs");
    generator.setFileNameGenerationRule({FileNameGenerator::UserName, FileNameGenerator::ProjectName,
                                         FileNameGenerator::ExperimentName, FileNameGenerator::SampleName,
                                         FileNameGenerator::DataSetName, FileNameGenerator::CustomPart});
    // Slash, backslash, colon and bar each become an underscore. Two dots stay inside a longer
    // part, as in ".._u", but a part that is nothing else becomes "__".
    EXPECT_EQ(generator.generate(), L".._u_.._.._etc-a_b-s_a_m_p-__-_abs");

    FileNameGenerator dots(L"..", L"");
    dots.setFileNameGenerationRule({FileNameGenerator::ProjectName});
    EXPECT_EQ(dots.generate(), L"__");
}

}  // namespace
