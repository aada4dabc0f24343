#ifndef MAIN_PREVIEWERKINDS_AXISPREFERENCES_H
#define MAIN_PREVIEWERKINDS_AXISPREFERENCES_H

#include <QByteArray>
#include <QString>

namespace Main {

// The two axis choices of an electron-spectroscopy previewer as kept in the settings under
// "Preferences/" and the previewer's object name: a data stream (default version, big-endian) of
// two 32-bit integers, the energy axis and then the intensity axis.
class AxisPreferences {
public:
    static QString keyOf(const QString& objectName);
    static QByteArray encode(int energyAxis, int intensityAxis);
    // False, changing nothing, for an empty stream; otherwise both values as read (a value the bytes
    // do not hold reads as 0) and true.
    static bool decode(const QByteArray& bytes, int& energyAxis, int& intensityAxis);
    // Whether something was written (nothing without the application's settings).
    static bool save(const QString& objectName, int energyAxis, int intensityAxis);
    static bool load(const QString& objectName, int& energyAxis, int& intensityAxis);
};

}  // namespace Main

#endif
