#ifndef MAIN_PARAMETERS_FILTERPARAMETERINFO_H
#define MAIN_PARAMETERS_FILTERPARAMETERINFO_H

#include "Main/Parameters/ParameterMap.h"

#include <QList>
#include <QString>

#include <memory>

namespace Store {
class ExpParameter;
class ExpParameters;
}  // namespace Store

namespace Main {

// One parameter a user can filter by: from a map entry (owned by the map) or from a parameter found
// in the loaded results, for which the choice makes an entry of its own. That entry is shared by the
// choice's copies, so a copy stays whole after the list it came from is refilled.
class FilterParameterInfo {
public:
    FilterParameterInfo(const ParameterMapEntry* mapEntry, const QString& elementName, const QString& parameterName,
                        const Store::ExpParameter* parameter);

    QString getDisplayLabel() const { return displayLabel; }
    QString getElementName() const { return elementName; }
    QString getParameterName() const { return parameterName; }
    const ParameterMapEntry* getMapEntry() const { return mapEntry; }
    const ParameterMapEntry* getOwnEntry() const { return ownEntry.get(); }
    QString getMin() const;
    QString getMax() const;
    QString getUnit() const;
    QString getType() const;

private:
    QString displayLabel;
    QString elementName;
    QString parameterName;
    const ParameterMapEntry* mapEntry;
    std::shared_ptr<const ParameterMapEntry> ownEntry;
};

class FilterParameterInfoList : public QList<FilterParameterInfo> {
public:
    void fillFromMap(const ParameterMap* map);
    void fillFromParameters(const ParameterMap* map, const Store::ExpParameters* elParameters,
                            const Store::ExpParameters* axisParameters);
};

}  // namespace Main

#endif
