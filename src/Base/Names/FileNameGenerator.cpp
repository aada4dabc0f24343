/*
 * Builds file names by walking the rule part by part, turning each part into text and joining the
 * texts with the separator that the part before it asked for. The user comes from UserManager at
 * the time of the call, the date and time from one clock reading, and the other texts from the
 * generator's own fields.
 */
#include "Base/Names/FileNameGenerator.h"

#include "Base/Names/UserManager.h"
#include "Platform/FileSystem/FileSystem.h"
#include "Platform/System/Process.h"

#include <locale.h>
#include <time.h>

namespace Base {

namespace {

// English month names whatever the user's locale.
String formatTime(const char* format, const tm& fields)
{
    // Made on the first call and kept for the life of the process. If it cannot be made, or the
    // text does not fit the buffer, the result is an empty text.
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char buffer[29] = {};
    if (classic == static_cast<locale_t>(0) || ::strftime_l(buffer, sizeof buffer, format, &fields, classic) == 0) {
        return String();
    }
    return String(buffer, true);
}

// With nobody logged in the user part is empty, not an error.
String getUserText()
{
    const User* user = UserManager::getInstance().getCurrentUser();
    return user == nullptr ? String() : user->getName();
}

}  // namespace

// These two words are used literally as the sample and data set texts.
FileNameGenerator::FileNameGenerator(String project, String experiment)
    : FileNameGenerator(std::move(project), std::move(experiment), L"SampleName", L"DataSetName")
{
}

FileNameGenerator::FileNameGenerator(String project, String experiment, String sample, String dataSet)
    : m_projectName(std::move(project)), m_experimentName(std::move(experiment)), m_sampleName(std::move(sample)),
      m_dataSetName(std::move(dataSet))
{
}

String FileNameGenerator::generate() const
{
    // Read once, so that date and time parts of one name belong to the same second.
    int64_t now = static_cast<int64_t>(currentTime());
    tm local{};
    plocaltime(&local, &now);

    String result;
    String separator(L"-");
    // For a user Ann, a sample S1 and a data set Run, the rule user, sample, time, data set gives
    // Ann_S1-140509_Run, provided adaptFileName leaves these texts as they are.
    for (const PartIdents part : m_rule) {
        String text;
        String next(L"-");
        switch (part) {
        case UserName:
            text = getUserText();
            next = L"_";
            break;
        case DateWithMonthName: text = formatTime("%Y%b%d", local); break;
        case Date: text = formatTime("%Y%m%d", local); break;
        case Time:
            text = formatTime("%H%M%S", local);
            next = L"_";
            break;
        case SampleName: text = m_sampleName; break;
        case DataSetName: text = m_dataSetName; break;
        case ProjectName: text = m_projectName; break;
        case ExperimentName: text = m_experimentName; break;
        case CustomPart:
            if (m_customPart.empty()) {
                // Skips the joining below as well, so an empty custom part adds no separator and
                // the previous part's separator stays in force.
                continue;
            }
            text = m_customPart;
            break;
        default: continue;
        }
        // Nothing is put in front of the first text, even when earlier parts were empty.
        if (!result.empty()) {
            result += separator;
        }
        // Names typed by users must not turn the file name into a path.
        result += text.empty() ? text : String(adaptFileName(text));
        separator = next;
    }
    return result;
}

}  // namespace Base
