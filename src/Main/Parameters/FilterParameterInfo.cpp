/*
 * Builds the list of parameters a user can filter by, from the parameter map alone or from the map
 * matched against loaded results. Each choice points to its map entry, so the map has to outlive
 * the list and its copies. A choice made from a found parameter also carries an entry of its own,
 * with that parameter's type and unit.
 */
#include "Main/Parameters/FilterParameterInfo.h"

#include "Main/Strings/StringConversions.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"

namespace Main {

FilterParameterInfo::FilterParameterInfo(const ParameterMapEntry* entry, const QString& element, const QString& name,
                                         const Store::ExpParameter* parameter)
    : displayLabel(entry != nullptr ? entry->getLabel() : QString()),
      elementName(element),
      parameterName(name),
      mapEntry(entry)
{
    // Without a label from the map, element and name make one, such as "Stage : Gain".
    if (displayLabel.isEmpty()) {
        displayLabel = element + QStringLiteral(" : ") + name;
    }
    if (parameter != nullptr) {
        const QString type = parameter->getValue() != nullptr ? toQString(parameter->getValue()->getType()) : QString();
        // Built through a non-const pointer because the reference still has to be added; the
        // member then shares it as const. A parameter without a value gives an empty type.
        auto own = std::make_shared<ParameterMapEntry>(displayLabel, type, toQString(parameter->getUnit()));
        own->addReference(element, name);
        ownEntry = own;
    }
}

QString FilterParameterInfo::getMin() const
{
    return mapEntry != nullptr ? mapEntry->getMin() : QString();
}

QString FilterParameterInfo::getMax() const
{
    return mapEntry != nullptr ? mapEntry->getMax() : QString();
}

QString FilterParameterInfo::getUnit() const
{
    return mapEntry != nullptr ? mapEntry->getUnit() : QString();
}

// The map's type wins if it has one; otherwise the type of the found parameter is used. Limits and
// unit have no such fallback and come from the map entry.
QString FilterParameterInfo::getType() const
{
    if (mapEntry != nullptr && !mapEntry->getType().isEmpty()) {
        return mapEntry->getType();
    }
    return ownEntry != nullptr ? ownEntry->getType() : QString();
}

void FilterParameterInfoList::fillFromMap(const ParameterMap* map)
{
    clear();
    if (map == nullptr) {
        return;
    }
    for (int i = 0; i < map->getCount(); ++i) {
        // Each map entry gives one choice, named after its first reference, so no entry may have
        // an empty reference list.
        const ParameterReference& first = map->getReferences(i)->first();
        append(FilterParameterInfo(map->getEntry(i), first.first, first.second, nullptr));
    }
}

// Without any loaded parameter sets the whole map is offered. Otherwise an entry appears just when
// one of its references finds a parameter.
void FilterParameterInfoList::fillFromParameters(const ParameterMap* map, const Store::ExpParameters* elParameters,
                                                 const Store::ExpParameters* axisParameters)
{
    const bool noElements = elParameters == nullptr || elParameters->getParameterSets().empty();
    const bool noAxes = axisParameters == nullptr || axisParameters->getParameterSets().empty();
    if (noElements && noAxes) {
        fillFromMap(map);
        return;
    }
    clear();
    if (map == nullptr) {
        return;
    }
    for (int i = 0; i < map->getCount(); ++i) {
        for (const ParameterReference& mapReference : *map->getReferences(i)) {
            const Base::String element = toBaseString(mapReference.first);
            const Base::String pattern = toBaseString(mapReference.second);
            std::vector<const Store::ExpParameter*> found;
            // Axis matches are put before element matches, so found.front() below prefers an axis
            // parameter.
            if (axisParameters != nullptr) {
                found = axisParameters->getParameters(element, pattern, -1);
            }
            if (elParameters != nullptr) {
                const std::vector<const Store::ExpParameter*> more = elParameters->getParameters(element, pattern, -1);
                found.insert(found.end(), more.begin(), more.end());
            }
            if (found.empty()) {
                continue;
            }
            // A "*" reference adds a choice for each parameter found, and the search goes on with
            // the entry's next reference.
            if (mapReference.second == QLatin1String("*")) {
                for (const Store::ExpParameter* parameter : found) {
                    append(FilterParameterInfo(map->getEntry(i), mapReference.first, toQString(parameter->getName()),
                                               parameter));
                }
                continue;
            }
            // A reference with a name adds its first match and ends the entry, so references after
            // it act as alternatives: if the first of two is found, the second is not looked up.
            append(FilterParameterInfo(map->getEntry(i), mapReference.first, toQString(found.front()->getName()),
                                       found.front()));
            break;
        }
    }
}

}  // namespace Main
