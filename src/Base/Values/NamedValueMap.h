#ifndef BASE_NAMEDVALUEMAP_H
#define BASE_NAMEDVALUEMAP_H

#include "Base/Core/InstanceTracer.h"
#include "Base/Values/Value.h"

#include <map>
#include <memory>
#include <ostream>

namespace Base {

// Named values, ordered by name (code unit order), each held as the map's own copy.
//
// Tag form: one <name="…" type="…" value="…"> per entry. String values are written in
// base64; in names and other value texts the characters &, < and " are written as the
// character references &amp; &lt; &quot; so that every text reads back as written (texts
// without them are written unchanged).
class NamedValueMap : public InstanceTracer<NamedValueMap, 100, 2> {
public:
    using Entries = std::map<String, std::unique_ptr<Value>>;
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;
    using reverse_iterator = Entries::reverse_iterator;
    using const_reverse_iterator = Entries::const_reverse_iterator;

    NamedValueMap() = default;
    NamedValueMap(const NamedValueMap& other);
    NamedValueMap& operator=(const NamedValueMap& other);
    virtual ~NamedValueMap() = default;

    std::unique_ptr<NamedValueMap> clone() const;
    // True when every entry of this map has an entry of that name in the other map that
    // this entry's value finds equal; entries only the other map has are not looked at.
    bool operator==(const NamedValueMap& other) const;
    bool operator!=(const NamedValueMap& other) const { return !(*this == other); }

    bool has(const String& name) const { return m_entries.count(name) != 0; }
    // Stores a copy, replacing a value stored under that name.
    void set(const String& name, const Value& value);
    // Throws Exception "Invalid access to name value pair." for a missing name.
    const Value& get(const String& name) const;
    Value* find(const String& name);
    const Value* find(const String& name) const;
    size_t size() const { return m_entries.size(); }
    // Removes the entry and destroys its value.
    void erase(iterator position) { m_entries.erase(position); }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    reverse_iterator rbegin() { return m_entries.rbegin(); }
    reverse_iterator rend() { return m_entries.rend(); }
    const_reverse_iterator rbegin() const { return m_entries.rbegin(); }
    const_reverse_iterator rend() const { return m_entries.rend(); }

    // "{a: 1, b: true}", or "<empty NamedValueMap>".
    std::wostream& toStream(std::wostream& stream) const;
    String toString() const;
    // Adds the entries of a tag form, replacing entries of the same names; other entries stay.
    void fromString(const String& text);

private:
    Entries m_entries;
};

std::wostream& operator<<(std::wostream& stream, const NamedValueMap& map);

}  // namespace Base

#endif
