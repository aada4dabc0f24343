// The preference records of the settings file: the legacy record and the three keys' string lists.
// Nothing may crash, and no text may come out longer than the bytes that held it.
#include "FuzzSupport.h"

#include "Main/MainWindow/PreferencesRecord.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray blob(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Main::PreferenceTexts texts;
    Main::convertLegacyPreferences(blob, texts);
    for (const QString* text :
         {&texts.resultPath, &texts.databasePath, &texts.databaseName, &texts.exportPath, &texts.exporter}) {
        check(static_cast<size_t>(text->size()) * 2 <= size);
    }
    QString first;
    QString second;
    Main::readPreferenceStrings(blob, {&first, &second});
    check(static_cast<size_t>(first.size() + second.size()) * 2 <= size);
    // What is written reads back whole.
    QString again;
    QString againSecond;
    Main::readPreferenceStrings(Main::writePreferenceStrings({&first, &second}), {&again, &againSecond});
    check(again == first && againSecond == second);
    return 0;
}
