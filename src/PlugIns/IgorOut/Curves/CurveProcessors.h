#ifndef IGOROUT_CURVEPROCESSORS_H
#define IGOROUT_CURVEPROCESSORS_H

// The two processors that turn one curve object of the export selection into one vector of physical
// values: the sections of a signal-over-time curve one after the other, and the mean of the repeated
// spectra of a single point spectroscopy. The wave and text exporters both carry this one source.
//
// A processor lives on the export thread, on the stack of one export routine: construct, `process`,
// read, destroy. The curve object must outlive it; the result belongs to it, and a layout that points
// at the result must not outlive it. Every load of a bricklet's contents is released before `process`
// returns or throws.

#include "Base/Core/String.h"

#include <vector>

namespace Kestrelle {
class Session;
}

namespace PlugIn {

class CurveMembers;
class SignalOverTimeCurve;
class SPSCurve;

class SOTDataProcessor {
public:
    explicit SOTDataProcessor(Kestrelle::Session* session) : m_session(session) { }
    virtual ~SOTDataProcessor();
    SOTDataProcessor(const SOTDataProcessor&) = delete;
    SOTDataProcessor& operator=(const SOTDataProcessor&) = delete;

    // The bricklet that stands for the processed curve.
    virtual void* getBricklet() const = 0;

protected:
    Kestrelle::Session* m_session;
};

class SOTCurveProcessor : public SOTDataProcessor {
public:
    // A null curve counts as a curve without bricklets.
    SOTCurveProcessor(Kestrelle::Session* session, const SignalOverTimeCurve* curve);

    // The sections in the curve's order, each section's values in stored order. Throws
    // BrickletProcException "No raw data available." for a curve without bricklets (before any
    // session call) or a section without data; the values appended before a failure stay.
    void process();
    const std::vector<double>& getData() const { return m_data; }
    // The scan cycles of the curve's bricklets, runs of consecutive numbers as "first-last".
    Base::String getScanCycleRangeText() const;
    // The first bricklet of the curve, null for a curve without bricklets.
    void* getBricklet() const override;

private:
    const SignalOverTimeCurve* m_curve;
    std::vector<double> m_data;
};

class SPSDataProcessor {
public:
    explicit SPSDataProcessor(Kestrelle::Session* session) : m_session(session) { }
    virtual ~SPSDataProcessor();
    SPSDataProcessor(const SPSDataProcessor&) = delete;
    SPSDataProcessor& operator=(const SPSDataProcessor&) = delete;

    virtual void* getBricklet() const = 0;

protected:
    Kestrelle::Session* m_session;
};

class SPSSpectraProcessor : public SPSDataProcessor {
public:
    SPSSpectraProcessor(Kestrelle::Session* session, const SPSCurve* curve);

    // The element-wise mean of the repeated spectra (one spectrum unchanged). Throws
    // BrickletProcException "No raw data available." as the SOT processor does, and "Invalid curve
    // data size. All curves of a repeated SPS do need to have the same size." when a spectrum's length
    // differs from the first one's.
    void process();
    const std::vector<double>& getData() const { return m_data; }
    Base::String getScanCycleRangeText() const;
    void* getBricklet() const override;

private:
    const SPSCurve* m_curve;
    std::vector<double> m_data;
};

// The range text of scan cycle numbers in the order given: 1,2,3,5 -> "1-3,5"; 5,3 -> "5,3".
Base::String makeScanCycleRangeText(const std::vector<int>& scanCycles);

}  // namespace PlugIn

#endif
