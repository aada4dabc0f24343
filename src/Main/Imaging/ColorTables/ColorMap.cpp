/*
 * Turns colour stops into tables of 256 colours and, from those, the colour table of an indexed
 * image. A ParamColorTable takes its stops first and is then calculated; the built-in ones are
 * made once and shared read-only by the ColorMap objects. A ColorMap works in two stages:
 * calculateLevels bends the indices by brightness and contrast, then calculateColorTable looks
 * each level up in the current scheme. Setters rerun the stages they affect, so getColorTable only
 * converts finished numbers.
 */
#include "Main/Imaging/ColorTables/ColorMap.h"

#include "Base/Logging/LogManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace {

// Absolute tolerance of one machine epsilon, as the colour positions are compared.
bool equalPosition(double a, double b)
{
    return std::fabs(a - b) <= DBL_EPSILON;
}

bool greaterPosition(double a, double b)
{
    return a - b > DBL_EPSILON;
}

Base::String toBase(const QString& text)
{
    return Base::String(text.toStdWString());
}

// Reports without throwing: the callers go on and still build their tables.
void logTableError(const wchar_t* detail)
{
    BASE_TRACE(KESTRELLE_IMAGING_PACKAGE, Base::Error, detail);
    BASE_ERRLOG(KESTRELLE_IMAGING_PACKAGE, Base::Error, L"When calculating a color table an error occured.");
}

}  // namespace

KESTRELLE_IMAGING_BEGIN

RgbVector operator-(const QColor& a, const QColor& b)
{
    return RgbVector{static_cast<double>(a.red() - b.red()), static_cast<double>(a.green() - b.green()),
                     static_cast<double>(a.blue() - b.blue())};
}

RgbVector operator/(const RgbVector& v, double d)
{
    return RgbVector{v.red / d, v.green / d, v.blue / d};
}

RgbVector operator*(const RgbVector& v, double f)
{
    return RgbVector{v.red * f, v.green * f, v.blue * f};
}

QColor operator+(const RgbVector& v, const QColor& c)
{
    // The cast drops the fraction: halfway from 0 to 255 the sum 127.5 becomes 127.
    return QColor(static_cast<int>(c.red() + v.red), static_cast<int>(c.green() + v.green),
                  static_cast<int>(c.blue() + v.blue), 255);
}

ParamColorTable::ParamColorTable(const QString& tableName) : name(tableName), table(256)
{
}

// Stops must come in ascending position, since colorAt ends its search at the first stop beyond x.
// increments[i] is the colour change per unit of position from stop i to stop i + 1, so that list
// is one shorter than the stops. A later stop reaches the table and preview only when
// calculateTable runs again.
void ParamColorTable::addStop(double position, int red, int green, int blue)
{
    positions.append(position);
    colors.append(QColor(red, green, blue, 255));
    const int count = positions.size();
    if (count < 2) {
        return;
    }
    const double gap = positions[count - 1] - positions[count - 2];
    if (gap < 0.001) {
        logTableError(L"ParamColorTable::addStop - Two colors are located at the same position.");
    }
    // Stops at one position would divide by zero: that segment is never interpolated over, since
    // colorAt stops at the first stop equal to the position.
    increments.append(gap == 0.0 ? RgbVector{} : (colors[count - 1] - colors[count - 2]) / gap);
}

void ParamColorTable::addStops(const int (*pairs)[2], int count)
{
    for (int i = 0; i < count; ++i) {
        const int value = pairs[i][1];
        // Positions are given as table indices: 128 becomes 128 / 255, about 0.502, and 0xFF2000
        // splits into 255, 32 and 0.
        addStop(pairs[i][0] / 255.0, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }
}

QColor ParamColorTable::colorAt(double x) const
{
    if (positions.isEmpty()) {
        return QColor(0, 0, 0, 255);
    }
    int i = 0;
    for (; i < positions.size(); ++i) {
        if (greaterPosition(positions[i], x)) {
            // The segment holding x begins one stop earlier; for an x before the first stop this
            // leaves -1.
            --i;
            break;
        }
        if (equalPosition(positions[i], x)) {
            return colors[i];
        }
    }
    // Before the first stop its colour; beyond the last stop the last colour.
    if (i < 0) {
        return colors.first();
    }
    // True only when the loop ran off the end; after a break, i has a following stop and therefore
    // an increment. A NaN x also ends here, as both comparisons are false for it.
    if (i >= increments.size()) {
        return colors.last();
    }
    return increments[i] * (x - positions[i]) + colors[i];
}

void ParamColorTable::calculateTable()
{
    // Only reported: entries outside the stops still get the nearest end colour, or black when
    // there are no stops.
    if (positions.isEmpty() || !equalPosition(positions.first(), 0.0) || !equalPosition(positions.last(), 1.0)) {
        logTableError(L"ParamColorTable::calculateTable - the color position range does not span the range from 0.0 "
                      L"to 1.0.");
    }
    double x = 0.0;
    for (int i = 0; i < 256; ++i) {
        table[i] = colorAt(x);
        x += 1.0 / 255.0;
    }
    // Kept as a QImage, which Qt allows on any thread; the QPixmap, meant for the GUI thread, is
    // made only in createPreview.
    preview = makePreview();
}

Base::String ParamColorTable::getName() const
{
    return toBase(name);
}

QImage ParamColorTable::makePreview() const
{
    // One column per colour, as 32 vertical lines of a pen 1 pixel wide would paint it.
    QImage picture(32, 16, QImage::Format_RGB32);
    double x = 0.0;
    for (int i = 0; i < 32; ++i) {
        const QRgb colour = colorAt(x).rgb();
        for (int y = 0; y < 16; ++y) {
            picture.setPixel(i, y, colour);
        }
        x += 1.0 / 31.0;
    }
    return picture;
}

QPixmap ParamColorTable::createPreview() const
{
    return QPixmap::fromImage(preview.isNull() ? makePreview() : preview);
}

KESTRELLE_IMAGING_END

namespace KESTRELLE_COLOR_MAP_NAMESPACE {

namespace {

std::shared_ptr<const ParamColorTable> explicitScheme(const char* name,
                                                      std::initializer_list<std::pair<double, int>> stops)
{
    auto table = std::make_shared<ParamColorTable>(QString::fromLatin1(name));
    for (const auto& stop : stops) {
        table->addStop(stop.first, (stop.second >> 16) & 0xFF, (stop.second >> 8) & 0xFF, stop.second & 0xFF);
    }
    table->calculateTable();
    return table;
}

template <int N> std::shared_ptr<const ParamColorTable> steppedScheme(const char* name, const int (&pairs)[N][2])
{
    auto table = std::make_shared<ParamColorTable>(QString::fromLatin1(name));
    table->addStops(pairs, N);
    table->calculateTable();
    return table;
}

// Pairs of table index and colour as 0xRRGGBB. Stops at neighbouring indices make a hard edge, as
// no table entry falls between them: entry 2 is still 0x0020FF, entry 3 already black.
const int greyLimits[][2] = {{0, 0x0020FF},   {2, 0x0020FF},   {3, 0x000000},
                             {252, 0xFFFFFF}, {253, 0xFF2000}, {255, 0xFF2000}};
const int greyLevels[][2] = {{0, 0x000000},   {31, 0x101010},  {32, 0x303030},  {63, 0x303030},
                             {64, 0x505050},  {95, 0x505050},  {96, 0x707070},  {127, 0x707070},
                             {128, 0x909090}, {159, 0x909090}, {160, 0xB0B0B0}, {191, 0xB0B0B0},
                             {192, 0xD0D0D0}, {223, 0xD0D0D0}, {224, 0xF0F0F0}, {255, 0xF0F0F0}};
const int coldWarm[][2] = {{0, 0x010000},   {16, 0xE00000},  {83, 0xFFFE00}, {166, 0x00FEFF},
                           {251, 0x0000FF}, {252, 0xFBFCFC}, {255, 0xFEFEFF}};
const int hummingbird[][2] = {{0, 0x00FF00},   {16, 0x00FFFF},  {32, 0x0080FF},  {48, 0x0000FF},  {64, 0x800080},
                              {80, 0xFF00FF},  {96, 0xFFFF00},  {112, 0x8080FF}, {128, 0xFF8080}, {144, 0x000000},
                              {160, 0x0000FF}, {176, 0xFFFFFF}, {192, 0xFF0000}, {208, 0x000000}, {224, 0x00FF00},
                              {240, 0xFFFFFF}, {255, 0x000000}};

using Schemes = std::vector<std::shared_ptr<const ParamColorTable>>;

// The order counts: the first scheme is the default and the fallback for unknown names, and
// setColorScheme also takes a position in this list.
Schemes makeBuiltInSchemes()
{
    Schemes schemes;
    schemes.push_back(explicitScheme(
        "Orange", {{0.0, 0x000000}, {0.4706, 0xAE0000}, {0.6902, 0xFF6A00}, {0.7451, 0xFF8400}, {1.0, 0xFFFFFF}}));
    schemes.push_back(explicitScheme("Gold", {{0.0, 0x000000}, {0.7, 0xFF8C00}, {0.8, 0xFF9A00}, {1.0, 0xFFFFFF}}));
    schemes.push_back(explicitScheme("Green", {{0.0, 0x000000}, {0.75, 0x00DC00}, {1.0, 0xFFFFFF}}));
    schemes.push_back(explicitScheme("Blue", {{0.0, 0x000000}, {0.75, 0x0064BE}, {1.0, 0xFFFFFF}}));
    schemes.push_back(explicitScheme("Grey Basic", {{0.0, 0x000000}, {1.0, 0xFFFFFF}}));
    schemes.push_back(steppedScheme("Grey Limits", greyLimits));
    schemes.push_back(steppedScheme("Grey Levels", greyLevels));
    schemes.push_back(explicitScheme(
        "Prism", {{0.0, 0x000000}, {0.25, 0xFF0000}, {0.5, 0x00FF00}, {0.75, 0x0000FF}, {1.0, 0x000000}}));
    schemes.push_back(steppedScheme("Cold-Warm", coldWarm));
    schemes.push_back(steppedScheme("Hummingbird", hummingbird));
    return schemes;
}

// Made on first use, on whichever thread that is, and read-only from then on.
#ifdef KESTRELLE_IMAGING_PLUGIN_COPY
// The plug-in library's copy lives in a plug-in module: an object of the module's own, freed when the
// module is unloaded (after its exports have ended), so that an unloaded module leaves nothing behind.
const Schemes& builtInSchemes()
{
    static const Schemes schemes = makeBuiltInSchemes();
    return schemes;
}
#else
// The program's copy is never destroyed: a processor thread may still paint while static objects are
// torn down at exit.
const Schemes& builtInSchemes()
{
    static const Schemes* const schemes = new Schemes(makeBuiltInSchemes());
    return *schemes;
}
#endif

}  // namespace

ColorMap::ColorMap(int count)
    : schemes(builtInSchemes()), red(count), green(count), blue(count), alpha(count), entryCount(count),
      lastIndex(count - 1), centreIndex(count / 2)
{
    // A plain pointer: the shared pointers in schemes keep the table alive. The levels must be
    // calculated before the colours, which are looked up through them.
    current = schemes.front().get();
    calculateLevels();
    calculateColorTable();
}

ColorMap::~ColorMap() = default;

// Appends to previews without clearing it, so names and pictures share their positions only if the
// list comes in empty.
QStringList ColorMap::getColorSchemeNames(QList<QPixmap>& previews) const
{
    QStringList names;
    for (const auto& scheme : schemes) {
        names.append(scheme->getQName());
        previews.append(scheme->createPreview());
    }
    return names;
}

QString ColorMap::getColorSchemeName() const
{
    return current->getQName();
}

// An unknown name is logged and selects the first scheme. Levels do not depend on the scheme, so
// only the colours are calculated again.
void ColorMap::setColorScheme(const QString& name)
{
    const ParamColorTable* found = nullptr;
    for (const auto& scheme : schemes) {
        if (scheme->getQName() == name) {
            found = scheme.get();
            break;
        }
    }
    if (found == nullptr) {
        found = schemes.front().get();
        BASE_ERRLOG(KESTRELLE_IMAGING_PACKAGE, Base::Warning,
                    L"Setting a color table with the name >"
                        << toBase(name) << L"< did not succeed. Using color table >" << found->getName()
                        << L"< instead.");
    }
    current = found;
    calculateColorTable();
}

void ColorMap::setColorScheme(int index)
{
    // A negative index turns into a huge size_t, so at() throws std::out_of_range for it as for
    // one past the end, and current keeps its scheme.
    current = schemes.at(static_cast<size_t>(index)).get();
    calculateColorTable();
}

QVector<QRgb> ColorMap::getColorTable() const
{
    QVector<QRgb> table(entryCount);
    for (int i = 0; i < entryCount; ++i) {
        table[i] = qRgba(static_cast<int>(red[i] * 255), static_cast<int>(green[i] * 255),
                         static_cast<int>(blue[i] * 255), static_cast<int>(alpha[i] * 255));
    }
    return table;
}

void ColorMap::setBrightness(int value)
{
    brightness = value;
    calculateLevels();
    calculateColorTable();
}

void ColorMap::setContrast(int value)
{
    contrast = value;
    calculateLevels();
    calculateColorTable();
}

void ColorMap::setInverted(bool inverted)
{
    // Inversion mirrors the levels during the lookup and leaves the stored ones alone, so they
    // need no recalculation.
    direction = inverted ? -1 : 1;
    calculateColorTable();
}

// An index outside the table matches no entry, so nothing is transparent then.
void ColorMap::setTransparentIndex(int index)
{
    if (index == transparentIndex) {
        return;
    }
    transparentIndex = index;
    calculateColorTable();
}

void ColorMap::calculateLevels()
{
    const double n = entryCount;
    // Brightness -1000, 0 and 1000 give gamma 0.1, 1.0 and 1.9; contrast -127, 0 and 128 give
    // factor 0.3, about 0.997 and 1.7. With 256 entries and both settings at 0, rounding brings
    // every index back to itself.
    const double gamma = (brightness + 1000) * 1.8 / 2000 + 0.1;
    const double factor = (contrast + 127) * 1.4 / 255 + 0.3;
    levels.resize(static_cast<size_t>(std::max(entryCount, 0)));
    for (int i = 0; i < entryCount; ++i) {
        double x = i;
        // Up to 1 the curve pulls indices down: of 256 entries, index 128 at gamma 0.1 becomes
        // 0.5^10 * 256 = 0.25. Above 1 it lifts them, the lowest most: index 0 at gamma 1.9
        // becomes 256 * (1 - 1 / 1.9), about 121.
        if (gamma <= 1.0) {
            x = std::pow(x / n, 1.0 / gamma) * n;
        } else {
            x = n * (1.0 - std::pow(1.0 - x / n, gamma) / gamma);
        }
        // Contrast spreads or squeezes the indices around the centre, which stays put: with factor
        // 1.7 a value of 200 among 256 moves to 128 + 72 * 1.7 = 250.4.
        x = centreIndex + (x - centreIndex) * factor;
        // Compared as a double first: brightness and contrast come from settings and may be extreme.
        const double rounded = std::floor(x + 0.5);
        levels[static_cast<size_t>(i)] =
            rounded <= 0.0 ? 0 : (rounded >= lastIndex ? lastIndex : static_cast<int>(rounded));
    }
}

void ColorMap::calculateColorTable()
{
    for (int i = 0; i < entryCount; ++i) {
        // Compared with the entry, not with its level: inversion, brightness and contrast never
        // move the transparent entry.
        if (i == transparentIndex) {
            red[i] = green[i] = blue[i] = alpha[i] = 0.0F;
            continue;
        }
        int k = levels[static_cast<size_t>(i)];
        if (direction == -1) {
            k = lastIndex - k;
        }
        // Levels lie in 0 to lastIndex and mirroring keeps them there (10 becomes 245 of 256). The
        // cap matters for maps of more than 256 entries, as a scheme has only 256 colours.
        const QColor colour = current->getColor(k > 255 ? 255 : k);
        red[i] = static_cast<float>(colour.redF());
        green[i] = static_cast<float>(colour.greenF());
        blue[i] = static_cast<float>(colour.blueF());
        alpha[i] = static_cast<float>(colour.alphaF());
    }
}

}  // namespace KESTRELLE_COLOR_MAP_NAMESPACE
