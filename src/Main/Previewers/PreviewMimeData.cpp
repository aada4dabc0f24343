/*
 * Packs an id into a drag payload and reads it back; encodeId and decodeId must change together,
 * since they share the byte layout.
 */
#include "Main/Previewers/PreviewMimeData.h"

#include <QtEndian>

namespace Main {

PreviewMimeData::PreviewMimeData(const QString& format, int64_t id)
{
    setData(format, encodeId(id));
}

QByteArray PreviewMimeData::encodeId(int64_t id)
{
    QByteArray payload(8, '\0');
    qToLittleEndian<qint64>(id, payload.data());
    return payload;
}

std::optional<int64_t> PreviewMimeData::decodeId(const QByteArray& payload)
{
    if (payload.size() != 8) {
        return std::nullopt;
    }
    return qFromLittleEndian<qint64>(payload.constData());
}

std::optional<int64_t> PreviewMimeData::findId(const QMimeData* data, const QString& format)
{
    // The cast also answers null for null data, so hasFormat is not reached then.
    if (qobject_cast<const PreviewMimeData*>(data) == nullptr || !data->hasFormat(format)) {
        return std::nullopt;
    }
    return decodeId(data->data(format));
}

}  // namespace Main
