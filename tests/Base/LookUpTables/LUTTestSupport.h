#ifndef TESTS_BASE_LOOKUPTABLES_LUTTESTSUPPORT_H
#define TESTS_BASE_LOOKUPTABLES_LUTTESTSUPPORT_H

#include "Base/Core/Exception.h"
#include "Base/LookUpTables/ILUTListener.h"
#include "Base/LookUpTables/LUTData.h"
#include "Support/ThrownMessage.h"

#include <initializer_list>
#include <vector>

namespace LUTTest {

class RecordingListener final : public Base::ILUTListener {
public:
    void lutChanged(const LUTEvents& event) override { events.push_back(event); }
    std::vector<LUTEvents> events;
};

// Headers and cells in one text, "|" between fields and "/" between rows, so that a table can
// be compared in one assertion, whatever it holds.
inline Base::String dump(const Base::LUTData& table)
{
    Base::String text;
    for (const Base::String& header : table.getHeaderData(Base::ILUTData::Horizontal)) {
        text += L"|" + header;
    }
    const int rows = table.getCount(Base::ILUTData::Vertical);
    const int columns = table.getCount(Base::ILUTData::Horizontal);
    for (int r = 0; r < rows; ++r) {
        text += L"/" + table.getHeaderData(Base::ILUTData::Vertical, r);
        for (int c = 0; c < columns; ++c) {
            text += L"|" + table.getData(r, c);
        }
    }
    return text;
}

// A table with the given column headers and one row per entry of `rows`: its header, then its cells.
inline void fill(Base::LUTData& table, std::initializer_list<const wchar_t*> columns,
                 std::initializer_list<std::initializer_list<const wchar_t*>> rows)
{
    table.init(static_cast<int>(columns.size()), static_cast<int>(rows.size()));
    int c = 0;
    for (const wchar_t* header : columns) {
        table.setHeaderData(Base::ILUTData::Horizontal, c++, header);
    }
    int r = 0;
    for (const auto& row : rows) {
        int k = 0;
        for (const wchar_t* field : row) {
            if (k == 0) {
                table.setHeaderData(Base::ILUTData::Vertical, r, field);
            } else {
                table.setData(r, k - 1, field);
            }
            ++k;
        }
        ++r;
    }
}

}  // namespace LUTTest

#endif
