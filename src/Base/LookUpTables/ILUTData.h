#ifndef BASE_UTILITIES_ILUTDATA_H
#define BASE_UTILITIES_ILUTDATA_H

#include "Base/Core/String.h"

#include <cstdint>
#include <vector>

namespace Base {

// A two-dimensional table of texts with one header per row and one per column.
// Indices are 0-based; a header's numeric value is its text read as a leading number.
class ILUTData {
public:
    enum Orientation : int32_t {
        Vertical = 0,  // the row headers
        Horizontal = 1  // the column headers
    };
    enum SortOrder : int32_t { Ascending = 0, Descending = 1 };

    virtual String getData(int row, int column) const = 0;
    virtual void setData(int row, int column, const String& text) = 0;
    virtual int getCount(Orientation orientation) const = 0;
    virtual const std::vector<String>& getHeaderData(Orientation orientation) const = 0;
    virtual String getHeaderData(Orientation orientation, int index) const = 0;
    virtual void setHeaderData(Orientation orientation, int index, const String& text) = 0;
    virtual void addHeader(Orientation orientation, const String& name, int position, bool sorted, SortOrder order) = 0;
    virtual void removeHeader(Orientation orientation, int index) = 0;
    virtual void sortHeader(Orientation orientation, SortOrder order) = 0;
    virtual void init(int columnCount, int rowCount) = 0;
    virtual void clearHeader(Orientation orientation) = 0;
    virtual bool headerAddRemoveAllowed(Orientation orientation) const = 0;

protected:
    ILUTData() = default;
    ILUTData(const ILUTData&) = default;
    ILUTData& operator=(const ILUTData&) = default;
    // Tables are never deleted through this interface.
    ~ILUTData() = default;
};

}  // namespace Base

#endif
