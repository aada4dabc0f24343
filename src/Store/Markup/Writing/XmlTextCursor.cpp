#include "Store/Markup/Writing/XmlTextCursor.h"

#include <algorithm>

namespace Store {

namespace {

// The least room a cursor starts with: a document of a few lines grows once at most.
constexpr size_t initialRoom = 4096;

}  // namespace

XmlTextCursor::XmlTextCursor(std::string& text) : m_text(text)
{
    const size_t used = text.size();
    // The text's whole capacity is room already: no part waits for a step of growth before it.
    text.resize(std::max({text.capacity(), used + initialRoom}));
    m_at = &text[0] + used;
    m_end = &text[0] + text.size();
}

XmlTextCursor::~XmlTextCursor()
{
    m_text.resize(getSize());
}

void XmlTextCursor::grow(size_t count)
{
    const size_t used = getSize();
    // Doubling keeps the copies of a growing document to about its length in all.
    m_text.resize(std::max(m_text.size() * 2, used + count));
    m_at = &m_text[0] + used;
    m_end = &m_text[0] + m_text.size();
}

}  // namespace Store
