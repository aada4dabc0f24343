#include "Base/Values/Tableset.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Numeric/NumberText.h"

#include <algorithm>
#include <limits>

namespace Base {

namespace {

[[noreturn]] void throwIndexOutOfRange(int index)
{
    throw TablesetException(L"Index " + formatInt(index) + L" out of range in tableset");
}

void checkIndex(int index, size_t count)
{
    if (index < 0 || static_cast<size_t>(index) >= count) {
        throwIndexOutOfRange(index);
    }
}

bool isTrimmed(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

// The first `c` in [from, end), or npos.
size_t findIn(const String& text, wchar_t c, size_t from, size_t end)
{
    const size_t found = text.find(c, from);
    return found < end ? found : String::npos;
}

// Between a closing and the next opening bracket only blanks may stand.
bool onlyBlanksBetween(const String& text, size_t close, size_t open)
{
    for (size_t i = close + 1; i < open; ++i) {
        if (text[i] != L' ') {
            return false;
        }
    }
    return true;
}

void logError(const String& message)
{
    BASE_ERRLOG(getPackageName(), Error, message);
}

}  // namespace

void TablesetException::printToStream(std::wostream& stream) const
{
    stream << L"Exception:TablesetException\tMessage:" << getMessage() << std::endl;
}

int TablesetTriplet::getPoints() const
{
    if (m_step == 0) {
        throw MathException(L"Integer divide by zero");
    }
    // Computed in 64 bits: end - start may leave the int range, and INT_MIN / -1 traps.
    const int64_t points = (int64_t(m_end) - int64_t(m_start)) / int64_t(m_step) + 1;
    if (points > std::numeric_limits<int>::max() || points < std::numeric_limits<int>::min()) {
        throw MathException(L"Integer overflow");
    }
    return static_cast<int>(points);
}

std::unique_ptr<TablesetTriplet> TablesetTriplet::clone() const
{
    return std::make_unique<TablesetTriplet>(*this);
}

String TablesetTriplet::toString() const
{
    return L"[" + formatInt(m_start) + L"," + formatInt(m_end) + L"," + formatInt(m_step) + L"]";
}

TablesetElement::TablesetElement(int start, int end, int step)
{
    m_triplets.emplace_back(start, end, step);
}

const TablesetTriplet& TablesetElement::getTriplet(int index) const
{
    checkIndex(index, m_triplets.size());
    return m_triplets[static_cast<size_t>(index)];
}

std::unique_ptr<TablesetElement> TablesetElement::clone() const
{
    return std::make_unique<TablesetElement>(*this);
}

String TablesetElement::toString() const
{
    String text(L"(");
    for (const TablesetTriplet& triplet : m_triplets) {
        text += triplet.toString();
    }
    text += L")";
    return text;
}

bool TablesetElement::setByString(String text)
{
    return readElement(text, 0, text.size());
}

bool TablesetElement::readElement(const String& source, size_t begin, size_t end)
{
    // Works on the range in place: tablesets are read for every parameter of a file.
    while (begin < end && isTrimmed(source[begin])) {
        ++begin;
    }
    while (end > begin && isTrimmed(source[end - 1])) {
        --end;
    }
    if (begin == end || source[begin] != L'[') {
        return true;
    }
    const auto trimmedText = [&] { return String(source.substr(begin, end - begin)); };
    size_t open = begin;
    size_t close = findIn(source, L']', begin, end);
    while (true) {
        if (close == String::npos || close < open) {
            logError(L"Parantheses out of order in element string " + trimmedText());
            return true;
        }
        int parts[3] = {0, 0, 0};
        int count = 0;
        for (size_t piece = open + 1; piece <= close;) {
            size_t comma = findIn(source, L',', piece, close);
            if (comma == String::npos) {
                comma = close;
            }
            if (comma > piece) {
                if (count < 3) {
                    int32_t value = 0;
                    parts[count] = readLeadingInt(source.data() + piece, comma - piece, value) ? value : 0;
                }
                ++count;
            }
            piece = comma + 1;
        }
        if (count != 3) {
            logError(L"Insufficient number of elements in triplet " +
                     String(source.substr(open + 1, close - open - 1)));
            return true;
        }
        m_triplets.emplace_back(parts[0], parts[1], parts[2]);
        const size_t next = findIn(source, L'[', close, end);
        if (next == String::npos) {
            return false;
        }
        if (!onlyBlanksBetween(source, close, next)) {
            logError(L"Unexpected characters between ] [ in element string " + trimmedText());
            return true;
        }
        open = next;
        close = findIn(source, L']', close + 1, end);
    }
}

Tableset::ContentAsArray::ContentAsArray(int length)
    : m_start(static_cast<size_t>(std::max(length, 0))), m_stop(static_cast<size_t>(std::max(length, 0))),
      m_step(static_cast<size_t>(std::max(length, 0))), m_length(std::max(length, 0))
{
}

void Tableset::ContentAsArray::addTriplet(const TablesetTriplet& triplet)
{
    if (m_fill >= m_length) {
        throw TablesetException(L"Index " + formatInt(m_fill) + L" out of range in tableset");
    }
    const size_t at = static_cast<size_t>(m_fill);
    m_start[at] = triplet.getStart();
    m_stop[at] = triplet.getEnd();
    m_step[at] = triplet.getStep();
    ++m_fill;
}

void Tableset::ContentAsArray::addElement(const TablesetElement& element)
{
    for (int i = 0; i < element.getTripletCount(); ++i) {
        addTriplet(element.getTriplet(i));
    }
}

Tableset::Tableset(int start, int end, int step)
{
    m_elements.emplace_back(start, end, step);
}

const TablesetElement& Tableset::getElement(int index) const
{
    checkIndex(index, m_elements.size());
    return m_elements[static_cast<size_t>(index)];
}

int Tableset::getElementTripletCount(int index) const
{
    return getElement(index).getTripletCount();
}

const TablesetTriplet& Tableset::getElementTriplet(int elementIndex, int tripletIndex) const
{
    return getElement(elementIndex).getTriplet(tripletIndex);
}

void Tableset::addTriplet(int elementIndex, const TablesetTriplet& triplet)
{
    checkIndex(elementIndex, m_elements.size());
    m_elements[static_cast<size_t>(elementIndex)].addTriplet(triplet);
}

std::unique_ptr<Tableset> Tableset::clone() const
{
    return std::make_unique<Tableset>(*this);
}

String Tableset::toString() const
{
    if (m_elements.empty()) {
        return L"empty";
    }
    String text;
    for (const TablesetElement& element : m_elements) {
        text += element.toString();
    }
    return text;
}

void Tableset::setByString(String text)
{
    text.trim();
    if (text.empty() || text[0] != L'(') {
        m_elements.clear();
        return;
    }
    std::vector<TablesetElement> elements;
    size_t open = 0;
    size_t close = text.find(L')');
    while (true) {
        if (close == String::npos || close < open) {
            logError(L"Parantheses out of order in tableset string  " + text);
            return;
        }
        TablesetElement element;
        if (element.readElement(text, open + 1, close)) {
            return;
        }
        elements.push_back(element);
        const size_t next = text.find(L'(', close);
        if (next == String::npos) {
            break;
        }
        if (!onlyBlanksBetween(text, close, next)) {
            logError(L"Unexpected charakters between ) ( in tableset string " + text);
            return;
        }
        open = next;
        close = text.find(L')', close + 1);
    }
    m_elements.swap(elements);
}

std::unique_ptr<Tableset::ContentAsArray> Tableset::getContentForDataObjects() const
{
    if (m_elements.empty()) {
        return nullptr;
    }
    auto content = std::make_unique<ContentAsArray>(m_elements.front().getTripletCount());
    content->addElement(m_elements.front());
    return content;
}

}  // namespace Base
