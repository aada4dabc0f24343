#ifndef BASE_PARAMETERSET_H
#define BASE_PARAMETERSET_H

#include "Base/Core/String.h"
#include "Base/Parameters/ParameterArrayImpl.h"
#include "Base/Parameters/ParameterImpl.h"
#include "Base/Units/UnitType.h"
#include "Base/Values/Value.h"
#include "Base/Values/XYPair.h"

#include <map>
#include <memory>
#include <vector>

namespace Base {

// The parameters of a component: single parameters reached by a unique name and a unique
// index, and parameter arrays reached by name. A name with a full stop is an element name
// ("Bias.2": array Bias, index 2) wherever an operation routes on it; the value and bound
// writers then address the array instead of a single parameter of that name.
//
// The set owns what it builds. Pointers and references it hands out stay valid until the set
// is destroyed, except that an array and its elements go when the array is removed or replaced
// by a new array of the same name, and an element goes when its array removes it.
//
// The set takes no lock: its tables are changed only while no other thread uses it.
class ParameterSet {
public:
    explicit ParameterSet(String name);
    // The copy has its own copies of every parameter and array.
    ParameterSet(const ParameterSet& other);
    ParameterSet& operator=(const ParameterSet& other);
    virtual ~ParameterSet();

    // The name given at construction.
    const String& getName() const { return m_name; }

    // Each add operation refuses with Exception a name or index that a single parameter holds
    // already; the set is then unchanged.
    void addIntegerParameter(String name, String description, unsigned int index, int value, int minimum, int maximum,
                             UnitType unit, String parent);
    void addDoubleParameter(String name, String description, unsigned int index, double value, double minimum,
                            double maximum, UnitType unit, String parent);
    void addBooleanParameter(String name, String description, unsigned int index, bool value, String parent);
    void addTriggerParameter(String name, String description, unsigned int index, String parent);
    void addStringParameter(String name, String description, unsigned int index, String value, String parent);
    // The selected index must be a valid position, or the enumeration's ValueException is thrown.
    void addEnumParameter(String name, String description, unsigned int index, const std::vector<String>& names,
                          unsigned int selected, String parent);
    void addRangeSelectorParameter(String name, String description, unsigned int index,
                                   const std::vector<XYPair>& ranges, unsigned int selected, String parent);
    void addPairParameter(String name, String description, unsigned int index, const XYPair& value, double xMinimum,
                          double xMaximum, double yMinimum, double yMaximum, UnitType unit, String parent);
    void addDoubleVectorParameter(String name, String description, unsigned int index, UnitType unit, String parent);
    void addUchar8VectorParameter(String name, String description, unsigned int index, UnitType unit, String parent);
    void addDoubleArrayParameter(String name, String description, unsigned int index,
                                 const std::vector<unsigned int>& dimensions, String parent);

    // Each replaces and destroys an array already held under the name.
    void addBooleanParameterArray(String name, String description, bool value, String parent);
    void addIntegerParameterArray(String name, String description, int value, int minimum, int maximum, UnitType unit,
                                  String parent);
    void addDoubleParameterArray(String name, String description, double value, double minimum, double maximum,
                                 UnitType unit, String parent);
    void addTriggerParameterArray(String name, String description, String parent);
    void addStringParameterArray(String name, String description, String value, String parent);
    // The selected index must be below the number of names, or ValueException is thrown.
    void addEnumParameterArray(String name, String description, const std::vector<String>& names, unsigned int selected,
                               String parent);
    void addRangeSelectorParameterArray(String name, String description, const std::vector<XYPair>& ranges,
                                        unsigned int selected, String parent);
    void addPairParameterArray(String name, String description, const XYPair& value, double xMinimum, double xMaximum,
                               double yMinimum, double yMaximum, UnitType unit, String parent);

    // A locked single parameter ignores the write silently.
    void setValue(String name, const Value* value);
    void setValue(String name, const Value& value);
    void setValue(unsigned int index, const Value& value);
    void enforceValue(String name, const Value& value);
    // For an element name these address an array of exactly that name, so they normally do
    // nothing; element bounds are set on the element itself.
    void setMinimum(String name, const Value* value);
    void setMaximum(String name, const Value* value);
    void setRange(String name, const Value* minimum, const Value* maximum);
    const Value& getMinimum(String name);
    const Value& getMaximum(String name);
    void lock(String name);
    void unlock(String name);
    bool isLocked(String name);
    // Single parameters only, in ascending order of names.
    std::vector<String> getParameterNames() const;
    bool hasParameter(String name) const;
    // An element by element name, else the single parameter of the whole name.
    ParameterImpl* getParameter(String name);
    ParameterImpl* getParameter(unsigned int index);

    void removeParameterArray(String name);
    unsigned int getParameterArraySize(String name) const;
    // Null when the array has no element at the index.
    Value* getParameterArrayValue(String name, unsigned int index);
    void addEntriesToParameterArray(String name, unsigned int count, unsigned int position);
    void removeEntriesFromParameterArray(String name, unsigned int count, unsigned int position);
    unsigned int getParameterArrayCount() const;
    void lockParameterArray(String name, bool locked);
    bool isParameterArrayLocked(String name) const;
    const Value& getParameterArrayMinimum(String name) const;
    const Value& getParameterArrayMaximum(String name) const;
    ParameterArrayImpl& getParameterArray(String name);
    bool hasParameterArray(String name) const;
    // False when no array bears exactly that name; otherwise the array's template changes.
    bool setParameterArrayMinimum(String name, const Value& value);
    bool setParameterArrayMaximum(String name, const Value& value);
    bool setParameterArrayRange(String name, const Value& minimum, const Value& maximum);
    void addParameterArrayListener(String name, ParameterArrayListener& listener);
    void removeParameterArrayListener(String name, ParameterArrayListener& listener);
    // Only the arrays held at the time of the call.
    void addParameterArrayListener(ParameterArrayListener* listener);
    void removeParameterArrayListener(ParameterArrayListener* listener);

    bool isParameterArrayValue(String name) const;
    // Null when the name is no element name or names no existing element. An index piece that
    // is no number throws the Integer's ValueException.
    ParameterImpl* getParameterFromPArray(String elementName);
    // Sets the element's value (enforced or obeying its lock) and tells the array's listeners
    // when the given value differs from the element's value before. False when there is no
    // such element.
    bool setParameterArrayValue(String elementName, const Value* value, bool enforce);
    bool setParameterArrayValue(String elementName, const Value& value, bool enforce);
    String getParameterName(String arrayName, unsigned int index) const;

private:
    using Parameters = std::map<String, std::unique_ptr<ParameterImpl>>;
    using Arrays = std::map<String, std::unique_ptr<ParameterArrayImpl>>;

    void checkFree(const String& name, unsigned int index, const String& nameTail, const wchar_t* kindWord) const;
    void insertParameter(std::unique_ptr<ParameterImpl> parameter, unsigned int index, const String& description,
                         const Value& value, const Value* minimum, const Value* maximum, const UnitType* unit,
                         ValueType type, const String& parent);
    void insertArray(const String& name, const String& description, const String& parent, UnitType unit, ValueType type,
                     const Value& value, const Value& minimum, const Value& maximum);
    ParameterImpl& findParameter(const String& name, const wchar_t* tail) const;
    ParameterArrayImpl& findArray(const String& name) const;
    ParameterArrayImpl* findArrayOrNull(const String& name) const;
    void clear();

    std::map<unsigned int, String> m_indexes;
    Parameters m_parameters;
    String m_name;
    Arrays m_arrays;
};

}  // namespace Base

#endif
