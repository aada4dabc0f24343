#ifndef MAIN_PARAMETERS_PARAMETERMAP_H
#define MAIN_PARAMETERS_PARAMETERMAP_H

#include <QList>
#include <QPair>
#include <QString>

class QIODevice;

namespace Main {

using ParameterReference = QPair<QString, QString>;  // element type or axis name, parameter pattern
using ParameterReferenceList = QList<ParameterReference>;
using ParameterValueName = QPair<QString, int>;  // name, the integer value it names

// One entry of the parameter map: how a family of parameters is shown, and which parameters it means.
class ParameterMapEntry {
public:
    // The unit is kept as the symbol of the unit type it names (empty for none).
    ParameterMapEntry(const QString& label, const QString& type, const QString& unit);

    QString getLabel() const { return label; }
    QString getType() const { return type; }
    QString getUnit() const { return unit; }
    QString getMin() const { return min; }
    QString getMax() const { return max; }
    const QList<ParameterValueName>& getValueList() const { return valueList; }
    const ParameterReferenceList& getReferences() const { return references; }

    void setMinMax(const QString& minText, const QString& maxText);
    // ";"-separated names, empty ones included; name i names the value i.
    void setValueList(const QString& text);
    void addReference(const QString& element, const QString& pattern);
    bool hasReference(const QString& element, const QString& pattern) const;
    bool hasReferences() const { return !references.isEmpty(); }

private:
    QString label;
    QString type;
    QString unit;
    QString min;
    QString max;
    QList<ParameterValueName> valueList;
    ParameterReferenceList references;
};

// The shipped map of the parameters worth showing: "Templates/Default/Preferences/Parameters.xml"
// below the installation folder. Loaded once; look-ups answer -1 or null while it is empty.
class ParameterMap {
public:
    ParameterMap() = default;

    static QString getFilePath();

    void load();
    // Reads a map document; fileName names it in messages. A document that is no map leaves the
    // map as it was (empty, on a fresh map).
    void load(QIODevice& device, const QString& fileName);

    int getCount() const { return entries.size(); }
    bool isValidIndex(int index) const { return index >= 0 && index < entries.size(); }
    const ParameterReferenceList* getReferences(int index) const;
    QString getLabel(int index) const;
    QString getType(int index) const;
    QString getUnit(int index) const;
    QString getMin(int index) const;
    QString getMax(int index) const;
    int indexOf(const QString& element, const QString& name) const;
    const ParameterReference* findReference(int index, const QString& element, const QString& name) const;
    const ParameterMapEntry* getEntry(int index) const;

private:
    QList<ParameterMapEntry> entries;
};

}  // namespace Main

#endif
