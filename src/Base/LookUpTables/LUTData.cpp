/*
 * Holds a table of texts with row and column headers, edits and sorts it, and converts it to and
 * from a comma-separated text form. The state is two header vectors and m_cells, which has one
 * vector per row header with one cell per column header; every edit of a header vector must change
 * m_cells in step, because range checks look only at the headers. Invalid arguments are logged and
 * thrown by refuse. stream2lut and lut2Stream share the rules of checkWritableFields, so what is
 * written can be read back. Listeners are told by setData, setHeaderData and stream2lut, not by
 * the methods that add, remove, sort or resize.
 */
#include "Base/LookUpTables/LUTData.h"

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Numeric/NumberText.h"

#include <string>
#include <utility>

namespace Base {

namespace {

// Takes two texts because the logged and the thrown wording differ for some errors. Being
// noreturn, it lets callers go on after the call as if the check had passed.
[[noreturn]] void refuse(const String& logText, const String& exceptionText)
{
    BASE_ERRLOG(getPackageName(), Error, logText);
    throw Exception(exceptionText);
}

[[noreturn]] void refuse(const String& text)
{
    refuse(text, text);
}

String number(int value)
{
    return String(std::to_wstring(value));
}

// Leading number of the text; a text that does not begin with one counts as 0.
double headerValue(const String& text)
{
    double value = 0.0;
    return readLeadingDouble(text, value) ? value : 0.0;
}

// The line feed is refused anywhere in a field by isWritableField; the other three matter only at
// the ends of a line.
bool isBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n';
}

// The text form has no quoting: the reader splits at commas and line feeds, drops empty
// fields and trims blanks from the ends of each line. A field is written only when it comes
// back unchanged, so blanks are refused only at the two ends of a line.
bool isWritableField(const String& text, bool startsLine, bool endsLine)
{
    // "a b" passes anywhere, while " a" fails as a row header, which starts its line, but passes
    // as a cell in the middle.
    return !text.empty() && text.find_first_of(L",\n") == String::npos && !(startsLine && isBlank(text.front())) &&
        !(endsLine && isBlank(text.back()));
}

// Starts with "<" because callers put it straight after an index, as in "Cell >0<, >2< cannot be
// written".
const wchar_t* const unwritableField =
    L"< cannot be written as LUT text: a field must not be empty or hold a comma or a line feed, "
    L"and a line must not begin or end with a blank.";

// Refuses, naming the first one, any field that would not read back from the text form.
void checkWritableFields(const std::vector<String>& columnHeaders, const std::vector<String>& rowHeaders,
                         const std::vector<std::vector<String>>& cells)
{
    // Relies on cells having a row for each row header and a cell for each column header, since it
    // indexes them without a check.
    const size_t columns = columnHeaders.size();
    for (size_t c = 0; c < columns; ++c) {
        // A column header never starts its line, not even the first: lut2Stream writes a blank and
        // a comma before it. Only the last one ends the line.
        if (!isWritableField(columnHeaders[c], false, c + 1 == columns)) {
            refuse(L"Column header >" + number(static_cast<int>(c)) + unwritableField);
        }
    }
    for (size_t r = 0; r < rowHeaders.size(); ++r) {
        if (!isWritableField(rowHeaders[r], true, false)) {
            refuse(L"Row header >" + number(static_cast<int>(r)) + unwritableField);
        }
        for (size_t c = 0; c < columns; ++c) {
            if (!isWritableField(cells[r][c], false, c + 1 == columns)) {
                refuse(L"Cell >" + number(static_cast<int>(r)) + L"<, >" + number(static_cast<int>(c)) +
                       unwritableField);
            }
        }
    }
}

}  // namespace

LUTData::LUTData() : m_horizontalAddRemove(true), m_verticalAddRemove(true)
{
}

LUTData::LUTData(const LUTData& other)
    : ILUTData(), ObservedSubject<ILUTListener, ILUTListener::LUTEvents>(other),
      m_horizontalAddRemove(other.m_horizontalAddRemove), m_verticalAddRemove(other.m_verticalAddRemove),
      m_columnHeaders(other.m_columnHeaders), m_rowHeaders(other.m_rowHeaders), m_cells(other.m_cells)
{
}

// The self-check spares copying a table onto itself. The body itself makes no call to lutChanged.
LUTData& LUTData::operator=(const LUTData& other)
{
    if (this != &other) {
        ObservedSubject<ILUTListener, ILUTListener::LUTEvents>::operator=(other);
        m_horizontalAddRemove = other.m_horizontalAddRemove;
        m_verticalAddRemove = other.m_verticalAddRemove;
        m_columnHeaders = other.m_columnHeaders;
        m_rowHeaders = other.m_rowHeaders;
        m_cells = other.m_cells;
    }
    return *this;
}

LUTData::~LUTData() = default;

// An Orientation can be made from any int32_t by a cast. The code elsewhere takes whatever is not
// Vertical as Horizontal, so this check has to come first.
void LUTData::checkOrientation(Orientation orientation) const
{
    if (orientation != Vertical && orientation != Horizontal) {
        refuse(L"Invalid Orientation.");
    }
}

std::vector<String>& LUTData::headers(Orientation orientation)
{
    checkOrientation(orientation);
    return orientation == Vertical ? m_rowHeaders : m_columnHeaders;
}

// The row is checked before the column, so when both are out of range the row is the one reported.
String LUTData::getData(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_rowHeaders.size())) {
        refuse(L"Invalid Row Index >" + number(row) + L"<");
    }
    if (column < 0 || column >= static_cast<int>(m_columnHeaders.size())) {
        refuse(L"Invalid Column Index >" + number(column) + L"<", L"Invalid Column INdex >" + number(column) + L"<");
    }
    return m_cells[row][column];
}

void LUTData::setData(int row, int column, const String& text)
{
    // Called only for its range checks, which throw before the cell is touched; the text it
    // returns is dropped.
    getData(row, column);
    String& cell = m_cells[row][column];
    // Writing the text a cell already holds causes no notification.
    if (cell != text) {
        cell = text;
        notifyListeners(&ILUTListener::lutChanged, ILUTListener::DataChanged);
    }
}

int LUTData::getCount(Orientation orientation) const
{
    checkOrientation(orientation);
    return static_cast<int>(orientation == Vertical ? m_rowHeaders.size() : m_columnHeaders.size());
}

const std::vector<String>& LUTData::getHeaderData(Orientation orientation) const
{
    checkOrientation(orientation);
    return orientation == Vertical ? m_rowHeaders : m_columnHeaders;
}

String LUTData::getHeaderData(Orientation orientation, int index) const
{
    if (index < 0 || index >= getCount(orientation)) {
        refuse(L"Invalid index >" + number(index) + L"<", L"Invalid Index >" + number(index) + L"<");
    }
    return getHeaderData(orientation)[index];
}

// The header stays at its index even if its new value breaks a sorted order. Unlike setData, this
// notifies even when the text is unchanged.
void LUTData::setHeaderData(Orientation orientation, int index, const String& text)
{
    getHeaderData(orientation, index);
    headers(orientation)[index] = text;
    notifyListeners(&ILUTListener::lutChanged,
                    orientation == Vertical ? ILUTListener::VerticalHeaderChanged
                                            : ILUTListener::HorizontalHeaderChanged);
}

// With sorted set, position is ignored and the place follows from the headers' numeric values;
// this assumes they are already ascending. Otherwise position may run from 0 to the count, where
// the count means appending.
void LUTData::addHeader(Orientation orientation, const String& name, int position, bool sorted, SortOrder order)
{
    std::vector<String>& target = headers(orientation);
    const int count = static_cast<int>(target.size());
    int index = 0;
    if (!sorted) {
        if (position < 0 || position > count) {
            refuse(L"Invalid Insert Position >" + number(position) + L"<",
                   L"Invalid Insert Position " + number(position) + L"<");
        }
        index = position;
    } else if (order == Ascending) {
        // Stops at the first header that is not smaller, so the new one goes before its equals:
        // adding 2 to 1, 2, 2, 5 gives index 1.
        const double value = headerValue(name);
        while (index < count && headerValue(target[index]) < value) {
            ++index;
        }
    } else if (order == Descending) {
        // The table only ever sorts ascending (see sortHeader), so this scan from the end keeps
        // that order as well, placing the new header after those of equal value.
        const double value = headerValue(name);
        // Counts the larger headers from the end: adding 2 to 1, 2, 2, 5 passes only the 5, so the
        // index is 4 - 1 = 3, behind both equals.
        int passed = 0;
        while (passed < count && value < headerValue(target[count - 1 - passed])) {
            ++passed;
        }
        index = count - passed;
    } else {
        refuse(L"Invalid Sort Order.");
    }

    // The header goes in first, then the matching empty cells at the same index: one in each row
    // for a column, or a whole row as wide as the current column headers.
    target.insert(target.begin() + index, name);
    if (orientation == Horizontal) {
        for (std::vector<String>& row : m_cells) {
            row.insert(row.begin() + index, String());
        }
    } else {
        m_cells.insert(m_cells.begin() + index, std::vector<String>(m_columnHeaders.size()));
    }
}

// Removes the header's cells along with it, so the texts in that row or column are lost.
void LUTData::removeHeader(Orientation orientation, int index)
{
    if (index < 0 || index >= getCount(orientation)) {
        refuse(L"Invalid Position Value >" + number(index) + L"<");
    }
    std::vector<String>& target = headers(orientation);
    target.erase(target.begin() + index);
    if (orientation == Horizontal) {
        for (std::vector<String>& row : m_cells) {
            row.erase(row.begin() + index);
        }
    } else {
        m_cells.erase(m_cells.begin() + index);
    }
}

// A selection sort, always ascending, whatever order is passed. The numeric values are read once
// up front and swapped along with the headers, so no text is parsed again during the sort.
void LUTData::sortHeader(Orientation orientation, SortOrder)
{
    const std::vector<String>& target = headers(orientation);
    std::vector<double> values;
    values.reserve(target.size());
    for (const String& header : target) {
        values.push_back(headerValue(header));
    }
    const int count = static_cast<int>(values.size());
    for (int i = 0; i < count; ++i) {
        int smallest = i;
        for (int k = i + 1; k < count; ++k) {
            // The strict comparison avoids needless exchanges among equals, yet their order may
            // still change: values 2, 2, 1 swap the first 2 with the 1, which puts it behind the
            // second.
            if (values[k] < values[smallest]) {
                smallest = k;
            }
        }
        if (smallest > i) {
            exchangeHeader(orientation, i, smallest);
            std::swap(values[i], values[smallest]);
        }
    }
}

// Moves the cells with their headers, so each text stays under the same pair of headers. Rows are
// swapped as whole vectors, columns cell by cell in every row.
void LUTData::exchangeHeader(Orientation orientation, int i, int j)
{
    if (i == j) {
        return;
    }
    if (i < 0 || j < 0 || i >= getCount(orientation) || j >= getCount(orientation)) {
        refuse(L"Invalid Positions >" + number(i) + L"<, >" + number(j) + L"<");
    }
    std::vector<String>& target = headers(orientation);
    std::swap(target[i], target[j]);
    if (orientation == Horizontal) {
        for (std::vector<String>& row : m_cells) {
            std::swap(row[i], row[j]);
        }
    } else {
        std::swap(m_cells[i], m_cells[j]);
    }
}

// Takes the column count first, unlike getData, which takes the row first. Existing content within
// the new size is kept: init(2, 3) on a table of 3 columns and 2 rows drops the last column and
// adds an empty third row.
void LUTData::init(int columnCount, int rowCount)
{
    if (columnCount < 0 || rowCount < 0) {
        refuse(L"Invalid Header Count >" + number(columnCount) + L"<, >" + number(rowCount) + L"<");
    }
    m_columnHeaders.resize(columnCount);
    m_rowHeaders.resize(rowCount);
    resizeData();
}

// Brings m_cells to the size the headers give. Rows come first, so that newly added ones also get
// their cells in the loop.
void LUTData::resizeData()
{
    m_cells.resize(m_rowHeaders.size());
    for (std::vector<String>& row : m_cells) {
        row.resize(m_columnHeaders.size());
    }
}

void LUTData::clearHeader(Orientation orientation)
{
    headers(orientation).clear();
    if (orientation == Vertical) {
        m_cells.clear();
    } else {
        // The rows themselves stay, each without cells, because the row headers remain; a column
        // added later finds a row to extend for each of them.
        for (std::vector<String>& row : m_cells) {
            row.clear();
        }
    }
}

bool LUTData::headerAddRemoveAllowed(Orientation orientation) const
{
    checkOrientation(orientation);
    return orientation == Vertical ? m_verticalAddRemove : m_horizontalAddRemove;
}

// Reads one table, up to a blank line or the end of the stream, so tables can follow one another
// in a stream.
void LUTData::stream2lut(std::wistream& stream)
{
    // True only if an earlier read already hit the end; the table is then kept but listeners are
    // still notified. A stream that is at its end without having noticed goes on, yields no line
    // and empties the table.
    if (stream.eof()) {
        notifyListeners(&ILUTListener::lutChanged, ILUTListener::TableChanged);
        return;
    }

    std::vector<std::vector<String>> lines;
    std::wstring text;
    while (std::getline(stream, text)) {
        String line(std::move(text));
        line.trim();
        if (line.empty()) {
            break;
        }
        // Empty fields are dropped here. The header line " ,a,b" is trimmed to ",a,b" and so gives
        // just a and b.
        lines.push_back(line.tokenize(L',', false));
    }

    // Everything is checked before the table is touched, so a bad text leaves it as it was.
    std::vector<String> columnHeaders;
    std::vector<String> rowHeaders;
    std::vector<std::vector<String>> cells;
    // With no line, or a header line alone, the three vectors stay empty and the table becomes
    // empty.
    if (lines.size() >= 2) {
        const size_t fieldCount = lines.front().size();
        // Row headers without a column are written as an empty table, so they would be lost on
        // the next reading: such a text is refused rather than read.
        if (fieldCount == 0) {
            refuse(L"LUT text with row headers but no column header cannot be written back.", L"Invalid LUT data.");
        }
        for (size_t k = 1; k < lines.size(); ++k) {
            // A row has its own header besides the cells: after " ,a,b" the line "1,x,y" has the
            // required 3 fields, while "1,,y" yields only 2 and is refused.
            if (lines[k].size() != fieldCount + 1) {
                throw Exception(L"Invalid LUT data.");
            }
        }
        columnHeaders = std::move(lines.front());
        rowHeaders.reserve(lines.size() - 1);
        cells.reserve(lines.size() - 1);
        for (size_t k = 1; k < lines.size(); ++k) {
            rowHeaders.push_back(std::move(lines[k].front()));
            // The first field has just become the row header; the cells are the fields after it.
            cells.emplace_back(std::make_move_iterator(lines[k].begin() + 1), std::make_move_iterator(lines[k].end()));
        }
        // Stray commas can leave a blank at the end of a line's last field (" ,c ,"), which
        // could not be written back: a table that reads must also save.
        checkWritableFields(columnHeaders, rowHeaders, cells);
    }
    // Swapping vectors does not throw, so the table changes completely or not at all. The old
    // content ends up in the locals and is released on return.
    m_columnHeaders.swap(columnHeaders);
    m_rowHeaders.swap(rowHeaders);
    m_cells.swap(cells);
    // Comes after all three swaps, so a listener that reads the table finds headers and cells that
    // fit together.
    notifyListeners(&ILUTListener::lutChanged, ILUTListener::TableChanged);
}

// Throws for the first unwritable field without writing anything; lut2Stream runs the same check
// before its output.
void LUTData::checkWritable() const
{
    checkWritableFields(m_columnHeaders, m_rowHeaders, m_cells);
}

// Two columns a and b with a row 1 holding x and y become " ,a,b", "1,x,y" and a blank line.
void LUTData::lut2Stream(std::wostream& stream) const
{
    if (m_rowHeaders.empty() || m_columnHeaders.empty()) {
        // A table without rows or without columns is written as a blank line only, which
        // stream2lut reads as an empty table; headers left on the other side are not written.
        stream << L'\n';
        return;
    }
    checkWritable();

    // The blank stands where the rows have their header. The text is collected first and sent at
    // the end, so a refused table leaves the stream untouched.
    std::wstring text(L" ");
    for (const String& header : m_columnHeaders) {
        text += L',';
        text += header;
    }
    text += L'\n';
    for (size_t r = 0; r < m_rowHeaders.size(); ++r) {
        text += m_rowHeaders[r];
        for (const String& cell : m_cells[r]) {
            text += L',';
            text += cell;
        }
        text += L'\n';
    }
    // This blank line ends the table for the reader; without it, lines that follow in the stream
    // would be taken as further rows.
    text += L'\n';
    stream << text;
}

// Unlike the other checks, it does not throw: it goes through the whole table, reports each kind
// of problem at most once and returns false if there was one. A table without rows has no cells to
// fault.
bool LUTData::verify(const String& name, std::wostream& report) const
{
    bool result = true;
    if (m_cells.size() != m_rowHeaders.size()) {
        result = false;
        report << name << L": " << L"Vertical header count and data row count are " << L"not the same.\n";
    }
    bool columnCountReported = false;
    bool emptyCellReported = false;
    for (const std::vector<String>& row : m_cells) {
        if (row.size() != m_columnHeaders.size()) {
            result = false;
            if (!columnCountReported) {
                columnCountReported = true;
                report << name << L": " << L"Horizontal header count and data column "
                       << L"count are not everywhere the same.\n";
            }
        }
        for (const String& cell : row) {
            // The copy is needed because trim changes the string it is called on. A cell holding
            // only blanks counts as empty here.
            String content(cell);
            if (content.trim().empty()) {
                result = false;
                if (!emptyCellReported) {
                    emptyCellReported = true;
                    report << name << L": " << L"At least one cell is empty.\n";
                }
            }
        }
    }
    return result;
}

}  // namespace Base
