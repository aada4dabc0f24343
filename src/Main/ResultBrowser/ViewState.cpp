#include "Main/ResultBrowser/ViewState.h"

#include "Main/Application/Application.h"

#include <QHeaderView>
#include <QIODevice>
#include <QVector>

namespace Main {

namespace ViewState {

namespace {

// The widest section taken from a state: wider than any screen, yet small enough that the style's
// pictures of a section (painted and cached at its whole size) stay a few megabytes.
const qint32 maximumSectionSize = 32767;

}  // namespace

bool isHeaderStateSound(const QByteArray& state, Qt::Orientation orientation)
{
    // The layout QHeaderView writes (stream version Qt_5_0, big-endian): marker, version,
    // orientation, sort order, sort section, indicator shown; visual and logical indices (vectors of
    // int); hidden sections (bit array); hidden section sizes (hash of int to int); length and section
    // count; five flags; six ints; the section items (a vector of size, run of sections and resize
    // mode), then three values that older states lack. Section sizes beyond what a header allows
    // would have Qt lay out and paint sections of any width.
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_5_0);
    const auto left = [&in, &state] { return static_cast<qint64>(state.size()) - in.device()->pos(); };
    const auto isSize = [](qint32 size) { return size >= 0 && size <= maximumSectionSize; };
    qint32 fields[5] = {};
    bool shown = false;
    in >> fields[0] >> fields[1] >> fields[2] >> fields[3] >> fields[4] >> shown;
    // The sort section goes to the view's proxy as its sort column when the header takes the state:
    // a column below -1 has the proxy read before its column list.
    if (in.status() != QDataStream::Ok || fields[2] != orientation ||
        (fields[3] != Qt::AscendingOrder && fields[3] != Qt::DescendingOrder) || fields[4] < -1) {
        return false;
    }
    // Visual and logical indices: none, or two permutations of the sections, each the other's inverse.
    const auto readIndices = [&in, &left](QVector<qint32>& indices) {
        quint32 count = 0;
        in >> count;
        if (in.status() != QDataStream::Ok || static_cast<qint64>(count) * 4 > left()) {
            return false;
        }
        indices.resize(static_cast<int>(count));
        for (qint32& index : indices) {
            in >> index;
        }
        return in.status() == QDataStream::Ok;
    };
    QVector<qint32> visual;
    QVector<qint32> logical;
    if (!readIndices(visual) || !readIndices(logical) || visual.size() != logical.size()) {
        return false;
    }
    for (int i = 0; i < visual.size(); ++i) {
        const qint32 v = visual[i];
        if (v < 0 || v >= visual.size() || logical[v] != i) {
            return false;
        }
    }
    quint32 bits = 0;
    in >> bits;
    if (in.status() != QDataStream::Ok || (static_cast<qint64>(bits) + 7) / 8 > left()) {
        return false;
    }
    in.skipRawData(static_cast<int>((static_cast<qint64>(bits) + 7) / 8));
    quint32 hiddenSizes = 0;
    in >> hiddenSizes;
    if (in.status() != QDataStream::Ok || static_cast<qint64>(hiddenSizes) * 8 > left()) {
        return false;
    }
    for (quint32 entry = 0; entry < hiddenSizes; ++entry) {
        qint32 section = 0;
        qint32 size = 0;
        in >> section >> size;
        if (!isSize(size)) {
            return false;
        }
    }
    // Length and section count, five flags, stretch and contents section counts, default and minimum
    // section size, alignment and resize mode.
    qint32 length = 0;
    qint32 sectionCount = 0;
    bool flags[5] = {};
    qint32 settings[6] = {};
    in >> length >> sectionCount;
    for (bool& flag : flags) {
        in >> flag;
    }
    for (qint32& setting : settings) {
        in >> setting;
    }
    if (in.status() != QDataStream::Ok || !isSize(settings[2]) ||
        // -1: the style's minimum.
        (settings[3] != -1 && !isSize(settings[3]))) {
        return false;
    }
    quint32 items = 0;
    in >> items;
    // Qt writes the hidden sections' bits only when some are hidden, one for each section, and sets
    // them on its sections one by one without looking at their number: more bits than sections would
    // have it write beyond them.
    // Qt writes its section count and then one item per section; it takes as many sections as the
    // items give, whatever the count says.
    if (in.status() != QDataStream::Ok || static_cast<qint64>(items) * 12 > left() ||
        sectionCount != static_cast<qint64>(items) ||
        (!visual.isEmpty() && items != static_cast<quint32>(visual.size())) || (bits != 0 && bits != items)) {
        return false;
    }
    // Each item stands for one section; Qt still reads an older form in which one item stood for a
    // run of sections (or none), repeating it that often: no state this program writes has one.
    for (quint32 item = 0; item < items; ++item) {
        qint32 size = 0;
        qint32 sections = 0;
        qint32 resizeMode = 0;
        in >> size >> sections >> resizeMode;
        if (sections != 1 || !isSize(size)) {
            return false;
        }
    }
    // Then, when present, the precision of resizing to contents, whether the default size was set,
    // and the size of the last section.
    if (!in.atEnd()) {
        qint32 precision = 0;
        bool customDefault = false;
        qint32 lastSection = 0;
        in >> precision >> customDefault >> lastSection;
        if (in.status() == QDataStream::Ok && !isSize(lastSection)) {
            return false;
        }
        in.resetStatus();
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

QByteArray writeRecordStart(quint32 marker, quint32 version)
{
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    prepare(out);
    out << marker << version;
    return record;
}

int getSectionCount(const QByteArray& state)
{
    // The layout as isHeaderStateSound reads it, up to the section count.
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_5_0);
    qint32 fields[5] = {};
    bool shown = false;
    in >> fields[0] >> fields[1] >> fields[2] >> fields[3] >> fields[4] >> shown;
    for (int vector = 0; vector < 2; ++vector) {
        quint32 count = 0;
        in >> count;
        in.skipRawData(static_cast<int>(count * 4));
    }
    quint32 bits = 0;
    in >> bits;
    in.skipRawData(static_cast<int>((static_cast<qint64>(bits) + 7) / 8));
    quint32 hiddenSizes = 0;
    in >> hiddenSizes;
    in.skipRawData(static_cast<int>(hiddenSizes * 8));
    qint32 length = 0;
    qint32 sectionCount = -1;
    in >> length >> sectionCount;
    return in.status() == QDataStream::Ok ? sectionCount : -1;
}

bool fitsHeader(const QByteArray& state, const QHeaderView& header)
{
    const int saved = getSectionCount(state);
    return saved >= 0 && saved <= header.count();
}

bool readRecordStart(QDataStream& in, quint32 marker, quint32 version)
{
    prepare(in);
    if (in.atEnd()) {
        return false;
    }
    quint32 readMarker = 0;
    quint32 readVersion = 0;
    in >> readMarker >> readVersion;
    return in.status() == QDataStream::Ok && readMarker == marker && readVersion == version;
}

QByteArray writeHeaderRecord(quint32 marker, quint32 version, const QHeaderView& header)
{
    QByteArray record = writeRecordStart(marker, version);
    QDataStream out(&record, QIODevice::Append);
    prepare(out);
    out << header.saveState();
    return record;
}

bool readHeaderRecord(const QByteArray& record, quint32 marker, quint32 version, QByteArray& headerState)
{
    QDataStream in(record);
    if (!readRecordStart(in, marker, version)) {
        return false;
    }
    in >> headerState;
    return in.status() == QDataStream::Ok && isHeaderStateSound(headerState, Qt::Horizontal);
}

}  // namespace ViewState

}  // namespace Main
