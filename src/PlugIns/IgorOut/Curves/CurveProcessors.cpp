/*
 * Reduces the bricklets of one curve to a single vector of physical values, by appending them or
 * by averaging them. Both process methods take the same path: collect the bricklets, load one,
 * check that it has data, convert its raw integers through the session for that bricklet, and
 * release it before the next is loaded. They share the load guard and the member helpers, and
 * failures leave as exceptions. The vector is complete only after process has returned normally.
 */
#include "PlugIns/IgorOut/Curves/CurveProcessors.h"

#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/Curves/Curves.h"

#include <algorithm>
#include <string>

namespace PlugIn {

namespace CurveProcessing {

const wchar_t* const noRawDataText = L"No raw data available.";
const wchar_t* const sizeMismatchText =
    L"Invalid curve data size. All curves of a repeated SPS do need to have the same size.";

// One load of a bricklet's contents, released when the object goes, whatever happened in between:
// the session counts a use also for a load that found no data.
class LoadedContents {
public:
    // The data members already hold null and 0 when the load runs. Should the load itself throw,
    // the destructor does not run and no unload follows.
    LoadedContents(Kestrelle::Session* session, void* bricklet) : m_session(session), m_bricklet(bricklet)
    {
        m_session->loadBrickletContents(m_bricklet, &m_data, &m_count);
    }
    ~LoadedContents() { m_session->unloadBrickletContents(m_bricklet); }
    // Two copies would each unload in their destructor, giving two unloads for one load.
    LoadedContents(const LoadedContents&) = delete;
    LoadedContents& operator=(const LoadedContents&) = delete;

    // Logs and throws the missing-data error when the load gave nothing.
    void requireData() const
    {
        // Refusing counts below 1 also lets the callers cast the count to size_t without a
        // negative one turning into a huge size.
        if (m_data == nullptr || m_count < 1) {
            PLUGIN_BRICKLET_PROC_ERROR(noRawDataText, noRawDataText);
        }
    }
    const int* getData() const { return m_data; }
    int getCount() const { return m_count; }

private:
    Kestrelle::Session* m_session;
    void* m_bricklet;
    const int* m_data = nullptr;
    int m_count = 0;
};

int getMemberCount(const CurveMembers* curve)
{
    return curve == nullptr ? 0 : curve->getBrickletCount();
}

// The bricklets of the curve in its order; a curve without bricklets fails before any session call.
std::vector<void*> getMemberBricklets(const CurveMembers* curve)
{
    const int count = getMemberCount(curve);
    if (count < 1) {
        throw BrickletProcException(noRawDataText);
    }
    std::vector<void*> bricklets;
    bricklets.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const BrickletInfo* info = curve->getBrickletInfo(i);
        // A missing info keeps its slot as null, so the list stays as long as the curve's bricklet
        // count.
        bricklets.push_back(info == nullptr ? nullptr : info->getBricklet());
    }
    return bricklets;
}

void* getFirstBricklet(const CurveMembers* curve)
{
    if (getMemberCount(curve) < 1) {
        return nullptr;
    }
    const BrickletInfo* first = curve->getBrickletInfo(0);
    return first == nullptr ? nullptr : first->getBricklet();
}

Base::String getRangeText(const CurveMembers* curve)
{
    std::vector<int> scanCycles;
    for (int i = 0; i < getMemberCount(curve); ++i) {
        if (const BrickletInfo* info = curve->getBrickletInfo(i)) {
            scanCycles.push_back(info->getScanCycleCount());
        }
    }
    return makeScanCycleRangeText(scanCycles);
}

}  // namespace CurveProcessing

// Writes the start of a run at once and its end when the run breaks. For 4,5,9 the 4 is written, 5
// only moves current, and 9 adds "-5" and then ",9", giving "4-5,9". A repeated number is no
// successor, so 7,7 gives "7,7"; an empty list gives an empty text.
Base::String makeScanCycleRangeText(const std::vector<int>& scanCycles)
{
    // 64-bit, so that the number after INT_MAX continues no run.
    long long current = -1;
    long long runStart = -1;
    std::wstring text;
    for (size_t i = 0; i < scanCycles.size(); ++i) {
        const long long number = scanCycles[i];
        // Testing the index rather than the value keeps a first number 0 from passing as the
        // successor of the initial -1, which would leave it unwritten.
        if (i == 0) {
            current = number;
            runStart = number;
            text += std::to_wstring(number);
        } else if (number == current + 1) {
            current = number;
        } else {
            if (current != runStart) {
                text += L"-" + std::to_wstring(current);
            }
            runStart = number;
            current = number;
            text += L"," + std::to_wstring(number);
        }
    }
    // The loop closes a run only when another one starts, so the last run is closed here.
    if (runStart < current) {
        text += L"-" + std::to_wstring(current);
    }
    return text;
}

SOTDataProcessor::~SOTDataProcessor() = default;

SOTCurveProcessor::SOTCurveProcessor(Kestrelle::Session* session, const SignalOverTimeCurve* curve)
    : SOTDataProcessor(session), m_curve(curve)
{
}

void SOTCurveProcessor::process()
{
    // Throws for an empty curve before the clear, so the result of an earlier call survives.
    const std::vector<void*> bricklets = CurveProcessing::getMemberBricklets(m_curve);
    m_data.clear();
    for (void* bricklet : bricklets) {
        CurveProcessing::LoadedContents contents(m_session, bricklet);
        contents.requireData();
        const int* raw = contents.getData();
        const size_t count = static_cast<size_t>(contents.getCount());
        // Grown geometrically: a reservation of the exact size per section would copy the curve anew each time.
        if (m_data.capacity() - m_data.size() < count) {
            // A full buffer of 1000 values and a section of 100 give max(1100, 2000) = 2000, which
            // leaves room for nine more such sections.
            m_data.reserve(std::max(m_data.size() + count, 2 * m_data.capacity()));
        }
        for (size_t i = 0; i < count; ++i) {
            m_data.push_back(m_session->toPhysical(raw[i], bricklet));
        }
    }
}

Base::String SOTCurveProcessor::getScanCycleRangeText() const
{
    return CurveProcessing::getRangeText(m_curve);
}

void* SOTCurveProcessor::getBricklet() const
{
    return CurveProcessing::getFirstBricklet(m_curve);
}

SPSDataProcessor::~SPSDataProcessor() = default;

SPSSpectraProcessor::SPSSpectraProcessor(Kestrelle::Session* session, const SPSCurve* curve)
    : SPSDataProcessor(session), m_curve(curve)
{
}

void SPSSpectraProcessor::process()
{
    const std::vector<void*> bricklets = CurveProcessing::getMemberBricklets(m_curve);
    m_data.clear();
    std::vector<double> spectrum;
    for (size_t n = 0; n < bricklets.size(); ++n) {
        void* bricklet = bricklets[n];
        CurveProcessing::LoadedContents contents(m_session, bricklet);
        contents.requireData();
        const int* raw = contents.getData();
        const size_t count = static_cast<size_t>(contents.getCount());
        // The first spectrum fixes the length; m_data is still empty at that point, hence the
        // exemption for n = 0.
        if (n > 0 && m_data.size() != count) {
            throw BrickletProcException(CurveProcessing::sizeMismatchText);
        }
        spectrum.resize(count);
        for (size_t i = 0; i < count; ++i) {
            spectrum[i] = m_session->toPhysical(raw[i], bricklet);
        }
        m_data.resize(count, 0.0);
        for (size_t i = 0; i < count; ++i) {
            m_data[i] += spectrum[i];
        }
    }
    // Values 1, 2 and 6 at one index have summed to 9 and become 3 here. An exception before this
    // point leaves the undivided sum in m_data.
    if (bricklets.size() > 1) {
        const double repeats = static_cast<double>(bricklets.size());
        for (double& value : m_data) {
            value /= repeats;
        }
    }
}

Base::String SPSSpectraProcessor::getScanCycleRangeText() const
{
    return CurveProcessing::getRangeText(m_curve);
}

void* SPSSpectraProcessor::getBricklet() const
{
    return CurveProcessing::getFirstBricklet(m_curve);
}

}  // namespace PlugIn
