// The filter panel's "/State" record, read as outside input. Any bytes give false or true with a
// name no longer than the record could hold.
//
// Input: the record's bytes.
#include "FuzzSupport.h"

#include "Main/Filters/FilterPanel.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QString name;
    const bool read = Main::FilterPanel::readState(bytes, name);
    if (!read && !name.isNull()) {
        std::abort();
    }
    if (!name.isNull() && static_cast<size_t>(name.size()) * 2 + 12 > size) {
        std::abort();
    }
    return 0;
}
