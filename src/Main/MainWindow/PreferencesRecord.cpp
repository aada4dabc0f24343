/*
 * Packs preference strings into a byte blob and unpacks them again. Writing goes through
 * QDataStream, while reading walks the bytes by hand with a position shared by successive strings,
 * so that a damaged length is caught before memory is taken. A legacy blob has its header checked
 * and the rest given to the same reader.
 */
#include "Main/MainWindow/PreferencesRecord.h"

#include <QDataStream>

namespace Main {

namespace {

// One string of the stream's standard form (32-bit byte count, 0xFFFFFFFF for a null string, then
// big-endian UTF-16); false when the blob ends first. Nothing is allocated beyond what the blob holds.
bool readPreferenceString(const QByteArray& blob, int& position, QString& value)
{
    if (blob.size() - position < 4) {
        return false;
    }
    // The step through uchar keeps bytes from 0x80 up from being sign-extended, which would spoil
    // the OR below.
    const auto byteAt = [&blob](int at) { return static_cast<quint32>(static_cast<uchar>(blob.at(at))); };
    const quint32 bytes =
        byteAt(position) << 24 | byteAt(position + 1) << 16 | byteAt(position + 2) << 8 | byteAt(position + 3);
    position += 4;
    if (bytes == 0xFFFFFFFFU) {
        value = QString();
        return true;
    }
    // Each UTF-16 unit takes two bytes, so an odd count is damage. For example 00 00 00 04 00 41
    // 00 42 has count 4, resizes to 2 and reads "AB".
    if (bytes % 2 != 0 || bytes > static_cast<quint32>(blob.size() - position)) {
        return false;
    }
    value.resize(static_cast<int>(bytes / 2));
    for (int i = 0; i < value.size(); ++i) {
        value[i] = QChar(static_cast<ushort>(byteAt(position) << 8 | byteAt(position + 1)));
        position += 2;
    }
    return true;
}

}  // namespace

void readPreferenceStrings(const QByteArray& blob, std::initializer_list<QString*> targets)
{
    int position = 0;
    for (QString* target : targets) {
        QString value;
        if (!readPreferenceString(blob, position, value)) {
            // Targets filled before the damaged string keep their new values; this one and those
            // after it stay as they were.
            return;
        }
        if (!value.isEmpty()) {
            *target = value;
        }
    }
}

QByteArray writePreferenceStrings(std::initializer_list<const QString*> values)
{
    QByteArray blob;
    QDataStream stream(&blob, QIODevice::WriteOnly);
    for (const QString* value : values) {
        stream << *value;
    }
    return blob;
}

bool convertLegacyPreferences(const QByteArray& blob, PreferenceTexts& texts)
{
    QDataStream stream(blob);
    if (stream.atEnd()) {
        return false;
    }
    qint32 magic = 0;
    qint32 version = 0;
    stream >> magic >> version;
    if (stream.status() != QDataStream::Ok || magic != 160 || version != 1) {
        return false;
    }
    // The 8 bytes skipped are the two header integers. The result true tells only that the header
    // matched, even if the strings end early.
    readPreferenceStrings(
        blob.mid(8), {&texts.resultPath, &texts.exportPath, &texts.exporter, &texts.databasePath, &texts.databaseName});
    return true;
}

}  // namespace Main
