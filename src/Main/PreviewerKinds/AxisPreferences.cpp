/*
 * Packs two axis choices into a byte array and keeps it in the application's settings under a key
 * made from an object name. Saving and loading both need the application instance and answer false
 * without it.
 */
#include "Main/PreviewerKinds/AxisPreferences.h"

#include "Main/Application/Application.h"

#include <QDataStream>
#include <QIODevice>
#include <QVariant>

namespace Main {

QString AxisPreferences::keyOf(const QString& objectName)
{
    return QStringLiteral("Preferences/") + objectName;
}

QByteArray AxisPreferences::encode(int energyAxis, int intensityAxis)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The order is the format: encode(1, 2) gives the eight bytes 00 00 00 01 00 00 00 02, and
    // decode reads them in the same order.
    stream << static_cast<qint32>(energyAxis) << static_cast<qint32>(intensityAxis);
    return bytes;
}

bool AxisPreferences::decode(const QByteArray& bytes, int& energyAxis, int& intensityAxis)
{
    QDataStream stream(bytes);
    if (stream.atEnd()) {
        return false;
    }
    qint32 energy = 0;
    qint32 intensity = 0;
    // A stream that ends early reads the missing value as 0.
    stream >> energy >> intensity;
    energyAxis = energy;
    intensityAxis = intensity;
    return !bytes.isEmpty();
}

bool AxisPreferences::save(const QString& objectName, int energyAxis, int intensityAxis)
{
    Application* application = Application::instance();
    if (application == nullptr) {
        return false;
    }
    const QByteArray bytes = encode(energyAxis, intensityAxis);
    application->setSettingsValue(keyOf(objectName), bytes);
    return !bytes.isEmpty();
}

bool AxisPreferences::load(const QString& objectName, int& energyAxis, int& intensityAxis)
{
    const Application* application = Application::instance();
    if (application == nullptr) {
        return false;
    }
    // A value that is empty or no byte array makes decode answer false, so the caller's two
    // numbers stay as they were.
    return decode(application->getSettingsValue(keyOf(objectName), QByteArray()).toByteArray(), energyAxis,
                  intensityAxis);
}

}  // namespace Main
