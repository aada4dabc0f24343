/*
 * Checks the colour tables built from colour schemes: fixed sample entries, the effect of
 * brightness, contrast, inversion and a transparent entry, and the handling of bad names, indices
 * and stops. A ColorMap is set through its setters and read back through getColorTable, whose
 * entries are compared with those of the scheme from getScheme. The last tests work on
 * ParamColorTable and RgbVector directly and repaint the previews column by column. Tests that
 * create pixmaps call GuiTest::application first, because QPixmap needs a GUI application.
 */
#include "Main/Imaging/ColorTables/ColorMap.h"

#include "Support/GuiTestApplication.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Holds no alpha, so comparisons through it say nothing about transparency; tests that care check
// qAlpha or the raw QRgb as well.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// GoogleTest finds this operator through the argument's namespace and prints readable colours when
// a comparison fails.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb rgbOf(QRgb value)
{
    return Rgb{qRed(value), qGreen(value), qBlue(value)};
}

Rgb rgbOf(const QColor& colour)
{
    return Rgb{colour.red(), colour.green(), colour.blue()};
}

// The match is exact and case-sensitive; a name missing from the list gives -1.
int schemeIndexOf(const QStringList& names, const char* name)
{
    return names.indexOf(QString::fromLatin1(name));
}

TEST(ColorMap, SchemeEntries)
{
    struct Case {
        const char* scheme;
        int entry;
        Rgb colour;
    };
    // The last entry lies just short of the last stop: the position adds up 1/255 steps.
    const Case cases[] = {
        {"Grey Basic", 0, {0, 0, 0}},
        {"Grey Basic", 1, {1, 1, 1}},
        {"Grey Basic", 128, {127, 127, 127}},
        {"Grey Basic", 255, {254, 254, 254}},
        {"Prism", 128, {0, 253, 1}},
        {"Prism", 255, {0, 0, 0}},
        {"Grey Levels", 128, {143, 143, 143}},
        {"Grey Levels", 255, {240, 240, 240}},
        {"Hummingbird", 0, {0, 255, 0}},
        {"Grey Limits", 0, {0, 32, 255}},
        {"Grey Limits", 1, {0, 32, 255}},
        {"Grey Limits", 254, {255, 32, 0}},
        {"Grey Limits", 255, {255, 32, 0}},
        {"Cold-Warm", 0, {1, 0, 0}},
        {"Orange", 0, {0, 0, 0}},
    };
    GuiTest::application();
    // 256 entries, so the valid entry numbers in the cases are 0 to 255.
    Gui::ColorMap map(256);
    QList<QPixmap> previews;
    const QStringList names = map.getColorSchemeNames(previews);
    for (const Case& c : cases) {
        map.setColorScheme(QString::fromLatin1(c.scheme));
        // An unknown name makes the map fall back to Orange, so a misspelt case has to stop here
        // instead of comparing the wrong scheme's colours.
        ASSERT_EQ(map.getColorSchemeName(), QString::fromLatin1(c.scheme));
        EXPECT_EQ(rgbOf(map.getColorTable()[c.entry]), c.colour) << c.scheme << " " << c.entry;
        // The same colour is expected from the scheme itself, which shows that neutral settings
        // add nothing on the way into the map's table.
        EXPECT_EQ(rgbOf(map.getScheme(schemeIndexOf(names, c.scheme)).getColor(c.entry)), c.colour)
            << c.scheme << " " << c.entry;
    }
}

TEST(ColorMap, DefaultSettingsTakeTheSchemeTableAsItIs)
{
    Gui::ColorMap map(256);
    // No scheme has been chosen yet, so this is the one a new map starts with.
    EXPECT_EQ(map.getColorSchemeName(), QStringLiteral("Orange"));
    for (int scheme = 0; scheme < 10; ++scheme) {
        map.setColorScheme(scheme);
        const QVector<QRgb> table = map.getColorTable();
        ASSERT_EQ(table.size(), 256);
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(rgbOf(table[i]), rgbOf(map.getScheme(scheme).getColor(i))) << scheme << " " << i;
            // rgbOf drops the alpha, hence the separate check that each entry is opaque.
            ASSERT_EQ(qAlpha(table[i]), 255);
        }
    }
}

TEST(ColorMap, BrightnessContrastAndInversionPickSchemeEntries)
{
    struct Case {
        const char* name;
        int brightness, contrast;
        bool inverted;
        // Expected values are entry numbers, not colours: with "inverted", table entry 64 has to
        // hold the scheme's entry 255 - 64 = 191. Both contrast cases leave entry 128 at 128 and
        // pull the others towards it or push them away.
        std::vector<int> expected;  // scheme entries taken by entries 0, 1, 64, 128, 192, 255
    };
    const Case cases[] = {
        {"brightness -1000", -1000, 0, false, {0, 0, 0, 1, 15, 246}},
        {"brightness 1000", 1000, 0, false, {121, 122, 178, 220, 246, 255}},
        {"contrast -127", 0, -127, false, {90, 90, 109, 128, 147, 166}},
        {"contrast 128", 0, 128, false, {0, 0, 19, 128, 237, 255}},
        {"inverted", 0, 0, true, {255, 254, 191, 127, 63, 0}},
    };
    const int entries[] = {0, 1, 64, 128, 192, 255};
    Gui::ColorMap map(256);
    map.setColorScheme(QStringLiteral("Grey Basic"));
    // Position of "Grey Basic" in the list of scheme names, counted from 0. Its entries run
    // steadily from black to white, so a wrongly picked entry shows up as a different grey.
    const int grey = 4;
    for (const Case& c : cases) {
        map.setBrightness(c.brightness);
        map.setContrast(c.contrast);
        map.setInverted(c.inverted);
        EXPECT_EQ(map.getBrightness(), c.brightness);
        EXPECT_EQ(map.getContrast(), c.contrast);
        EXPECT_EQ(map.isInverted(), c.inverted);
        const QVector<QRgb> table = map.getColorTable();
        for (size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(rgbOf(table[entries[k]]), rgbOf(map.getScheme(grey).getColor(c.expected[k])))
                << c.name << " entry " << entries[k];
        }
        // Each case sets all three values itself; the reset matters after the last one, so that
        // the out-of-range settings below start from a map that is not inverted.
        map.setBrightness(0);
        map.setContrast(0);
        map.setInverted(false);
    }
    // Settings beyond the offered ranges stay within the table.
    map.setBrightness(100000);
    // Both extremes are in force together when the table is read; only its size is checked, not
    // its colours.
    map.setContrast(-100000);
    EXPECT_EQ(map.getColorTable().size(), 256);
}

TEST(ColorMap, TransparentEntryAndItsRemoval)
{
    Gui::ColorMap map(256);
    const QVector<QRgb> before = map.getColorTable();
    map.setTransparentIndex(0);
    QVector<QRgb> table = map.getColorTable();
    // The whole value is zero, alpha and colour alike, not just the alpha of the former colour.
    EXPECT_EQ(table[0], 0u);
    for (int i = 1; i < 256; ++i) {
        ASSERT_EQ(table[i], before[i]) << i;
    }
    // An index of -1 means no transparent entry; the former colour has to come back, so the map
    // cannot have lost it.
    map.setTransparentIndex(-1);
    EXPECT_EQ(map.getColorTable(), before);
}

TEST(ColorMap, NamesPreviewsAndUnknownSchemes)
{
    GuiTest::application();
    Gui::ColorMap map(256);
    // One pixmap is already in the list, so scheme i has its preview at i + 1: previews[5] below
    // belongs to scheme 4, "Grey Basic".
    QList<QPixmap> previews{QPixmap(1, 1)};
    const QStringList names = map.getColorSchemeNames(previews);
    EXPECT_EQ(names,
              (QStringList{"Orange", "Gold", "Green", "Blue", "Grey Basic", "Grey Limits", "Grey Levels", "Prism",
                           "Cold-Warm", "Hummingbird"}));
    ASSERT_EQ(previews.size(), 11) << "appended, not cleared";
    // Ten previews of 32 x 16 stacked on top of each other fill the sheet exactly.
    QImage sheet(32, 16 * 10, QImage::Format_ARGB32);
    QPainter painter(&sheet);
    for (int i = 1; i < 11; ++i) {
        EXPECT_EQ(previews[i].size(), QSize(32, 16));
        painter.drawPixmap(0, 16 * (i - 1), previews[i]);
    }
    // Painting has to be finished before the sheet is written out.
    painter.end();
    GuiTest::writePicture(sheet, "ColorMap-scheme-previews");
    // The preview's first column is the first stop's colour.
    EXPECT_EQ(rgbOf(previews[5].toImage().pixel(0, 8)), (Rgb{0, 0, 0}));

    // A scheme other than Orange is set first; otherwise falling back to Orange could not be told
    // from keeping the current scheme.
    map.setColorScheme(QStringLiteral("Prism"));
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Gui", Base::Warning);
    // Differs from "Grey Basic" only in case, so this also shows that names are matched
    // case-sensitively.
    map.setColorScheme(QStringLiteral("grey basic"));
    EXPECT_EQ(map.getColorSchemeName(), QStringLiteral("Orange"));
    const std::vector<std::string> warnings = capture.getErrlogMessages(Base::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "Setting a color table with the name >grey basic< did not succeed. Using color table "
              ">Orange< instead.");

    map.setColorScheme(QStringLiteral("Prism"));
    // Valid indices are 0 to 9, so 10 is the first one too high. Unlike an unknown name, a bad
    // index throws and leaves the current scheme, Prism, in place.
    EXPECT_THROW(map.setColorScheme(10), std::out_of_range);
    EXPECT_THROW(map.setColorScheme(-1), std::out_of_range);
    EXPECT_EQ(map.getColorSchemeName(), QStringLiteral("Prism"));
}

TEST(ColorMap, StopErrorsAreLoggedAndTheTableIsFilledAllTheSame)
{
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Gui", Base::Error);
    ParamColorTable table(QStringLiteral("Odd"));
    // The stops start above 0.0, end below 1.0 and use 0.2005 twice, so one table provokes several
    // complaints.
    table.addStop(0.2, 0, 0, 0);
    table.addStop(0.2005, 100, 100, 100);
    table.addStop(0.2005, 200, 0, 0);
    table.addStop(0.9, 255, 255, 255);
    table.calculateTable();
    const std::vector<std::string> errors = capture.getErrlogMessages(Base::Error);
    // All three errors carry the same text; the cause is found only in the trace messages, which
    // are searched without regard to their order.
    EXPECT_EQ(errors, std::vector<std::string>(3, "When calculating a color table an error occured."));
    const std::vector<std::string> traces = capture.getTraceMessages(Base::Error);
    EXPECT_NE(std::find(traces.begin(), traces.end(),
                        "ParamColorTable::addStop - Two colors are located at the same position."),
              traces.end());
    EXPECT_NE(std::find(traces.begin(), traces.end(),
                        "ParamColorTable::calculateTable - the color position range does not span the range from 0.0 "
                        "to 1.0."),
              traces.end());
    // Before the first stop its colour, beyond the last the last colour, a doubled stop its first colour.
    EXPECT_EQ(rgbOf(table.getColor(0)), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgbOf(table.getColor(255)), (Rgb{255, 255, 255}));
    EXPECT_EQ(rgbOf(table.colorAt(0.2005)), (Rgb{100, 100, 100}));
    EXPECT_EQ(table.getName(), Base::String(L"Odd"));
}

TEST(ColorMap, RgbVectorArithmetic)
{
    // Differences may be negative, 100 - 150 = -50 here, which a QColor could not hold.
    const RgbVector difference = QColor(200, 100, 50) - QColor(100, 150, 50);
    EXPECT_DOUBLE_EQ(difference.red, 100.0);
    EXPECT_DOUBLE_EQ(difference.green, -50.0);
    // Red is 100 / 4 * 1.5 + 10 = 47.5 and ends as 47; green is -50 / 4 * 1.5 + 100 = 81.25 and
    // ends as 81.
    const QColor sum = (difference / 4.0) * 1.5 + QColor(10, 100, 20, 7);
    // 37.5 and -18.75 truncated toward zero; the colour's alpha is not carried over.
    EXPECT_EQ(rgbOf(sum), (Rgb{47, 81, 20}));
    EXPECT_EQ(sum.alpha(), 255);
}

}  // namespace

namespace {

// The scheme's interpolation painted as 32 vertical lines, one per column.
QImage paintedPreview(const ParamColorTable& scheme)
{
    QPixmap pixmap(32, 16);
    // Magenta makes a column that the lines miss stand out in the comparison.
    pixmap.fill(Qt::magenta);
    QPainter painter(&pixmap);
    double x = 0.0;
    for (int i = 0; i < 32; ++i) {
        painter.setPen(scheme.colorAt(x));
        painter.drawLine(i, 0, i, 15);
        // 31 steps lead from the first column at 0.0 to the last at about 1.0. The position is
        // added up, since i / 31.0 may round differently and shift a colour by one.
        x += 1.0 / 31.0;
    }
    painter.end();
    // QImage's comparison also looks at the format, so both sides are brought to the same one.
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The kept pictures are those the lines paint, for every scheme; a table whose colours were never
// calculated still gives its picture.
TEST(ColorMap, PreviewsAreTheInterpolationsColumns)
{
    GuiTest::application();
    Gui::ColorMap map(256);
    QList<QPixmap> previews;
    const QStringList names = map.getColorSchemeNames(previews);
    ASSERT_EQ(previews.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names.at(i).toStdString());
        EXPECT_EQ(previews.at(i).toImage().convertToFormat(QImage::Format_RGB32), paintedPreview(map.getScheme(i)));
    }
    // calculateTable is deliberately not called: both the preview and colorAt have to work from
    // the stops alone.
    ParamColorTable uncalculated(QStringLiteral("Two stops"));
    uncalculated.addStop(0.0, 10, 20, 30);
    uncalculated.addStop(1.0, 200, 100, 0);
    EXPECT_EQ(uncalculated.createPreview().toImage().convertToFormat(QImage::Format_RGB32),
              paintedPreview(uncalculated));
}
