#ifndef MAIN_MAINWINDOW_PREFERENCESRECORD_H
#define MAIN_MAINWINDOW_PREFERENCESRECORD_H

#include <QByteArray>
#include <QString>

#include <initializer_list>

namespace Main {

// The user's five preferences, in the order result path, database path, database name, export path,
// exporter.
struct PreferenceTexts {
    QString resultPath;
    QString databasePath;
    QString databaseName;
    QString exportPath;
    QString exporter;
};

// The settings' form of preference values: strings one after another in a QDataStream of the Qt
// release in use. Reading stops at the blob's end or at a damaged string; an empty string read
// leaves its target as it was.
void readPreferenceStrings(const QByteArray& blob, std::initializer_list<QString*> targets);
QByteArray writePreferenceStrings(std::initializer_list<const QString*> values);

// The legacy record: 32-bit magic 160, 32-bit version 1, then result path, export path, exporter,
// database path and database name. Any other magic or version changes nothing (false then).
bool convertLegacyPreferences(const QByteArray& blob, PreferenceTexts& texts);

}  // namespace Main

#endif
