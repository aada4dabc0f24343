// The bricklet proxy's order and kept sort keys, and the table delegate's rating cells.
#include "Main/BrickletBrowser/BrickletsSortFilterProxyModel.h"
#include "Main/BrickletBrowser/BrickletsTableDelegate.h"
#include "Main/BrickletBrowser/BrickletsTableModel.h"
#include "Main/Gui/RatingWidget.h"

#include "Support/WrittenBricklet.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Model = Main::BrickletsTableModel;

// A source of 26 columns whose rows carry the given bricklets under the bricklet role.
std::unique_ptr<QStandardItemModel> sourceOf(const std::vector<const Store::BrickletDescriptor*>& bricklets)
{
    // The descriptors are only borrowed and must outlive the source. A null one is allowed and is
    // stored as 0.
    auto source = std::make_unique<QStandardItemModel>(static_cast<int>(bricklets.size()), 26);
    for (int row = 0; row < source->rowCount(); ++row) {
        for (int column = 0; column < 26; ++column) {
            auto* item = new QStandardItem();
            item->setData(QVariant::fromValue<quint64>(reinterpret_cast<quintptr>(bricklets[row])),
                          Main::BrickletDescriptorRole);
            source->setItem(row, column, item);
        }
        // The label holds the source row, so it still tells where a row came from after a proxy
        // has reordered it.
        source->item(row, 0)->setData(QString("row %1").arg(row), Qt::DisplayRole);
    }
    return source;
}

// Reads through the model's own indexes, so for a proxy the texts come in sorted order.
std::vector<std::string> labels(const QAbstractItemModel& model)
{
    std::vector<std::string> texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts.push_back(model.index(row, 0).data().toString().toStdString());
    }
    return texts;
}

TEST(BrickletsProxyTest, FillLevelsSortByMaximumThenCount)
{
    // (maximum, count): row 0 (200, 10), row 1 (100, 50), row 2 (100, 20).
    const auto spec = [](int x, int y, int count) {
        // The maximum is x times y and the count is the number of values: spec(20, 10, 10) gives
        // (200, 10).
        return WrittenBricklets::image(x, y, std::vector<int32_t>(static_cast<size_t>(count), 5));
    };
    WrittenBricklets::WrittenBricklet wide(spec(20, 10, 10));
    WrittenBricklets::WrittenBricklet half(spec(10, 10, 50));
    WrittenBricklets::WrittenBricklet fifth(spec(10, 10, 20));
    const auto source = sourceOf({wide.descriptor(), half.descriptor(), fifth.descriptor()});
    Main::BrickletsSortFilterProxyModel proxy;
    proxy.setSourceModel(source.get());
    proxy.sortBy({SortKey(Model::Id_FillLevel, Qt::AscendingOrder)});
    // The rows are filled to 5, 50 and 20 percent, so sorting by percentage would put row 0 first.
    // Expecting it last shows that the maximum decides, and the count only between the two rows
    // with maximum 100.
    EXPECT_EQ(labels(proxy), (std::vector<std::string>{"row 2", "row 1", "row 0"}));
    proxy.sortBy({SortKey(Model::Id_FillLevel, Qt::DescendingOrder)});
    EXPECT_EQ(labels(proxy), (std::vector<std::string>{"row 0", "row 1", "row 2"}));
    // Not a bricklet table model: no index for any bricklet.
    EXPECT_FALSE(proxy.indexFor(wide.descriptor()).isValid());
}

TEST(BrickletsProxyTest, AMissingValueSortsBeforeAnyOther)
{
    // With null descriptors the rows differ only in their labels and in the values set below.
    const auto source = sourceOf({nullptr, nullptr, nullptr, nullptr});
    const std::vector<QVariant> experiments = {QString("b"), QVariant(), QString("a"), QVariant()};
    for (int row = 0; row < 4; ++row) {
        source->item(row, Model::Id_ExpResult_Name)->setData(experiments[row], Qt::DisplayRole);
        source->item(row, Model::Id_ExpResult_User)
            ->setData(row == 2 ? QVariant() : QVariant(QString("u")), Qt::DisplayRole);
    }
    Main::BrickletsSortFilterProxyModel proxy;
    proxy.setSourceModel(source.get());
    proxy.sortBy({SortKey(Model::Id_ExpResult_Name, Qt::AscendingOrder)});
    // Rows 1 and 3 have no value and come first in source order, then "a" from row 2 and "b" from
    // row 0.
    EXPECT_EQ(labels(proxy), (std::vector<std::string>{"row 1", "row 3", "row 2", "row 0"}));
    proxy.sortBy({SortKey(Model::Id_ExpResult_Name, Qt::DescendingOrder)});
    // Not the plain reverse of the ascending order: the values turn round, but the tied rows 1 and
    // 3 keep their source order.
    EXPECT_EQ(labels(proxy), (std::vector<std::string>{"row 0", "row 2", "row 1", "row 3"}));
    proxy.sortBy({SortKey(Model::Id_ExpResult_User, Qt::AscendingOrder)});
    // Only the first place is checked, since the other three rows tie on "u".
    EXPECT_EQ(labels(proxy).front(), "row 2");
}

TEST(BrickletsProxyTest, SortKeysAreKeptForTheNextRunUnderTheProxysName)
{
    const SortKeyList keys = {SortKey(Model::Id_TimeStamp, Qt::DescendingOrder), SortKey(Model::Id_Label, 0)};
    {
        // The inner scope ends this proxy before the next one is built, so the keys can reach the
        // second only through what was stored.
        Main::BrickletsSortFilterProxyModel proxy;
        EXPECT_EQ(proxy.objectName().toStdString(), "BrickletsSortFilterProxyModel");
        proxy.sortBy(keys);
    }
    Main::BrickletsSortFilterProxyModel next;
    EXPECT_EQ(next.sortKeyList(), keys);
    // Replaces the stored keys with an empty list, so that proxies in later tests do not start
    // with these.
    next.sortBy({});
}

TEST(BrickletsProxyTest, RowCountFollowsEveryInsertionAndRemoval)
{
    const auto source = sourceOf({nullptr, nullptr});
    Main::BrickletsSortFilterProxyModel proxy;
    std::vector<int> counts;
    QObject::connect(&proxy, &Main::BrickletsSortFilterProxyModel::rowCountChanged,
                     [&](int count) { counts.push_back(count); });
    // The listener is already connected here, yet no 2 is expected in the counts: setting a source
    // is not reported, only later changes are.
    proxy.setSourceModel(source.get());
    source->appendRow(new QStandardItem("row 2"));
    // Two rows leave in one removal and give one signal, so the count goes from 3 straight to 1.
    source->removeRows(0, 2);
    EXPECT_EQ(counts, (std::vector<int>{3, 1}));
}

// The rating cell painted onto a white picture of its own.
QImage paintRatingCell(int rating, const QRect& cell = QRect(0, 0, 120, 30))
{
    QStandardItemModel source(1, 26);
    auto* item = new QStandardItem();
    item->setData(rating, Qt::EditRole);
    item->setData(int(Qt::AlignHCenter | Qt::AlignVCenter), Qt::TextAlignmentRole);
    source.setItem(0, Model::Id_Rating, item);
    Main::BrickletsTableDelegate delegate;
    QImage picture(cell.size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QStyleOptionViewItem option;
    // The picture has only the cell's size, so the cell must start at (0, 0) for the painting to
    // land inside it.
    option.rect = cell;
    delegate.paint(&painter, option, source.index(0, Model::Id_Rating));
    return picture;
}

// Returns the smallest rectangle around all pixels that are not opaque white, or a null one if
// there are none. Pixels at (3, 4) and (10, 6) give x 3, y 4, width 8, height 3.
QRect paintedArea(const QImage& picture)
{
    QRect area;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != QColor(Qt::white).rgba()) {
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}

TEST(BrickletsTableDelegateTest, RatingCellsPaintStarsOfAFixedSizeCentredOrNothing)
{
    // No favourite: background only.
    EXPECT_TRUE(paintedArea(paintRatingCell(-1)).isNull());
    // Rating 0: the grey stars, centred in the cell.
    const QRect stars = paintedArea(paintRatingCell(0));
    ASSERT_FALSE(stars.isNull());
    // Centring 58 by 20 in 120 by 30 leaves 31 pixels at the left and 5 at the top. The check asks
    // for containment, as the stars need not touch the edges of that area.
    const QRect placed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(58, 20), QRect(0, 0, 120, 30));
    EXPECT_TRUE(placed.contains(stars)) << stars.x() << "," << stars.y();
    // More stars colour more of the display; a rating beyond three paints no more than three.
    EXPECT_NE(paintRatingCell(3), paintRatingCell(0));
    // Compares whole pictures pixel by pixel, so the position has to agree as well as the number
    // of stars.
    EXPECT_EQ(paintRatingCell(7), paintRatingCell(3));

    // The source has no items, so the size hint has to come out without a rating to read.
    QStandardItemModel source(1, 26);
    Main::BrickletsTableDelegate delegate;
    for (int pointSize : {6, 12, 30}) {
        QStyleOptionViewItem option;
        option.font = QFont("Sans", pointSize);
        // The metrics are a separate field that does not follow the font, so both are set. A hint
        // derived from either would change between 6 and 30 points.
        option.fontMetrics = QFontMetrics(option.font);
        EXPECT_EQ(delegate.sizeHint(option, source.index(0, Model::Id_Rating)), QSize(58, 20));
    }
}

}  // namespace
