#include "PlugIns/Duduvarur/FlatFile/FlatFile.h"

#include "Foundation/Output/OutputFiles.h"
#include "Foundation/Session/Session.h"

#include <locale.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace PlugIn {

namespace {

// Appends little-endian fields to a byte buffer.
class FlatBytes {
public:
    explicit FlatBytes(std::string& bytes) : m_bytes(bytes) { }

    void putInt32(int32_t value) { putUnsigned(static_cast<uint32_t>(value), 4); }
    void putInt64(int64_t value) { putUnsigned(static_cast<uint64_t>(value), 8); }
    void putFlag(bool value) { putInt32(value ? 1 : 0); }
    void putReal(double value)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        putUnsigned(bits, 8);
    }
    void putString(const std::wstring& text)
    {
        const std::u16string units = FlatFile::toUtf16(text);
        putInt32(static_cast<int32_t>(units.size()));
        for (const char16_t unit : units) {
            putUnsigned(unit, 2);
        }
    }
    void putRaw(const std::string& bytes) { m_bytes += bytes; }

private:
    void putUnsigned(uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i) {
            m_bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
        }
    }

    std::string& m_bytes;
};

// Keys of a map in ascending order of their UTF-16 code units, which differs from the order of wide
// characters where a character beyond the Basic Multilingual Plane meets one from U+E000 on.
template <class Map> std::vector<typename Map::const_iterator> inUnitOrder(const Map& map)
{
    std::vector<std::pair<std::u16string, typename Map::const_iterator>> keyed;
    keyed.reserve(map.size());
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        keyed.emplace_back(FlatFile::toUtf16(entry->first), entry);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    std::vector<typename Map::const_iterator> ordered;
    ordered.reserve(keyed.size());
    for (const auto& entry : keyed) {
        ordered.push_back(entry.second);
    }
    return ordered;
}

bool isPresent(const std::wstring& text)
{
    return text != L"-" && !text.empty();
}

std::wstring lowerCase(std::wstring text)
{
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return text;
}

// The chain of axis names from the trigger axis toward the root: at most `limit` names, ending
// before an empty name and before the first name that comes again.
std::vector<std::pair<std::wstring, Kestrelle::Session::AxisDescriptor>> walkAxisChain(Kestrelle::Session& session,
                                                                                       void* bricklet, long long limit)
{
    std::vector<std::pair<std::wstring, Kestrelle::Session::AxisDescriptor>> chain;
    std::set<std::wstring> seen;
    std::wstring name = session.getTriggerAxisQualifiedName(bricklet);
    while (static_cast<long long>(chain.size()) < limit && !name.empty() && seen.insert(name).second) {
        Kestrelle::Session::AxisDescriptor descriptor = session.getAxisDescriptor(bricklet, name);
        std::wstring next = descriptor.triggerAxisName;
        chain.emplace_back(std::move(name), std::move(descriptor));
        name = std::move(next);
    }
    return chain;
}

void putParameters(FlatBytes& out, const std::map<std::wstring, Kestrelle::Session::Parameter>& parameters)
{
    out.putInt32(static_cast<int32_t>(parameters.size()));
    for (const auto& entry : inUnitOrder(parameters)) {
        out.putString(entry->first);
        out.putInt32(entry->second.type);
        out.putString(entry->second.unit);
        out.putString(entry->second.value);
    }
}

bool writeBytes(std::FILE* file, const void* bytes, size_t length)
{
    return length == 0 || std::fwrite(bytes, 1, length, file) == length;
}

}  // namespace

FlatFile::FlatFile(std::wstring producer) : m_producer(std::move(producer))
{
}

std::u16string FlatFile::toUtf16(const std::wstring& text)
{
    std::u16string units;
    units.reserve(text.size());
    for (const wchar_t c : text) {
        const uint32_t code = static_cast<uint32_t>(c);
        if (code <= 0xffff) {
            units.push_back(static_cast<char16_t>(code));
        } else if (code <= 0x10ffff) {
            units.push_back(static_cast<char16_t>(0xd800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xdc00 + ((code - 0x10000) & 0x3ff)));
        } else {
            units.push_back(u'\xfffd');
        }
    }
    return units;
}

void FlatFile::compose(Kestrelle::Session& session, void* bricklet, int count)
{
    m_head.clear();
    m_tail.clear();
    FlatBytes head(m_head);
    head.putRaw("FLAT0100");

    // Sections 2 and 3: the count written is the number of records that follow.
    const std::vector<std::pair<std::wstring, Kestrelle::Session::AxisDescriptor>> axes =
        walkAxisChain(session, bricklet, session.getDimensionCount(bricklet));
    head.putInt32(static_cast<int32_t>(axes.size()));
    for (const auto& axis : axes) {
        const Kestrelle::Session::AxisDescriptor& descriptor = axis.second;
        head.putString(axis.first);
        head.putString(descriptor.triggerAxisName);
        head.putString(descriptor.physicalUnit);
        head.putInt32(descriptor.valueCount);
        head.putInt32(descriptor.rawStart);
        head.putInt32(descriptor.rawIncrement);
        head.putReal(descriptor.physicalStart);
        head.putReal(descriptor.physicalIncrement);
        head.putFlag(descriptor.triangular);
        const std::map<std::wstring, std::vector<Kestrelle::Session::IntervalDescriptor>> tableSets =
            session.getAxisTableSets(bricklet, axis.first);
        head.putInt32(static_cast<int32_t>(tableSets.size()));
        for (const auto& set : inUnitOrder(tableSets)) {
            head.putString(set->first);
            head.putInt32(static_cast<int32_t>(set->second.size()));
            for (const Kestrelle::Session::IntervalDescriptor& interval : set->second) {
                head.putInt32(interval.start);
                head.putInt32(interval.stop);
                head.putInt32(interval.step);
            }
        }
    }

    // Section 4: the channel.
    head.putString(session.getChannelName(bricklet));
    std::wstring transferName;
    std::map<std::wstring, double> transferParameters;
    session.getTransferFunctionDetails(bricklet, transferName, transferParameters);
    head.putString(transferName);
    head.putString(session.getChannelUnit(bricklet));
    head.putInt32(static_cast<int32_t>(transferParameters.size()));
    for (const auto& parameter : inUnitOrder(transferParameters)) {
        head.putString(parameter->first);
        head.putReal(parameter->second);
    }
    const std::vector<Kestrelle::Session::ViewTypeCode> viewTypes = session.getViewTypes(bricklet);
    head.putInt32(static_cast<int32_t>(viewTypes.size()));
    for (const Kestrelle::Session::ViewTypeCode code : viewTypes) {
        head.putInt32(code);
    }

    // Sections 5 and 6 up to the items.
    head.putInt64(session.getUTCCreationTimestamp(bricklet));
    head.putString(makeComment(session, bricklet));
    head.putInt32(session.getBrickletDataItemCapacity(bricklet));
    head.putInt32(std::max(count, 0));

    // Section 7: positions, as many as both coordinate lists hold.
    FlatBytes tail(m_tail);
    const Kestrelle::Session::SpatialInfo spatial = session.getSpatialInfo(bricklet);
    const size_t positions = std::min(spatial.xCoordinates.size(), spatial.yCoordinates.size());
    tail.putInt32(static_cast<int32_t>(positions));
    for (size_t i = 0; i < positions; ++i) {
        tail.putReal(spatial.xCoordinates[i]);
        tail.putReal(spatial.yCoordinates[i]);
    }

    // Section 8: the origin.
    const Kestrelle::Session::ExperimentInfo experiment = session.getExperimentInfo(bricklet);
    tail.putString(experiment.experimentName);
    tail.putString(experiment.experimentVersion);
    tail.putString(experiment.experimentDescription);
    tail.putString(experiment.experimentFileSpec);
    tail.putString(m_producer);
    const Kestrelle::Session::BrickletMetaData metaData = session.getMetaData(bricklet);
    tail.putString(metaData.fileCreatorName + L" " + metaData.fileCreatorVersion);
    tail.putString(metaData.fileUserName);
    tail.putString(metaData.fileAccountName);
    tail.putString(session.getParentResultFileSpec(bricklet));
    tail.putInt32(session.getRunCycleCount(bricklet));
    tail.putInt32(session.getScanCycleCount(bricklet));

    // Section 9: the axis groups of the whole chain, then the element groups, each in key order.
    std::map<std::wstring, std::map<std::wstring, Kestrelle::Session::Parameter>> axisGroups;
    for (const auto& axis : walkAxisChain(session, bricklet, static_cast<long long>(1) << 40)) {
        std::map<std::wstring, Kestrelle::Session::Parameter> parameters =
            session.getAxisParameters(bricklet, axis.first);
        if (!parameters.empty()) {
            axisGroups.emplace(axis.first, std::move(parameters));
        }
    }
    const std::vector<std::wstring> instances = session.getExperimentElementInstanceNames(bricklet, L"", L"");
    std::map<std::wstring, std::map<std::wstring, Kestrelle::Session::Parameter>> elementGroups;
    for (const std::wstring& instance : instances) {
        if (elementGroups.count(instance) != 0) {
            continue;
        }
        std::map<std::wstring, Kestrelle::Session::Parameter> parameters =
            session.getExperimentElementParameters(bricklet, instance);
        if (!parameters.empty()) {
            elementGroups.emplace(instance, std::move(parameters));
        }
    }
    tail.putInt32(static_cast<int32_t>(axisGroups.size() + elementGroups.size()));
    for (const auto& group : inUnitOrder(axisGroups)) {
        tail.putString(session.getPlainAxisName(group->first));
        putParameters(tail, group->second);
    }
    for (const auto& group : inUnitOrder(elementGroups)) {
        tail.putString(group->first);
        putParameters(tail, group->second);
    }

    // Section 10: every instance in the session's order with its deployment parameters.
    tail.putInt32(static_cast<int32_t>(instances.size()));
    for (const std::wstring& instance : instances) {
        tail.putString(instance);
        const std::map<std::wstring, std::wstring> deployment =
            session.getExperimentElementDeploymentParameters(bricklet, instance);
        tail.putInt32(static_cast<int32_t>(deployment.size()));
        for (const auto& parameter : inUnitOrder(deployment)) {
            tail.putString(parameter->first);
            tail.putString(parameter->second);
        }
    }
}

bool FlatFile::write(std::FILE* file, const int* items, int count) const
{
    bool written = writeBytes(file, m_head.data(), m_head.size());
    if (written && items != nullptr && count > 0) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        written = writeBytes(file, items, static_cast<size_t>(count) * sizeof(int32_t));
#else
        std::string block;
        FlatBytes bytes(block);
        for (int i = 0; i < count; ++i) {
            bytes.putInt32(items[i]);
        }
        written = writeBytes(file, block.data(), block.size());
#endif
    }
    written = written && writeBytes(file, m_tail.data(), m_tail.size());
    return std::fflush(file) == 0 && written && std::ferror(file) == 0;
}

std::string FlatFile::getBytes(const int* items, int count) const
{
    std::string bytes = m_head;
    FlatBytes out(bytes);
    for (int i = 0; items != nullptr && i < count; ++i) {
        out.putInt32(items[i]);
    }
    bytes += m_tail;
    return bytes;
}

std::wstring FlatFile::makeComment(Kestrelle::Session& session, void* bricklet)
{
    std::vector<std::wstring> dataComments = session.getDataComments(bricklet);
    const std::wstring node = lowerCase(session.getPallidorNode(bricklet));
    if (!node.empty()) {
        const size_t match = node.find(L" type=");
        if (match != std::wstring::npos) {
            const size_t start = std::min(match + 7, node.size());
            const size_t end = node.find(L'"', start);
            if (node.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start) == L"threshold") {
                dataComments.emplace_back(L"This is a threshold scan.");
            }
        }
    }
    std::wstring comment;
    const auto append = [&](const wchar_t* key, const std::wstring& value) {
        if (!comment.empty()) {
            comment += L";";
        }
        comment += key;
        comment += value;
    };
    const std::wstring sample = session.getSampleName(bricklet);
    if (isPresent(sample)) {
        append(L"Sample=", sample);
    }
    const std::wstring dataSet = session.getDataSetName(bricklet);
    if (isPresent(dataSet)) {
        append(L"DataSet=", dataSet);
    }
    const std::wstring creation = session.getCreationComment(bricklet);
    if (isPresent(creation)) {
        append(L"CreationComment=", creation);
    }
    if (!dataComments.empty()) {
        std::wstring joined;
        for (size_t i = 0; i < dataComments.size(); ++i) {
            joined += (i == 0 ? L"" : L",") + dataComments[i];
        }
        append(L"DataComments=", joined);
    }
    return comment.empty() ? std::wstring(L"-") : comment;
}

std::wstring FlatFile::makeFileName(Kestrelle::Session& session, void* bricklet)
{
    const std::wstring parentFile = session.getParentResultFileSpec(bricklet);
    const std::wstring dataFile = Kestrelle::getExportNameSource(session.getResultDataFileSpec(bricklet), parentFile);
    const std::wstring cycles = L"--" + std::to_wstring(session.getRunCycleCount(bricklet)) + L"_" +
        std::to_wstring(session.getScanCycleCount(bricklet));
    if (!dataFile.empty()) {
        const std::vector<std::wstring> parts = session.splitPath(dataFile);
        std::wstring name = parts.empty() ? std::wstring() : parts.back();
        name = name.substr(0, name.find(L'.'));
        if (dataFile == parentFile) {
            name.erase(name.size() - std::min<size_t>(name.size(), 5));
            name += cycles;
        }
        return name + L"." + session.getChannelName(bricklet) + L"_flat";
    }
    const tm created = session.getCreationTimestamp(bricklet);
    char buffer[30] = {};
    locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (classic != static_cast<locale_t>(nullptr)) {
        if (::strftime_l(buffer, sizeof buffer, "%Y%b%d-%H%M%S", &created, classic) == 0) {
            buffer[0] = '\0';
        }
        ::freelocale(classic);
    }
    const std::string time(buffer);
    return session.getExperimentInfo(bricklet).experimentName + L"_" + std::wstring(time.begin(), time.end()) + cycles +
        L"." + session.getChannelGroupName(bricklet) + L"_flat";
}

}  // namespace PlugIn
