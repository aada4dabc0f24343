/*
 * Streams JSON straight to the output and remembers just enough to place commas, line breaks and
 * indentation. Values, keys and opening brackets pass through beginValue, which reads m_levels for
 * the open levels and m_afterKey for a value that belongs on its key's line. Calls must nest
 * properly, and inside an object each value needs a key before it.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace LoadDump {

void JsonWriter::newLine()
{
    m_out << '\n' << std::string(2 * m_levels.size(), ' ');
}

void JsonWriter::beginValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_levels.empty()) {
        // In an array of 1 and 2, the 1 finds false and sets it, so the 2 writes the comma.
        if (m_levels.back()) {
            m_out << ',';
        }
        m_levels.back() = true;
        newLine();
    }
}

void JsonWriter::beginObject()
{
    beginValue();
    m_out << '{';
    m_levels.push_back(false);
}

void JsonWriter::endObject()
{
    const bool filled = m_levels.back();
    // Popped before newLine, so that the closing bracket is indented like the line that opened the
    // object.
    m_levels.pop_back();
    if (filled) {
        newLine();
    }
    m_out << '}';
    if (m_levels.empty()) {
        m_out << '\n';
    }
}

void JsonWriter::beginArray()
{
    beginValue();
    m_out << '[';
    m_levels.push_back(false);
}

void JsonWriter::endArray()
{
    const bool filled = m_levels.back();
    m_levels.pop_back();
    if (filled) {
        newLine();
    }
    m_out << ']';
}

void JsonWriter::key(const char* name)
{
    beginValue();
    writeText(name);
    m_out << ": ";
    m_afterKey = true;
}

void JsonWriter::value(int64_t number)
{
    beginValue();
    m_out << number;
}

void JsonWriter::value(double number)
{
    if (std::isnan(number)) {
        // The explicit std::string matters: a bare literal would convert to bool and pick that
        // overload.
        value(std::string("NaN"));
        return;
    }
    if (std::isinf(number)) {
        value(std::string(number > 0 ? "Infinity" : "-Infinity"));
        return;
    }
    beginValue();
    char text[64];
    // to_chars writes no terminating zero, hence the write by length. 0.1 comes out as
    // 0.10000000000000001.
    const auto result = std::to_chars(text, text + sizeof text, number, std::chars_format::general, 17);
    m_out.write(text, result.ptr - text);
}

void JsonWriter::value(bool flag)
{
    beginValue();
    m_out << (flag ? "true" : "false");
}

void JsonWriter::value(const Base::String& text)
{
    value(text.getString(false));
}

void JsonWriter::value(const std::string& text)
{
    beginValue();
    writeText(text);
}

void JsonWriter::null()
{
    beginValue();
    m_out << "null";
}

void JsonWriter::writeText(const std::string& utf8)
{
    m_out << '"';
    for (const char character : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(character);
        switch (character) {
        case '"': m_out << "\\\""; break;
        case '\\': m_out << "\\\\"; break;
        case '\n': m_out << "\\n"; break;
        case '\r': m_out << "\\r"; break;
        case '\t': m_out << "\\t"; break;
        default:
            if (byte < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                m_out << escape;
            } else {
                m_out << character;
            }
        }
    }
    m_out << '"';
}

}  // namespace LoadDump
