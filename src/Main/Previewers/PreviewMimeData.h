#ifndef MAIN_PREVIEWERS_PREVIEWMIMEDATA_H
#define MAIN_PREVIEWERS_PREVIEWMIMEDATA_H

#include <QMimeData>

#include <cstdint>
#include <optional>

namespace Main {

// What the program's own widgets drag onto the preview strip: one id under one of the formats
// "Previewer" (a previewer's first id), "Slot" (a slot's number) or "Tab" (a tab's previewer id),
// stored as 8 bytes little-endian. A drag from another program is never of this class.
class PreviewMimeData : public QMimeData {
    Q_OBJECT

public:
    static constexpr const char* PreviewerFormat = "Previewer";
    static constexpr const char* SlotFormat = "Slot";
    static constexpr const char* TabFormat = "Tab";

    PreviewMimeData(const QString& format, int64_t id);

    // The id under the format, when the data are of this class and hold exactly one id there.
    static std::optional<int64_t> findId(const QMimeData* data, const QString& format);
    static QByteArray encodeId(int64_t id);
    static std::optional<int64_t> decodeId(const QByteArray& payload);
};

}  // namespace Main

#endif
