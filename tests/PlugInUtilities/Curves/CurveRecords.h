#ifndef TESTS_PLUGINUTILITIES_CURVES_CURVERECORDS_H
#define TESTS_PLUGINUTILITIES_CURVES_CURVERECORDS_H

// Records for the group tests, made without a session: each with a handle of its own, and runs of
// bricklets that follow each other, whose chains within the selection are what the session would
// answer (every selected neighbour up to the first unselected one).

#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"

#include <deque>
#include <string>
#include <vector>

// The key values of a record.
struct RecordValues {
    int run = 0;
    int scan = 0;
    std::wstring channel = L"I(V)";
    std::wstring file = L"/data/Sample_0001.zelb";
};

class CurveRecords {
public:
    using Values = RecordValues;

    // A record with a handle of its own and no neighbours. Records stay where they are.
    PlugIn::BrickletInfo* make(const Values& values)
    {
        m_handles.emplace_back();
        m_records.emplace_back();
        PlugIn::BrickletInfo& record = m_records.back();
        record.setBricklet(&m_handles.back());
        record.setRunCycleCount(values.run);
        record.setScanCycleCount(values.scan);
        record.setChannelName(values.channel);
        record.setParentResultFileSpec(values.file);
        return &record;
    }

    // A chain of bricklets in this order, the unselected ones included (they get no record: null in
    // the answer). Scan cycles count from 1 along the chain.
    std::vector<PlugIn::BrickletInfo*> chain(const std::vector<bool>& selected, Values values = Values())
    {
        std::vector<PlugIn::BrickletInfo*> records;
        std::vector<void*> handles;
        for (size_t i = 0; i < selected.size(); ++i) {
            values.scan = static_cast<int>(i) + 1;
            records.push_back(make(values));
            handles.push_back(records.back()->getBricklet());
        }
        for (size_t i = 0; i < selected.size(); ++i) {
            PlugIn::BrickletInfo::Chain predecessors, successors;
            for (size_t p = i; p-- > 0 && selected[p];) {
                predecessors.push_back(handles[p]);
            }
            for (size_t s = i + 1; s < selected.size() && selected[s]; ++s) {
                successors.push_back(handles[s]);
            }
            records[i]->setChainsInSelection(predecessors, successors);
        }
        for (size_t i = 0; i < selected.size(); ++i) {
            if (!selected[i]) {
                records[i] = nullptr;
            }
        }
        return records;
    }

private:
    std::deque<char> m_handles;
    std::deque<PlugIn::BrickletInfo> m_records;
};

// The members of each curve of a group by scan cycle, e.g. "1,2|3".
template <class Group> std::string scanCycles(const Group& group)
{
    std::string text;
    for (const auto& curve : group.getCurves()) {
        text += text.empty() ? "" : "|";
        for (int i = 0; i < curve.getBrickletCount(); ++i) {
            text += (i == 0 ? "" : ",") + std::to_string(curve.getBrickletInfo(i)->getScanCycleCount());
        }
    }
    return text;
}

#endif
