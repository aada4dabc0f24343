#ifndef MAIN_RESULTBROWSER_VIEWSTATE_H
#define MAIN_RESULTBROWSER_VIEWSTATE_H

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QVariant>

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
// the sections one to one, or a number of sections unlike the number of indices is refused here.
bool isHeaderStateSound(const QByteArray& state, Qt::Orientation orientation);

// The bytes under the key; empty without an application or a saved state.
QByteArray read(const QString& key);
void write(const QString& key, const QByteArray& state);

}  // namespace ViewState

}  // namespace Main

#endif
