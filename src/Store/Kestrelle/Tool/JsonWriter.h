#ifndef STORE_KESTRELLE_TOOLS_JSONWRITER_H
#define STORE_KESTRELLE_TOOLS_JSONWRITER_H

#include "Base/Core/String.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace LoadDump {

// Writes one JSON document to a stream as it is built, with two blanks of indentation per level.
// Texts are written as UTF-8; doubles with 17 significant digits in the C locale, the non-finite
// ones as the texts "NaN", "Infinity" and "-Infinity".
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : m_out(out) { }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next member of the object being written.
    void key(const char* name);

    void value(int64_t number);
    void value(double number);
    void value(bool flag);
    void value(const Base::String& text);
    void value(const std::string& text);
    void null();

    template <class T> void member(const char* name, const T& content)
    {
        key(name);
        value(content);
    }

private:
    void beginValue();
    void newLine();
    void writeText(const std::string& utf8);

    std::ostream& m_out;
    // Per open level: whether it already holds an element.
    std::vector<bool> m_levels;
    bool m_afterKey = false;
};

}  // namespace LoadDump

#endif
