// The raw values of a bricklet, their range and their conversion to and from physical values
// through the transfer function of the bricklet's channel. The conversions look the parameters up at
// every call and never trap: a division by zero gives the IEEE result whatever the trap mask is, and
// a physical value beyond the int range saturates.
#include "Foundation/BrickletData/SessionDataAccess.h"
#include "Foundation/Session/FoundationLog.h"

#include "Base/Logging/LogManager.h"
#include "Store/Chunkfile/Codes/ChunkBrickletDataTypeCode.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string_view>

namespace Kestrelle {

namespace {

const std::wstring_view linearFunction = L"TFF_Linear1D";
const std::wstring_view multiLinearFunction = L"TFF_MultiLinear1D";
const wchar_t* const linearParameters[] = {L"Offset", L"Factor"};
const wchar_t* const multiLinearParameters[] = {L"Raw_1", L"PreOffset", L"Offset", L"NeutralFactor", L"PreFactor"};

// The transfer function of a channel with its parameters at hand, in the order of the lists above.
struct ChannelTransferFunction {
    enum Kind { Identity, Linear, MultiLinear } kind = Identity;
    double parameters[5] = {};
};

// A parameter name and its place in ChannelTransferFunction::parameters.
struct ParameterSlot {
    std::wstring_view name;
    size_t slot;
};

// The names in the order of the channel's map (by code unit), so that one walk over both finds them.
const ParameterSlot linearSlots[] = {{L"Factor", 1}, {L"Offset", 0}};
const ParameterSlot multiLinearSlots[] = {
    {L"NeutralFactor", 3}, {L"Offset", 2}, {L"PreFactor", 4}, {L"PreOffset", 1}, {L"Raw_1", 0}};

// A known function that lacks one of its parameters converts as none. Runs at every conversion:
// it makes no text and compares each map entry at most once.
template <size_t N>
bool takeParameters(const std::map<Base::String, double>& available, const ParameterSlot (&slots)[N],
                    ChannelTransferFunction& function)
{
    auto entry = available.begin();
    for (const ParameterSlot& slot : slots) {
        int order = 1;
        while (entry != available.end() && (order = std::wstring_view(entry->first).compare(slot.name)) < 0) {
            ++entry;
        }
        if (entry == available.end() || order != 0) {
            return false;
        }
        function.parameters[slot.slot] = entry->second;
        ++entry;
    }
    return true;
}

ChannelTransferFunction transferFunctionOf(void* bricklet)
{
    ChannelTransferFunction function;
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    const Store::ChunkCCS::ChannelDescription* channel =
        descriptor == nullptr ? nullptr : descriptor->getChannelDescription();
    if (channel == nullptr) {
        return function;
    }
    const std::wstring_view name = channel->m_transferFunctionName;
    const std::map<Base::String, double>& parameters = channel->m_transferFunctionParameters;
    bool complete = true;
    if (name == linearFunction) {
        complete = takeParameters(parameters, linearSlots, function);
        function.kind = complete ? ChannelTransferFunction::Linear : ChannelTransferFunction::Identity;
    } else if (name == multiLinearFunction) {
        complete = takeParameters(parameters, multiLinearSlots, function);
        function.kind = complete ? ChannelTransferFunction::MultiLinear : ChannelTransferFunction::Identity;
    }
    if (!complete) {
        BASE_TRACE(getPackageName(), Base::Warning,
                   L"The transfer function " << channel->m_transferFunctionName << L" of channel " << channel->m_name
                                             << L" lacks a parameter; its values are not converted");
    }
    return function;
}

// The quotient as IEEE arithmetic gives it with every trap masked, computed without an operation that
// could trap when they are not: a zero divisor gives an infinity of the quotient's sign, or NaN for
// 0/0 and NaN/0; infinity over infinity gives NaN.
double ieeeDivide(double dividend, double divisor)
{
    if (divisor == 0.0 || std::isnan(divisor)) {
        if (std::isnan(dividend) || std::isnan(divisor) || dividend == 0.0) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const bool negative = std::signbit(dividend) != std::signbit(divisor);
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (std::isinf(dividend) && std::isinf(divisor)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return dividend / divisor;
}

// Truncation toward zero; beyond the int range the value saturates, and NaN gives the plug-ins'
// no-data value -2147483648. NaN is tested first, so no comparison below meets one.
int truncateToInt(double value)
{
    if (std::isnan(value)) {
        return INT_MIN;
    }
    if (value >= 2147483648.0) {
        return INT_MAX;
    }
    if (value <= -2147483649.0) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

}  // namespace

int Session::getBrickletDataItemCount(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    return descriptor == nullptr || descriptor->getChunkBricklet() == nullptr ? 0 : descriptor->getDataItemCount();
}

int Session::getBrickletDataItemCapacity(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    return descriptor == nullptr || descriptor->getChunkBricklet() == nullptr ? 0 : descriptor->getMaxDataItemCount();
}

int Session::getChannelRawMin(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr || descriptor->getChunkBricklet() == nullptr) {
        return 0;
    }
    switch (descriptor->getChunkBricklet()->getDataTypeCode()) {
    case Store::ChunkBrickletDataTypeCode::SI32: return INT_MIN;
    case Store::ChunkBrickletDataTypeCode::SI20: return -524288;
    default:
        // "SI16", "UI16" (as recorded: the signed range) and any other code.
        return -32768;
    }
}

int Session::getChannelRawMax(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr || descriptor->getChunkBricklet() == nullptr) {
        return 0;
    }
    switch (descriptor->getChunkBricklet()->getDataTypeCode()) {
    case Store::ChunkBrickletDataTypeCode::SI32: return INT_MAX;
    case Store::ChunkBrickletDataTypeCode::SI20: return 524287;
    default: return 32767;
    }
}

int Session::getRawMin(void* bricklet)
{
    if (toDescriptor(bricklet) == nullptr) {
        return 0;
    }
    int smallest = INT_MAX;
    const int* data = nullptr;
    int count = 0;
    Session::loadBrickletContents(bricklet, &data, &count);
    for (int i = 0; data != nullptr && i < count; ++i) {
        smallest = data[i] < smallest ? data[i] : smallest;
    }
    Session::unloadBrickletContents(bricklet);
    return smallest;
}

int Session::getRawMax(void* bricklet)
{
    if (toDescriptor(bricklet) == nullptr) {
        return 0;
    }
    int largest = INT_MIN;
    const int* data = nullptr;
    int count = 0;
    Session::loadBrickletContents(bricklet, &data, &count);
    for (int i = 0; data != nullptr && i < count; ++i) {
        largest = data[i] > largest ? data[i] : largest;
    }
    Session::unloadBrickletContents(bricklet);
    return largest;
}

void Session::loadBrickletContents(void* bricklet, const int** data, int* count)
{
    const int* array = nullptr;
    int items = 0;
    if (Store::BrickletDescriptor* descriptor = toDescriptor(bricklet)) {
        // The store counts one more user also when the data cannot be read: the matching unload gives
        // that use back.
        array = descriptor->loadData(items, true, nullptr);
        if (array == nullptr) {
            items = 0;
        }
    }
    if (data != nullptr) {
        *data = array;
    }
    if (count != nullptr) {
        *count = items;
    }
}

void Session::unloadBrickletContents(void* bricklet)
{
    if (Store::BrickletDescriptor* descriptor = toDescriptor(bricklet)) {
        descriptor->freeData(nullptr);
    }
}

double Session::toPhysical(int rawValue, void* bricklet)
{
    if (bricklet == nullptr) {
        return 0.0;
    }
    const ChannelTransferFunction function = transferFunctionOf(bricklet);
    const double* p = function.parameters;
    const double raw = rawValue;
    switch (function.kind) {
    case ChannelTransferFunction::Linear:
        // (raw - Offset) / Factor
        return ieeeDivide(raw - p[0], p[1]);
    case ChannelTransferFunction::MultiLinear:
        // (Raw_1 - PreOffset) x (raw - Offset) / (NeutralFactor x PreFactor)
        return ieeeDivide((p[0] - p[1]) * (raw - p[2]), p[3] * p[4]);
    case ChannelTransferFunction::Identity: break;
    }
    return raw;
}

int Session::toRaw(double physicalValue, void* bricklet)
{
    const ChannelTransferFunction function = transferFunctionOf(bricklet);
    const double* p = function.parameters;
    switch (function.kind) {
    case ChannelTransferFunction::Linear:
        // physical x Factor + Offset
        return truncateToInt(physicalValue * p[1] + p[0]);
    case ChannelTransferFunction::MultiLinear:
        // NeutralFactor x PreFactor / (Raw_1 - PreOffset) x physical + Offset
        return truncateToInt(ieeeDivide(p[3] * p[4], p[0] - p[1]) * physicalValue + p[2]);
    case ChannelTransferFunction::Identity: break;
    }
    // Unlike toPhysical: no conversion gives 0, not the value.
    return 0;
}

void Session::getTransferFunctionDetails(void* bricklet, std::wstring& name, std::map<std::wstring, double>& parameters)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    const Store::ChunkCCS::ChannelDescription* channel =
        descriptor == nullptr ? nullptr : descriptor->getChannelDescription();
    if (channel == nullptr) {
        name.clear();
        return;
    }
    name = channel->m_transferFunctionName;
    auto copy = [&](const wchar_t* parameter) {
        // The caller's map is not cleared: entries of other names stay, those of these names change.
        const auto found = channel->m_transferFunctionParameters.find(parameter);
        if (found != channel->m_transferFunctionParameters.end()) {
            parameters[parameter] = found->second;
        }
    };
    if (name == linearFunction) {
        for (const wchar_t* parameter : linearParameters) {
            copy(parameter);
        }
    } else if (name == multiLinearFunction) {
        for (const wchar_t* parameter : multiLinearParameters) {
            copy(parameter);
        }
    }
}

}  // namespace Kestrelle
