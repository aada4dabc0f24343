#ifndef BASE_UTILITIES_LUTDATA_H
#define BASE_UTILITIES_LUTDATA_H

#include "Base/LookUpTables/ILUTData.h"
#include "Base/LookUpTables/ILUTListener.h"
#include "Base/Threads/ObservedSubject.h"

#include <istream>
#include <ostream>
#include <vector>

namespace Base {

// The look-up table: headers and cells held as texts. Refused calls log an error and throw
// Base::Exception before changing anything. Only setData (on a real change), setHeaderData
// and stream2lut notify the listeners. Copies carry the listener registrations along.
class LUTData : public ILUTData, public ObservedSubject<ILUTListener, ILUTListener::LUTEvents> {
public:
    LUTData();
    LUTData(const LUTData& other);
    LUTData& operator=(const LUTData& other);
    virtual ~LUTData();

    String getData(int row, int column) const override;
    void setData(int row, int column, const String& text) override;
    int getCount(Orientation orientation) const override;
    const std::vector<String>& getHeaderData(Orientation orientation) const override;
    String getHeaderData(Orientation orientation, int index) const override;
    void setHeaderData(Orientation orientation, int index, const String& text) override;
    // With `sorted`, `position` is ignored and the header goes before the first header of equal
    // or greater numeric value, so that ascending order is kept.
    void addHeader(Orientation orientation, const String& name, int position, bool sorted, SortOrder order) override;
    void removeHeader(Orientation orientation, int index) override;
    // Always sorts by ascending numeric value, whatever the order asked for.
    void sortHeader(Orientation orientation, SortOrder order) override;
    // Keeps existing headers and cells, new ones are empty; negative counts are refused.
    void init(int columnCount, int rowCount) override;
    // Removes all cells, whichever orientation is named; the other headers stay.
    void clearHeader(Orientation orientation) override;
    bool headerAddRemoveAllowed(Orientation orientation) const override;

    // Comma-separated text form, one table row per line, ended by an empty line. The form has no
    // quoting, so every header and cell must be non-empty and free of commas and line feeds, and
    // no line may begin or end with a blank; anything else is refused before a character is
    // written, rather than written in a form that reads back differently. The reader refuses,
    // with the same message, a table that could not be written back (" ,c ," reads as a last
    // header "c " with a blank at the line's end), so what reads also saves. Row headers
    // without any column header are refused ("Invalid LUT data."), as a table without columns
    // is written as one empty line.
    virtual void stream2lut(std::wistream& stream);
    virtual void lut2Stream(std::wostream& stream) const;

    // Appends one line per kind of inconsistency, each starting with `name`.
    bool verify(const String& name, std::wostream& report) const;

private:
    void exchangeHeader(Orientation orientation, int i, int j);
    void resizeData();
    void checkOrientation(Orientation orientation) const;
    std::vector<String>& headers(Orientation orientation);
    void checkWritable() const;

    bool m_horizontalAddRemove;
    bool m_verticalAddRemove;
    std::vector<String> m_columnHeaders;
    std::vector<String> m_rowHeaders;
    std::vector<std::vector<String>> m_cells;
};

}  // namespace Base

#endif
