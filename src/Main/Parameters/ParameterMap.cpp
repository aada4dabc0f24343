/*
 * Fills a list of entries from an XML document and answers look-ups on them by index. The load
 * without arguments opens the file and hands it to the other load, which parses the whole document
 * before it adds entries. A caller turns an element and a parameter name into an index with
 * indexOf() and passes that to the getters or findReference(). An index out of range, -1 included,
 * yields an empty string or null.
 */
#include "Main/Parameters/ParameterMap.h"

#include "Base/Config/Configuration.h"
#include "Base/Logging/LogManager.h"
#include "Base/Units/UnitType.h"
#include "Main/Application/MainLog.h"
#include "Main/Application/MessageBoxes.h"
#include "Main/Strings/StringConversions.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Main {

ParameterMapEntry::ParameterMapEntry(const QString& labelText, const QString& typeText, const QString& unitText)
    : label(labelText),
      type(typeText),
      unit(toQString(Base::UnitTypeConverter().getUnitSymbol(toBaseString(unitText))))
{
}

void ParameterMapEntry::setMinMax(const QString& minText, const QString& maxText)
{
    min = minText;
    max = maxText;
}

void ParameterMapEntry::setValueList(const QString& text)
{
    // Splitting an empty text with KeepEmptyParts would give one empty name for the value 0, so an
    // absent list must stop here.
    if (text.isEmpty()) {
        return;
    }
    // Empty parts are kept because the position is the value: "Off;;On" gives Off 0, an empty name
    // 1 and On 2.
    const QStringList names = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    for (int i = 0; i < names.size(); ++i) {
        valueList.append(ParameterValueName(names.at(i), i));
    }
}

void ParameterMapEntry::addReference(const QString& element, const QString& pattern)
{
    references.append(ParameterReference(element, pattern));
}

bool ParameterMapEntry::hasReference(const QString& element, const QString& pattern) const
{
    // Both halves are compared as plain text: a stored "*" equals only a "*" in the argument, so
    // indexOf() has to spell out the wildcards it looks for.
    return references.contains(ParameterReference(element, pattern));
}

QString ParameterMap::getFilePath()
{
    const QString installation = toQString(Base::Configuration::getInstance().getInstallationPath());
    return installation + QStringLiteral("/Templates/Default/Preferences/Parameters.xml");
}

void ParameterMap::load()
{
    const QString path = getFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        BASE_ERRLOG(getPackageName(), Base::Warning,
                    L"Failed to open " << toBaseString(QFileInfo(path).fileName()));
        return;
    }
    load(file, path);
}

void ParameterMap::load(QIODevice& device, const QString& fileName)
{
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(&device, true, &message, &line, &column)) {
        showMessageBox(MessageBoxKind::Information, QStringLiteral("Parsing ") + fileName,
                       QStringLiteral("Parse error at line %1, column %2:\n%3").arg(line).arg(column).arg(message));
        return;
    }
    device.close();
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("ParameterMap")) {
        BASE_ERRLOG(getPackageName(), Base::Warning, L"Root tag not found in " << toBaseString(fileName));
        return;
    }
    const QString version = root.attribute(QStringLiteral("version"));
    Q_UNUSED(version)
    for (QDomElement element = root.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        if (element.tagName() != QLatin1String("Parameter")) {
            continue;
        }
        ParameterMapEntry entry(element.attribute(QStringLiteral("label")), element.attribute(QStringLiteral("type")),
                                element.attribute(QStringLiteral("unit")));
        entry.setMinMax(element.attribute(QStringLiteral("min")), element.attribute(QStringLiteral("max")));
        entry.setValueList(element.attribute(QStringLiteral("vallist")));
        // Both kinds of child fill the same pair, so later searches cannot tell an element type
        // from an axis name of the same spelling.
        for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (!node.isElement()) {
                continue;
            }
            const QDomElement child = node.toElement();
            if (node.nodeName() == QLatin1String("ExperimentElement")) {
                entry.addReference(child.attribute(QStringLiteral("type")), child.attribute(QStringLiteral("parameter")));
            } else if (node.nodeName() == QLatin1String("Axis")) {
                entry.addReference(child.attribute(QStringLiteral("name")), child.attribute(QStringLiteral("parameter")));
            }
        }
        // indexOf() could not find an entry without references, so it is dropped; indices count
        // kept entries, not "Parameter" elements. Appending means that a second load adds to the
        // first.
        if (entry.hasReferences()) {
            entries.append(entry);
        }
    }
}

const ParameterReferenceList* ParameterMap::getReferences(int index) const
{
    return isValidIndex(index) ? &entries.at(index).getReferences() : nullptr;
}

QString ParameterMap::getLabel(int index) const
{
    return isValidIndex(index) ? entries.at(index).getLabel() : QString();
}

QString ParameterMap::getType(int index) const
{
    return isValidIndex(index) ? entries.at(index).getType() : QString();
}

QString ParameterMap::getUnit(int index) const
{
    return isValidIndex(index) ? entries.at(index).getUnit() : QString();
}

QString ParameterMap::getMin(int index) const
{
    return isValidIndex(index) ? entries.at(index).getMin() : QString();
}

QString ParameterMap::getMax(int index) const
{
    return isValidIndex(index) ? entries.at(index).getMax() : QString();
}

int ParameterMap::indexOf(const QString& element, const QString& name) const
{
    static const QRegularExpression arrayIndex(QStringLiteral("\\.[0-9]+$"));
    // A trailing number is swapped for either wildcard: "Lens.12" is searched as "Lens.*" and
    // "Lens.?". Only the last number goes, so "Lens.3.12" becomes "Lens.3.*"; a name without one
    // stays whole and needs an exact match.
    QString arrayName = name;
    arrayName.replace(arrayIndex, QStringLiteral(".*"));
    QString regionName = name;
    regionName.replace(arrayIndex, QStringLiteral(".?"));
    for (int i = 0; i < entries.size(); ++i) {
        const ParameterMapEntry& entry = entries.at(i);
        // The first matching entry wins, so document order decides: an entry with "*" for an
        // element hides later, more specific ones.
        if (entry.hasReference(element, QStringLiteral("*")) || entry.hasReference(element, arrayName) ||
            entry.hasReference(element, regionName)) {
            return i;
        }
    }
    return -1;
}

const ParameterReference* ParameterMap::findReference(int index, const QString& element, const QString& name) const
{
    Q_UNUSED(element)
    if (!isValidIndex(index)) {
        return nullptr;
    }
    const QString stem = name.section(QLatin1Char('.'), 0, 0);
    const int dots = name.count(QLatin1Char('.'));
    for (const ParameterReference& reference : entries.at(index).getReferences()) {
        // "Lens.12" matches "Lens.*": same text before the first dot, same number of dots.
        // "Lens.3.12" has two dots and does not. A bare "*" is compared literally, so an entry
        // that indexOf() found through it can still give null here.
        if (reference.second.section(QLatin1Char('.'), 0, 0) == stem && reference.second.count(QLatin1Char('.')) == dots) {
            return &reference;
        }
    }
    return nullptr;
}

const ParameterMapEntry* ParameterMap::getEntry(int index) const
{
    return isValidIndex(index) ? &entries.at(index) : nullptr;
}

}  // namespace Main
