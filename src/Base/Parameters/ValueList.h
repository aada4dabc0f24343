#ifndef BASE_VALUELIST_H
#define BASE_VALUELIST_H

#include "Base/Values/Value.h"

#include <memory>
#include <ostream>
#include <vector>

namespace Base {

// An owning list of values in insertion order; empty (null) entries are allowed and kept.
class ValueList {
public:
    ValueList() = default;
    // Copies of the given values; the caller keeps its own.
    explicit ValueList(const std::vector<Value*>& values);
    ValueList(const ValueList& other);
    ValueList& operator=(const ValueList& other);
    ~ValueList();

    // Takes ownership of the value, which may be null.
    void addValue(std::unique_ptr<Value> value);
    // Appends a clone of every entry, or a null entry for a null one.
    void addValues(const std::vector<Value*>& values);
    // The values stay owned by the list.
    const std::vector<Value*>& getValues() const { return m_values; }
    void clear();
    size_t getNumberOfEntries() const { return m_values.size(); }
    size_t getNumberOfNotNullEntries() const;
    std::wostream& printToStream(std::wostream& stream) const;

private:
    std::vector<Value*> m_values;
};

}  // namespace Base

#endif
