#ifndef TESTS_SUPPORT_DISPATCHBRICKLETS_H
#define TESTS_SUPPORT_DISPATCHBRICKLETS_H

// The bricklets of the fake session that the exporter plug-ins' dispatch tests sort into units.

#include "Foundation/Session/Session.h"
#include "Support/FakeSession.h"

#include <string>

namespace ExportDispatch {

using Type = Kestrelle::Session::BrickletTypeCode;

// A bricklet of the kind; electron-spectroscopy kinds carry the technique tag in their
// "Spectroscopy" element. Each run cycle names its own data file.
inline FakeSession::Bricklet brickletOf(Type type, int run, const std::wstring& technique = L"xps")
{
    FakeSession::Bricklet bricklet;
    bricklet.type = type;
    bricklet.runCycle = run;
    bricklet.scanCycle = 1;
    bricklet.channelGroup = L"ESp.Counts";
    bricklet.file = L"/data/Unit" + std::to_wstring(run) + L"_0001.zelb";
    bricklet.metaData = {L"Quorvex", L"4.2.1", L"Jane Doe", L"jdoe"};
    if (!technique.empty()) {
        bricklet.instances[L"Spectroscopy"].push_back(L"Spectro");
        bricklet.deployment[{L"Spectro", L"Experiment_Technique"}] = technique;
    }
    if (type == Kestrelle::Session::BTC_2DSPM || type == Kestrelle::Session::BTC_2DESp) {
        bricklet.dimensions = 2;
    }
    return bricklet;
}

}  // namespace ExportDispatch

#endif
