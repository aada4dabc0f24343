/*
 * Passes each string through std::wstring to the other side's type; a vector is converted element
 * by element in its order, so an empty one gives an empty list.
 */
#include "Main/Strings/StringConversions.h"

namespace Main {

QString toQString(const Base::String& text)
{
    return QString::fromStdWString(text);
}

Base::String toBaseString(const QString& text)
{
    return Base::String(text.toStdWString());
}

QStringList toQStringList(const std::vector<Base::String>& texts)
{
    QStringList list;
    list.reserve(static_cast<int>(texts.size()));
    for (const Base::String& text : texts) {
        list.append(toQString(text));
    }
    return list;
}

}  // namespace Main
