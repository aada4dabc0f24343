#ifndef PLUGINUTILITIES_AXISINFO_H
#define PLUGINUTILITIES_AXISINFO_H

#include "Base/Core/String.h"
#include "Foundation/Session/Session.h"

#include <map>
#include <string>
#include <vector>

namespace PlugIn {

using AxisParameters = std::map<std::wstring, Kestrelle::Session::Parameter>;

// One axis of a bricklet's chain of axes.
struct AxisEntry {
    AxisEntry() = default;
    AxisEntry(const Base::String& axisName, const Kestrelle::Session::AxisDescriptor& axisDescriptor,
              const AxisParameters& axisParameters)
        : descriptor(axisDescriptor), parameters(axisParameters), name(axisName)
    {
    }

    Kestrelle::Session::AxisDescriptor descriptor;
    AxisParameters parameters;
    Base::String name;
};

// A bricklet's axes from the trigger axis toward the root, with the axes found by their role.
class AxisInfo {
public:
    // Removes the axes and their roles; the channel name and unit stay.
    void clear();
    // Appends the axis and gives it the first role its name matches; a later axis of a role
    // replaces an earlier one.
    void addAxis(AxisEntry entry);
    void setChannelName(const Base::String& name) { m_channelName = name; }
    void setChannelUnit(const Base::String& unit) { m_channelUnit = unit; }

    // The axis of a role, or null; valid until the layout changes.
    const AxisEntry* getChannelNumberAxis() const { return entryAt(m_channelNumber); }
    const AxisEntry* getEnergyIndexAxis() const { return entryAt(m_energyIndex); }
    const AxisEntry* getCurveIndexAxis() const { return entryAt(m_curveIndex); }
    const AxisEntry* getKineticAxis() const { return entryAt(m_kinetic); }
    const AxisEntry* getXAxis() const { return entryAt(m_x); }
    const AxisEntry* getYAxis() const { return entryAt(m_y); }
    const AxisEntry* getIndexAxis() const { return entryAt(m_index); }
    // The trigger axis, or null without axes.
    const AxisEntry* getFirstAxis() const { return entryAt(0); }

    const std::vector<AxisEntry>& getEntries() const { return m_entries; }
    // The entry that follows the first one whose axis is triggered by the named axis, or null when
    // none is or that entry is the last.
    const AxisEntry* getEntryAfter(const Base::String& triggeredAxisName) const;
    // The entry at a position, whose parameters a caller may complete; null out of range.
    AxisEntry* getEntry(int position)
    {
        return position < 0 || static_cast<size_t>(position) >= m_entries.size() ? nullptr
                                                                                  : &m_entries[static_cast<size_t>(position)];
    }
    int getChannelNumberPosition() const { return m_channelNumber; }
    int getEnergyIndexPosition() const { return m_energyIndex; }
    int getCurveIndexPosition() const { return m_curveIndex; }
    int getKineticPosition() const { return m_kinetic; }
    int getXPosition() const { return m_x; }
    int getYPosition() const { return m_y; }
    int getIndexPosition() const { return m_index; }
    const Base::String& getTriggerAxisName() const { return m_triggerAxisName; }
    const Base::String& getChannelName() const { return m_channelName; }
    const Base::String& getChannelUnit() const { return m_channelUnit; }

private:
    const AxisEntry* entryAt(int position) const
    {
        return position < 0 || static_cast<size_t>(position) >= m_entries.size() ? nullptr
                                                                                  : &m_entries[static_cast<size_t>(position)];
    }

    std::vector<AxisEntry> m_entries;
    int m_channelNumber = -1;
    int m_energyIndex = -1;
    int m_curveIndex = -1;
    int m_kinetic = -1;
    int m_x = -1;
    int m_y = -1;
    int m_index = -1;
    Base::String m_triggerAxisName;
    Base::String m_channelName;
    Base::String m_channelUnit;
};

// The layout of the bricklet's axes as the session describes them.
AxisInfo getAxisInfo(void* bricklet, Kestrelle::Session* session);

}  // namespace PlugIn

#endif
