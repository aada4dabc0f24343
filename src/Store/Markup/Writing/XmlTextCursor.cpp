#include "Store/Markup/Writing/XmlTextCursor.h"

namespace Store {

namespace {

// Large enough that appending it to the text costs little for each part, small enough to stay in the
// processor's cache while it fills.
constexpr size_t bufferSize = 64 * 1024;

}  // namespace

XmlTextCursor::XmlTextCursor(std::string& text) : m_text(text), m_buffer(new char[bufferSize])
{
    m_at = m_buffer.get();
    m_end = m_at + bufferSize;
}

XmlTextCursor::~XmlTextCursor() = default;

void XmlTextCursor::finish()
{
    m_text.append(m_buffer.get(), m_at);
    m_at = m_buffer.get();
}

void XmlTextCursor::makeRoom(size_t count)
{
    finish();
    if (static_cast<size_t>(m_end - m_at) < count) {
        // A part larger than the buffer (a text value of many thousand characters) gets a buffer of its size.
        m_buffer.reset(new char[count]);
        m_at = m_buffer.get();
        m_end = m_at + count;
    }
}

void XmlTextCursor::setSize(size_t size)
{
    if (size >= m_text.size()) {
        m_at = m_buffer.get() + (size - m_text.size());
        return;
    }
    m_text.resize(size);
    m_at = m_buffer.get();
}

}  // namespace Store
