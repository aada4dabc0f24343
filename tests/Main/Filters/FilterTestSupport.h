#ifndef TESTS_MAIN_FILTERS_FILTERTESTSUPPORT_H
#define TESTS_MAIN_FILTERS_FILTERTESTSUPPORT_H

// Small readers of the filter widgets for the tests: combo contents, visibility within a control;
// the stored form of filter sets written and read.

#include "Main/Filters/FilterSet.h"
#include "Main/Filters/FilterXml.h"

#include <QBuffer>
#include <QByteArray>
#include <QComboBox>
#include <QString>
#include <QWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <string>
#include <vector>

namespace FilterTest {

inline QByteArray writeSets(const Main::FilterSetList& sets)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&device);
    Main::XmlFilterSets().write(xml, sets);
    return bytes;
}

// The XML reader's error text, empty when it read without one.
inline QString readSets(const QByteArray& bytes, Main::FilterSetList& sets)
{
    QXmlStreamReader xml(bytes);
    Main::XmlFilterSets().read(xml, sets);
    return xml.hasError() ? xml.errorString() : QString();
}

// "data text" per entry; data "-" when an entry has none.
inline std::vector<std::string> entries(const QComboBox& combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo.count(); ++i) {
        const QVariant data = combo.itemData(i);
        texts.push_back((data.isValid() ? std::to_string(data.toInt()) : std::string("-")) + " " +
                        combo.itemText(i).toStdString());
    }
    return texts;
}

inline std::vector<std::string> texts(const QComboBox& combo)
{
    std::vector<std::string> result;
    for (int i = 0; i < combo.count(); ++i) {
        result.push_back(combo.itemText(i).toStdString());
    }
    return result;
}

template <class T> T* child(const QWidget& parent, const char* name)
{
    return parent.findChild<T*>(QString::fromLatin1(name));
}

// Shown within its control (the control itself need not be on screen): "S" shown and enabled,
// "s" shown and disabled, "-" hidden.
inline std::string state(const QWidget* widget)
{
    if (widget == nullptr) {
        return "?";
    }
    if (widget->isHidden()) {
        return "-";
    }
    return widget->isEnabled() ? "S" : "s";
}

}  // namespace FilterTest

#endif
