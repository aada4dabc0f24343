#ifndef MAIN_IMAGING_COLORMAP_H
#define MAIN_IMAGING_COLORMAP_H

#include "Base/Core/String.h"
#include "Main/Imaging/ColorMaps/ImagingNames.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

KESTRELLE_IMAGING_BEGIN

// A colour difference, or the colour change per unit of position, in 8-bit colour steps.
struct RgbVector {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

RgbVector operator-(const QColor& a, const QColor& b);
RgbVector operator/(const RgbVector& v, double d);
RgbVector operator*(const RgbVector& v, double f);
// Opaque; each component is the colour's plus the vector's, truncated toward zero.
QColor operator+(const RgbVector& v, const QColor& c);

// A colour scheme of 256 colours interpolated between a few colour stops.
class ParamColorTable {
public:
    explicit ParamColorTable(const QString& name);

    void addStop(double position, int red, int green, int blue);
    // Pairs of (position 0 ... 255, colour 0xRRGGBB).
    void addStops(const int (*pairs)[2], int count);
    void calculateTable();
    QColor colorAt(double position) const;
    QColor getColor(int index) const { return table.at(index); }
    Base::String getName() const;
    const QString& getQName() const { return name; }
    // 32 x 16 picture of the interpolation, for scheme lists; needs a GUI application. Made from the
    // picture calculateTable keeps: a property sheet asks for every scheme's picture each time it
    // shows an image's settings.
    QPixmap createPreview() const;

private:
    QImage makePreview() const;

    const QString name;
    QVector<double> positions;
    QVector<RgbVector> increments;
    QVector<QColor> colors;
    QVector<QColor> table;
    QImage preview;
};

KESTRELLE_IMAGING_END

namespace KESTRELLE_COLOR_MAP_NAMESPACE {

class ColorMapBase {
public:
    virtual ~ColorMapBase() = default;
    virtual QStringList getColorSchemeNames(QList<QPixmap>& previews) const = 0;
    virtual QString getColorSchemeName() const = 0;
    virtual void setColorScheme(const QString& name) = 0;
    virtual QVector<QRgb> getColorTable() const = 0;
    virtual void setBrightness(int value) = 0;
    virtual int getBrightness() const = 0;
    virtual void setContrast(int value) = 0;
    virtual int getContrast() const = 0;
    virtual void setInverted(bool inverted) = 0;
    virtual bool isInverted() const = 0;
};

// The ten named colour schemes and the colour table painted with: the current scheme after
// brightness, contrast, inversion and an optional fully transparent entry. Used by one thread at a
// time.
class ColorMap : public ColorMapBase {
public:
    // At most 256 entries.
    explicit ColorMap(int entryCount);
    ~ColorMap() override;

    ColorMap(const ColorMap&) = delete;
    ColorMap& operator=(const ColorMap&) = delete;

    QStringList getColorSchemeNames(QList<QPixmap>& previews) const override;
    QString getColorSchemeName() const override;
    // An unknown name selects the first scheme, with a warning.
    void setColorScheme(const QString& name) override;
    // Throws std::out_of_range for an index outside the list, changing nothing.
    void setColorScheme(int index);
    QVector<QRgb> getColorTable() const override;
    void setBrightness(int value) override;
    int getBrightness() const override { return brightness; }
    void setContrast(int value) override;
    int getContrast() const override { return contrast; }
    void setInverted(bool inverted) override;
    bool isInverted() const override { return direction == -1; }
    void setTransparentIndex(int index);
    int getTransparentIndex() const { return transparentIndex; }
    void calculateColorTable();

    // The scheme table entry that entry i of the map takes (before the transparent entry), for
    // callers that check the mapping.
    const ParamColorTable& getScheme(int index) const { return *schemes.at(static_cast<size_t>(index)); }

private:
    // The scheme entry of each map entry for the brightness and contrast, before the inversion.
    void calculateLevels();

    // The built-in schemes, made once for the process and shared by every map: they never change.
    std::vector<std::shared_ptr<const ParamColorTable>> schemes;
    const ParamColorTable* current = nullptr;
    std::vector<int> levels;
    QVector<float> red, green, blue, alpha;
    int entryCount;
    int lastIndex;
    int centreIndex;
    int brightness = 0;
    int contrast = 0;
    int direction = 1;
    int transparentIndex = -1;
};

}  // namespace KESTRELLE_COLOR_MAP_NAMESPACE

#endif
