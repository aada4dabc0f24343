#ifndef MAIN_RESULTBROWSER_VIEWSTATE_H
#define MAIN_RESULTBROWSER_VIEWSTATE_H

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QVariant>

class QHeaderView;

namespace Main {

// The saved states of views and proxies: a QDataStream of one pinned version, so that the bytes stay
// the same whatever Qt writes them, kept in the application's settings.
namespace ViewState {

const QDataStream::Version streamVersion = QDataStream::Qt_5_15;

inline void prepare(QDataStream& stream)
{
    stream.setVersion(streamVersion);
}

// Whether a QHeaderView state can be handed to QHeaderView::restoreState of a header of that
// orientation. Qt sizes the state's vectors by the counts it reads before it reads their items, and
// takes orientation, sort order and section indices as they stand: a count the state cannot hold,
// another orientation, an order that is neither ascending nor descending, indices that do not map
// the sections one to one, or a number of sections unlike the number of indices or of section items
// is refused here.
bool isHeaderStateSound(const QByteArray& state, Qt::Orientation orientation);

// The number of sections a sound header state was saved with; -1 when it cannot be read.
int getSectionCount(const QByteArray& state);

// Whether a sound header state fits a header with sections: saved with no more sections than it has.
// Qt takes the sections of a wider state (another table's, or one of an older layout) beyond the
// model's columns and shows them empty.
bool fitsHeader(const QByteArray& state, const QHeaderView& header);

// A record's start, marker then version, as every saved state begins.
QByteArray writeRecordStart(quint32 marker, quint32 version);
// Reads a record's start; false when the record is cut there or is of another marker or version.
bool readRecordStart(QDataStream& in, quint32 marker, quint32 version);

// A table view's record: its start, then the state of its horizontal header.
QByteArray writeHeaderRecord(quint32 marker, quint32 version, const QHeaderView& header);
// The header state of such a record, or false when the record is not one or the state is not sound.
bool readHeaderRecord(const QByteArray& record, quint32 marker, quint32 version, QByteArray& headerState);

// The bytes under the key; empty without an application or a saved state.
QByteArray read(const QString& key);
void write(const QString& key, const QByteArray& state);

}  // namespace ViewState

}  // namespace Main

#endif
