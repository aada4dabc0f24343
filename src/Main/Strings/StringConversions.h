#ifndef MAIN_STRINGS_STRINGCONVERSIONS_H
#define MAIN_STRINGS_STRINGCONVERSIONS_H

#include "Base/Core/String.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Main {

// Text between the base library's strings and Qt's, character for character (wchar_t holds UTF-32
// here, QString UTF-16: characters beyond 16 bits become surrogate pairs and back).
QString toQString(const Base::String& text);
Base::String toBaseString(const QString& text);
QStringList toQStringList(const std::vector<Base::String>& texts);

}  // namespace Main

#endif
