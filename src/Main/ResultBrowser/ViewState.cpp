#include "Main/ResultBrowser/ViewState.h"

#include "Main/Application/Application.h"

namespace Main {

namespace ViewState {

bool isHeaderStateSound(const QByteArray& state, Qt::Orientation orientation)
{
    // The layout QHeaderView writes (stream version Qt_5_0, big-endian): marker, version,
    // orientation, sort order, sort section, indicator shown; visual and logical indices (vectors of
    // int); hidden sections (bit array); hidden section sizes (hash of int to int); length and section
    // count; five flags; six ints; the section items (a vector of size, run of sections and resize
    // mode); what follows is read by Qt without sizing anything by it.
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_5_0);
    const auto left = [&in, &state] { return static_cast<qint64>(state.size()) - in.device()->pos(); };
    const auto skipCounted = [&in, &left](qint64 itemSize) {
        quint32 count = 0;
        in >> count;
        if (in.status() != QDataStream::Ok || static_cast<qint64>(count) * itemSize > left()) {
            return false;
        }
        return in.skipRawData(static_cast<int>(count * itemSize)) >= 0;
    };
    qint32 fields[5] = {};
    bool shown = false;
    in >> fields[0] >> fields[1] >> fields[2] >> fields[3] >> fields[4] >> shown;
    if (in.status() != QDataStream::Ok || fields[2] != orientation ||
        (fields[3] != Qt::AscendingOrder && fields[3] != Qt::DescendingOrder) || !skipCounted(4) || !skipCounted(4)) {
        return false;
    }
    quint32 bits = 0;
    in >> bits;
    if (in.status() != QDataStream::Ok || (static_cast<qint64>(bits) + 7) / 8 > left()) {
        return false;
    }
    in.skipRawData(static_cast<int>((static_cast<qint64>(bits) + 7) / 8));
    if (!skipCounted(8)) {
        return false;
    }
    const int fixedBytes = 2 * 4 + 5 + 6 * 4;
    if (left() < fixedBytes) {
        return false;
    }
    in.skipRawData(fixedBytes);
    quint32 items = 0;
    in >> items;
    if (in.status() != QDataStream::Ok || static_cast<qint64>(items) * 12 > left()) {
        return false;
    }
    // Each item stands for one section; Qt still reads an older form in which one item stood for a
    // run of sections, repeating it that often: no state this program writes has one.
    for (quint32 item = 0; item < items; ++item) {
        qint32 size = 0;
        qint32 sections = 0;
        qint32 resizeMode = 0;
        in >> size >> sections >> resizeMode;
        if (sections > 1) {
            return false;
        }
    }
    return in.status() == QDataStream::Ok;
}

QByteArray read(const QString& key)
{
    const Application* application = Application::instance();
    return application != nullptr ? application->getSettingsValue(key).toByteArray() : QByteArray();
}

void write(const QString& key, const QByteArray& state)
{
    if (Application* application = Application::instance()) {
        application->setSettingsValue(key, state);
    }
}

}  // namespace ViewState

}  // namespace Main
