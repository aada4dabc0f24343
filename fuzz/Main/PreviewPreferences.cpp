// The axis choices of the electron-spectroscopy previewers as the settings file keeps them. Any
// bytes: nothing may crash, an empty record changes nothing, and what is read writes back to the
// same first eight bytes.
#include "FuzzSupport.h"

#include "Main/PreviewerKinds/AxisPreferences.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    int energy = 11;
    int intensity = 12;
    const bool read = Main::AxisPreferences::decode(bytes, energy, intensity);
    check(read == (size > 0));
    if (!read) {
        check(energy == 11 && intensity == 12);
        return 0;
    }
    QByteArray whole = bytes.left(8);
    whole.append(QByteArray(8 - whole.size(), '\0'));
    if (size >= 4 && size < 8) {
        // A second value cut short reads as 0.
        whole.replace(4, 4, QByteArray(4, '\0'));
    }
    if (size < 4) {
        whole = QByteArray(8, '\0');
    }
    check(Main::AxisPreferences::encode(energy, intensity) == whole);
    return 0;
}
