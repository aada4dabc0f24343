#include "Store/Markup/Writing/XmlTextCursor.h"

#include "Store/Markup/DocumentFiles/XmlOutputFile.h"

#include <stdexcept>

namespace Store {

namespace {

// Large enough that handing it on costs little for each part and that the writing to a file, which
// crowds the processor's caches, interrupts a long document only a few times; small enough to stay in
// the processor's second-level cache while it fills (64 KB measured 0.5 ms slower for a 4 MB document).
constexpr size_t bufferSize = 1024 * 1024;

}  // namespace

XmlTextCursor::XmlTextCursor(std::string& text) : m_text(&text), m_file(nullptr), m_buffer(new char[bufferSize])
{
    m_at = m_buffer.get();
    m_end = m_at + bufferSize;
}

XmlTextCursor::XmlTextCursor(XmlOutputFile& file) : m_text(nullptr), m_file(&file), m_buffer(new char[bufferSize])
{
    m_at = m_buffer.get();
    m_end = m_at + bufferSize;
}

XmlTextCursor::~XmlTextCursor() = default;

size_t XmlTextCursor::getHandedSize() const
{
    return m_file != nullptr ? m_file->getSize() : m_text->size();
}

void XmlTextCursor::finish()
{
    if (m_file != nullptr) {
        m_file->writeAhead(m_buffer.get(), static_cast<size_t>(m_at - m_buffer.get()));
    } else {
        m_text->append(m_buffer.get(), m_at);
    }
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
    const size_t handed = getHandedSize();
    if (size >= handed) {
        m_at = m_buffer.get() + (size - handed);
        return;
    }
    if (m_file != nullptr) {
        throw std::logic_error("the text cursor cannot take back what its file has written");
    }
    m_text->resize(size);
    m_at = m_buffer.get();
}

}  // namespace Store
