#include "PlugIns/Utilities/Axes/AxisInfo.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

#include <unordered_set>

namespace PlugIn {

void AxisInfo::clear()
{
    m_entries.clear();
    m_triggerAxisName.clear();
    m_channelNumber = m_energyIndex = m_curveIndex = m_kinetic = m_x = m_y = m_index = -1;
}

void AxisInfo::addAxis(AxisEntry entry)
{
    if (m_entries.empty()) {
        m_triggerAxisName = entry.name;
    }
    const Base::String name = entry.name.toLower();
    m_entries.push_back(std::move(entry));
    const int position = static_cast<int>(m_entries.size()) - 1;
    if (name.find(L"channel number") != Base::String::npos) {
        m_channelNumber = position;
    } else if (name.find(L"energy_index") != Base::String::npos) {
        m_energyIndex = position;
    } else if (name.find(L"curve_index") != Base::String::npos) {
        m_curveIndex = position;
    } else if (name.find(L"kinetic") != Base::String::npos) {
        m_kinetic = position;
    } else if (name == L"x") {
        m_x = position;
    } else if (name == L"y") {
        m_y = position;
    } else if (name == L"index") {
        m_index = position;
    }
}

const AxisEntry* AxisInfo::getEntryAfter(const Base::String& triggeredAxisName) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].descriptor.triggerAxisName == static_cast<const std::wstring&>(triggeredAxisName)) {
            return i + 1 < m_entries.size() ? &m_entries[i + 1] : nullptr;
        }
    }
    return nullptr;
}

AxisInfo getAxisInfo(void* bricklet, Kestrelle::Session* session)
{
    AxisInfo layout;
    // A chain that names an axis again would never reach the root: it ends at the repetition.
    std::unordered_set<std::wstring> read;
    for (std::wstring name = session->getTriggerAxisName(bricklet); !name.empty();) {
        if (!read.insert(name).second) {
            BASE_TRACE(::getPackageName(), Base::Warning,
                       L"The axis chain of a bricklet names the axis >" << name << L"< again; it ends there.");
            break;
        }
        const Kestrelle::Session::AxisDescriptor descriptor = session->getAxisDescriptor(bricklet, name);
        layout.addAxis(AxisEntry(name, descriptor, session->getAxisParameters(bricklet, name)));
        name = descriptor.triggerAxisName;
    }
    layout.setChannelUnit(session->getChannelUnit(bricklet));
    layout.setChannelName(session->getChannelName(bricklet));
    return layout;
}

}  // namespace PlugIn
