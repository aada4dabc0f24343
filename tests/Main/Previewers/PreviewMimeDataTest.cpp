// A dragged preview, slot or tab carries an id, never an address: eight bytes, least significant
// first. Whatever else a drag brings (another program's data, a cut or long payload) names nothing.
#include "Main/Previewers/PreviewMimeData.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(PreviewMimeDataTest, IdsGoAsEightBytesLeastSignificantFirstAndComeBack)
{
    // All eight bytes of this id differ, so a swapped, lost or repeated byte changes the payload:
    // the lowest byte, 0x08, has to come first and 0x01 last.
    const QByteArray payload = Main::PreviewMimeData::encodeId(0x0102030405060708LL);
    ASSERT_EQ(payload, QByteArray::fromHex("0807060504030201"));
    // Zero, minus one and both limits are ordinary ids. No number is set aside for "no id"; that
    // answer is the empty optional.
    for (const int64_t id : {int64_t(0), int64_t(1), int64_t(-1), std::numeric_limits<int64_t>::max(),
                             std::numeric_limits<int64_t>::min()}) {
        const std::optional<int64_t> decoded = Main::PreviewMimeData::decodeId(Main::PreviewMimeData::encodeId(id));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, id);
    }
}

TEST(PreviewMimeDataTest, PayloadsOfAnotherLengthOrFormatNameNothing)
{
    // Seven and nine bytes lie right beside the accepted length of eight, so neither a shorter nor
    // a longer payload may be padded or cut to fit.
    for (const QByteArray& payload : {QByteArray(), QByteArray(7, '\1'), QByteArray(9, '\1'), QByteArray(4096, 'x')}) {
        EXPECT_FALSE(Main::PreviewMimeData::decodeId(payload).has_value()) << payload.size();
    }
    const Main::PreviewMimeData slot(Main::PreviewMimeData::SlotFormat, 42);
    ASSERT_EQ(Main::PreviewMimeData::findId(&slot, Main::PreviewMimeData::SlotFormat), std::optional<int64_t>(42));
    EXPECT_FALSE(Main::PreviewMimeData::findId(&slot, Main::PreviewMimeData::TabFormat).has_value());
    EXPECT_FALSE(Main::PreviewMimeData::findId(nullptr, Main::PreviewMimeData::SlotFormat).has_value());

    QMimeData foreign;
    // The format matches here, but the text is nine bytes long, so the length check alone has to
    // turn it down.
    foreign.setData(Main::PreviewMimeData::TabFormat, QByteArray("not an id"));
    foreign.setText(QStringLiteral("from another program"));
    EXPECT_FALSE(Main::PreviewMimeData::findId(&foreign, Main::PreviewMimeData::TabFormat).has_value());
}

}  // namespace
