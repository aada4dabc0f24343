// The electron-spectroscopy processor base over what a result file gives it: an axis chain, axis
// and element parameters, element instances, comments and raw values, all from the input. The
// readers, corrections, channel order and result kinds run over them; only Base exceptions leave a
// step, nothing crashes or hangs, and no buffer grows beyond what the raw values justify.
//
// Input: UTF-8 text, one item per line, the first character saying what the line holds:
//   T technique            G channel group           A axis name|points   P name=value (last axis)
//   I element|instance     E name=value (last instance)                   C comment line (creation)
//   K data comment (lines joined by '\')               R raw values (integers, blanks between)
//   S numbers of the spectrum record: channels readouts points start scan-start step mode value
//     dwell dead-time event-size work-function
//   D numbers of the image record: layout trigger-points x y dead-time dwell-times...
//   B set flags: enabled background-1 background-2 peak-energy energy-1 energy-2 (one line per set)
//   N bricklets of the spectrum (1 to 4; copies, the k-th without its last k values)
//   Y type code of the spectrum's bricklets      M multipoint marker of the spectrum's bricklets
//   X multiplex technique of the image and multipoint bricklets (0 to 3)
// The spectrum's bricklets then run through the sweep, snapshot and region multipoint facades, and
// copies of the bricklet typed as images, multipoint data and a region through the image and
// peak/background multipoint facades.
#include "FuzzSupport.h"

#include "PlugIns/Utilities/ESpData/ESpDataException.h"
#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "Support/FakeSession.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Parameter = Kestrelle::Session::Parameter;

class FuzzProcessor : public PlugIn::ESpDataProcessor {
public:
    FuzzProcessor(Kestrelle::Session* session, void* bricklet) : PlugIn::ESpDataProcessor(session), m_bricklet(bricklet)
    {
    }
    void* getBricklet() override { return m_bricklet; }
    PlugIn::CountedValues& getEnergyTypeData(int set, int energyType) override
    {
        const auto record = records.find({set, energyType});
        if (record == records.end()) {
            throw PlugIn::ESpDataException(L"No data of specified type available.");
        }
        return record->second;
    }
    void setLayout(const PlugIn::AxisInfo& layout) { _axisInfo = layout; }
    Base::ESpESCAScanParameters& escaRecord() { return _escaScanParameters; }
    Base::ESpDEMScanParameters& demRecord() { return _demScanParameters; }
    std::vector<double>& rawValues() { return _rawValues; }

    std::map<std::pair<int, int>, PlugIn::CountedValues> records;

private:
    void* m_bricklet;
};

std::vector<double> numbersOf(const std::wstring& text)
{
    std::vector<double> numbers;
    std::wistringstream stream(text);
    std::wstring word;
    while (stream >> word && numbers.size() < 4096) {
        numbers.push_back(std::wcstod(word.c_str(), nullptr));
    }
    return numbers;
}

// A number of the input as a 32-bit count: out-of-range and non-numbers saturate or give 0.
int32_t countOf(double value)
{
    if (!(value == value)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

double numberAt(const std::vector<double>& numbers, size_t index, double fallback)
{
    return index < numbers.size() ? numbers[index] : fallback;
}

std::pair<std::wstring, std::wstring> splitAt(const std::wstring& text, wchar_t separator)
{
    const size_t at = text.find(separator);
    return at == std::wstring::npos ? std::make_pair(text, std::wstring())
                                    : std::make_pair(text.substr(0, at), text.substr(at + 1));
}

template <class Step> void run(Step step)
{
    try {
        step();
    } catch (const Base::Exception&) {
    }
}

// The spectrum's records: copies of the bricklet, linked, two run cycles for two region points.
void runSpectra(FakeSession& session, const FakeSession::Bricklet& shape, const std::wstring& technique,
                Kestrelle::Session::BrickletTypeCode type, int count, const std::wstring& marker,
                const Base::String& text)
{
    std::deque<PlugIn::BrickletInfo> records;
    std::vector<PlugIn::BrickletInfo*> members;
    for (int k = 0; k < count; ++k) {
        FakeSession::Bricklet bricklet = shape;
        bricklet.type = type;
        bricklet.contents.resize(bricklet.contents.size() - std::min(bricklet.contents.size(), static_cast<size_t>(k)));
        records.emplace_back();
        PlugIn::BrickletInfo& info = records.back();
        info.setBricklet(session.add(bricklet));
        info.setType(type);
        info.setTechnique(technique);
        info.setRunCycleCount(1);
        info.setScanCycleCount(k);
        info.setParentResultFileSpec(L"/data/Fuzz_0001.zelb");
        run([&] { info.getSupplementaryData().parse(PlugIn::SupplementaryData::markerPrefix + marker); });
        members.push_back(&info);
    }
    for (size_t i = 0; i < members.size(); ++i) {
        PlugIn::BrickletInfo::Chain predecessors;
        PlugIn::BrickletInfo::Chain successors;
        for (size_t p = i; p-- > 0;) {
            predecessors.push_back(members[p]->getBricklet());
        }
        for (size_t n = i + 1; n < members.size(); ++n) {
            successors.push_back(members[n]->getBricklet());
        }
        members[i]->setChainsInSelection(predecessors, successors);
    }
    PlugIn::Spectra spectra(members.front());
    for (size_t i = 1; i < members.size(); ++i) {
        run([&] { spectra.addBrickletInfo(members[i]); });
    }
    const auto checkResult = [&text](const PlugIn::CountedValues& result) {
        if (result.count < 0 || static_cast<size_t>(result.count) > result.values.size()) {
            Fuzz::fail("a spectrum counts more values than it holds", text);
        }
    };
    run([&] {
        PlugIn::ESpSweepSpectraProcessor sweeps(&session, &spectra);
        run([&] { sweeps.process(); });
        checkResult(sweeps.getResult());
    });
    run([&] {
        PlugIn::ESpSnapshotSpectraProcessor snapshots(&session, &spectra);
        run([&] { snapshots.process(); });
        checkResult(snapshots.getResult());
    });
    // Two points: the records alternate between two run cycles.
    for (size_t i = 0; i < members.size(); ++i) {
        members[i]->setRunCycleCount(static_cast<int>(i % 2) + 1);
    }
    std::unique_ptr<PlugIn::RegionMultiPointSet> set;
    run([&] { set = std::make_unique<PlugIn::RegionMultiPointSet>(members.front()); });
    for (size_t i = 1; set && i < members.size(); ++i) {
        run([&] { set->add(members[i]); });
    }
    run([&] {
        PlugIn::ESpRegionMPProcessor region(&session, set.get());
        for (const bool sum : {false, true}) {
            run([&] { region.process(sum); });
            const std::vector<PlugIn::ESpRegionParameters>& parameters = region.getRegionParameters();
            for (size_t p = 0; p < parameters.size(); ++p) {
                if (parameters[p]._values != nullptr && parameters[p]._values != &region.getPointValues()[p]) {
                    Fuzz::fail("a point record names another point's values", text);
                }
            }
        }
    });
}

// A result must not count more values than it holds.
void checkCounted(const PlugIn::CountedValues& result, const Base::String& text)
{
    if (result.count < 0 || static_cast<size_t>(result.count) > result.values.size()) {
        Fuzz::fail("a peak/background result counts more values than it holds", text);
    }
}

// The bricklet as every image and multipoint type (and one that is neither) through both facades;
// the calculations walk a few sets, kinds, channels and points around the valid ones.
void runPeakBackground(FakeSession& session, const FakeSession::Bricklet& shape, const std::wstring& technique,
                       int multiplex, const std::wstring& marker, const Base::String& text)
{
    using Session = Kestrelle::Session;
    for (const Session::BrickletTypeCode type :
         {Session::BTC_ESpSEMSAM, Session::BTC_ESpImageMap, Session::BTC_2DESp, Session::BTC_PathSpectroscopy,
          Session::BTC_RawPathSpectroscopy, Session::BTC_ESpRegion}) {
        FakeSession::Bricklet bricklet = shape;
        bricklet.type = type;
        PlugIn::BrickletInfo info;
        info.setBricklet(session.add(bricklet));
        info.setType(type);
        info.setTechnique(technique);
        info.setMultiplexTechnique(multiplex);
        run([&] { info.getSupplementaryData().parse(PlugIn::SupplementaryData::markerPrefix + marker); });
        info.setMultiPointScanType(info.getSupplementaryData().getScanType());
        const PlugIn::BrickletItem item(&info);
        const PlugIn::PBMultiPointItem multiPointItem(&info);
        run([&] {
            PlugIn::ESpImageProcessor image(&session, &item);
            const int sets = std::min(image.getDetectorChannelCount(), 3);
            const int channels = std::clamp(image.getChannelCount(), 0, 64);
            for (int set = -1; set <= sets; ++set) {
                for (unsigned kind = 0; kind <= 7; ++kind) {
                    run([&] { image.calculateResult(set, kind); });
                    checkCounted(image.getResult(), text);
                    for (int channel = -1; channel <= std::min(channels, 2); ++channel) {
                        run([&] { image.calculateForEnergy(channel, set, kind, channel != 1); });
                        checkCounted(image.getResult(), text);
                    }
                    std::vector<bool> flags(static_cast<size_t>(channels), true);
                    if (!flags.empty()) {
                        flags.front() = false;
                    }
                    run([&] { image.calculateSelected(set, kind, flags); });
                    checkCounted(image.getResult(), text);
                }
            }
        });
        run([&] {
            PlugIn::ESpPBMPProcessor multiPoint(&session, &multiPointItem);
            const int sets = std::min(multiPoint.getDetectorChannelCount(), 3);
            const int points =
                static_cast<int>(std::min<size_t>(multiPoint.getDEMScanParameters()._pointEntries.size(), 3));
            // A point asked for before any channel sum builds the records itself.
            run([&] { multiPoint.calculate(0, 0, 0); });
            checkCounted(multiPoint.getResult(), text);
            for (int set = -1; set <= sets; ++set) {
                for (unsigned kind = 0; kind <= 7; ++kind) {
                    run([&] { multiPoint.calculateSelected(set, kind, {}); });
                    checkCounted(multiPoint.getResult(), text);
                    for (int point = -1; point <= points; ++point) {
                        run([&] { multiPoint.calculate(set, point, kind); });
                    }
                }
            }
        });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Base::String text = Fuzz::textOf(data, size);
    FakeSession session;
    FakeSession::Bricklet bricklet;
    bricklet.type = Kestrelle::Session::BTC_ESpImageMap;
    std::wstring technique = L"ixps";
    std::vector<std::pair<std::wstring, int>> chain;
    std::wstring lastAxis;
    std::wstring lastInstance;
    std::vector<double> spectrum;
    std::vector<double> image;
    std::vector<std::vector<double>> sets;
    int spectrumBricklets = 1;
    Kestrelle::Session::BrickletTypeCode spectrumType = Kestrelle::Session::BTC_ESpRegion;
    std::wstring marker;
    int multiplex = 0;
    std::wistringstream lines(text);
    std::wstring line;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        const std::wstring rest = line.substr(std::min<size_t>(2, line.size()));
        switch (line[0]) {
        case L'T': technique = rest; break;
        case L'G': bricklet.channelGroup = rest; break;
        case L'A': {
            const auto axis = splitAt(rest, L'|');
            if (chain.size() < 8) {
                chain.emplace_back(axis.first, countOf(std::wcstod(axis.second.c_str(), nullptr)));
                lastAxis = axis.first;
            }
            break;
        }
        case L'P': {
            const auto parameter = splitAt(rest, L'=');
            bricklet.axisParameters[lastAxis][parameter.first] = Parameter{2, L"", parameter.second};
            break;
        }
        case L'I': {
            const auto instance = splitAt(rest, L'|');
            bricklet.instances[instance.first].push_back(instance.second);
            lastInstance = instance.second;
            break;
        }
        case L'E': {
            const auto parameter = splitAt(rest, L'=');
            bricklet.parameters[{lastInstance, parameter.first}] = Parameter{5, L"", parameter.second};
            break;
        }
        case L'C': bricklet.creationComment += rest + L"\n"; break;
        case L'K': {
            std::wstring comment = rest;
            std::replace(comment.begin(), comment.end(), L'\\', L'\n');
            bricklet.dataComments.push_back(comment);
            break;
        }
        case L'R':
            for (const double value : numbersOf(rest)) {
                bricklet.contents.push_back(countOf(value));
            }
            break;
        case L'S': spectrum = numbersOf(rest); break;
        case L'D': image = numbersOf(rest); break;
        case L'B':
            if (sets.size() < 16) {
                sets.push_back(numbersOf(rest));
            }
            break;
        case L'N': spectrumBricklets = std::clamp(countOf(std::wcstod(rest.c_str(), nullptr)), 1, 4); break;
        case L'Y':
            // Codes the type can hold (its values need five bits); others are no value of it at all.
            spectrumType = static_cast<Kestrelle::Session::BrickletTypeCode>(
                std::clamp(countOf(std::wcstod(rest.c_str(), nullptr)), 0, 31));
            break;
        case L'M': marker = rest; break;
        case L'X': multiplex = std::clamp(countOf(std::wcstod(rest.c_str(), nullptr)), 0, 3); break;
        default: break;
        }
    }
    bricklet.triggerAxis = chain.empty() ? std::wstring() : chain.front().first;
    bricklet.axes = FakeSession::axisChain(chain);
    void* const handle = session.add(bricklet);
    PlugIn::BrickletInfo info;
    info.setBricklet(handle);
    info.setType(bricklet.type);
    info.setTechnique(technique);
    info.setChannelGroupName(bricklet.channelGroup);

    FuzzProcessor processor(&session, handle);
    processor.setLayout(PlugIn::getAxisInfo(handle, &session));
    run([&] { processor.readElementParameters(&info); });
    run([&] { processor.readChannelEnables(); });
    run([&] { processor.readDispersionFactors(); });
    run([&] { processor.readNormalisationFactors(); });
    run([&] { processor.readConfigParameters(processor.escaRecord(), info); });
    run([&] { processor.readConfigParameters(processor.demRecord(), info); });
    run([&] { processor.getActiveRegionKey(); });

    Base::ESpESCAScanParameters& record = processor.escaRecord();
    record._numChannels = countOf(numberAt(spectrum, 0, 0));
    record._sumScanPts = countOf(numberAt(spectrum, 1, 0));
    record._numOutputPts = countOf(numberAt(spectrum, 2, 0));
    record._startEnergy = numberAt(spectrum, 3, 0);
    record._scanStartEnergy = numberAt(spectrum, 4, 0);
    record._stepEnergy = numberAt(spectrum, 5, 0.1);
    record._caeCrrMode = countOf(numberAt(spectrum, 6, 0));
    record._caeCrrValue = numberAt(spectrum, 7, 50);
    record._dwellTime = numberAt(spectrum, 8, 0);
    record._counterDeadTime = numberAt(spectrum, 9, record._counterDeadTime);
    record._eventSizeCorrectionFactor = numberAt(spectrum, 10, record._eventSizeCorrectionFactor);
    record._workFunction = numberAt(spectrum, 11, record._workFunction);
    run([&] { processor.completeAxisParameters(); });
    run([&] { processor.getOutputPointCount(); });

    std::vector<double>& raw = processor.rawValues();
    run([&] { processor.loadRawData(handle, raw); });
    std::vector<double> values = raw;
    run([&] { processor.correctDeadTime(record, values); });
    run([&] { processor.correctEventSize(record, values); });
    run([&] { processor.normaliseChannels(record, values); });
    PlugIn::CountedValues merged;
    merged.values = values;
    run([&] { processor.correctDispersion(record, merged); });
    // The merged points are bounded by a few times the data (the processor's own bound), not by the
    // readouts themselves.
    if (merged.values.size() > 4 * raw.size() + 4096) {
        Fuzz::fail("the merged spectrum is longer than the raw values justify", text);
    }
    run([&] { processor.createChannelSortMap(record._numChannels); });
    std::vector<double> sorted;
    run([&] { processor.sortData(values, sorted); });
    run([&] { PlugIn::sortResultByChannel(values, record._numChannels); });
    run([&] { PlugIn::ESpDataProcessor::replaceZeroValues(values); });
    run([&] {
        const PlugIn::ChannelCorrections& corrections = processor.getChannelCorrections();
        PlugIn::fitDetectorWindow(corrections._dispersionFactors, corrections._channelEnabled, 0, 1);
    });

    Base::ESpDEMScanParameters& demRecord = processor.demRecord();
    demRecord._dataLayout = countOf(numberAt(image, 0, 1));
    demRecord._rawCount = countOf(numberAt(image, 1, 1));
    demRecord._axisLength1 = countOf(numberAt(image, 2, 1));
    demRecord._axisLength2 = countOf(numberAt(image, 3, 1));
    demRecord._counterDeadTime = numberAt(image, 4, 0);
    for (size_t i = 5; i < image.size(); ++i) {
        demRecord._dwellTimes.push_back(image[i]);
    }
    std::vector<double> imageValues = raw;
    run([&] { processor.correctImageDeadTime(demRecord, imageValues); });

    // Sets: each takes a slice of the raw values per energy type.
    const size_t slice = sets.empty() ? 0 : raw.size() / (3 * sets.size());
    for (size_t set = 0; set < sets.size(); ++set) {
        const std::vector<double>& flags = sets[set];
        demRecord._setIds.push_back(static_cast<int32_t>(set));
        demRecord._setEnabled.push_back(numberAt(flags, 0, 1) != 0);
        demRecord._background1Enabled.push_back(numberAt(flags, 1, 1) != 0);
        demRecord._background2Enabled.push_back(numberAt(flags, 2, 1) != 0);
        if (flags.size() > 3) {
            demRecord._peakEnergies.push_back(flags[3]);
            demRecord._background1Energies.push_back(numberAt(flags, 4, 0));
            demRecord._background2Energies.push_back(numberAt(flags, 5, 0));
        }
        for (int type = 1; type <= 3; ++type) {
            PlugIn::CountedValues& energyType = processor.records[{static_cast<int>(set), type}];
            const size_t first = (set * 3 + static_cast<size_t>(type - 1)) * slice;
            // A record's count may differ from its length, as some producers leave it.
            const size_t length = type == 3 && slice > 0 ? slice - 1 : slice;
            energyType.values.assign(raw.begin() + static_cast<std::ptrdiff_t>(first),
                                     raw.begin() + static_cast<std::ptrdiff_t>(first + length));
            // Containers count between none and all of a record's values.
            energyType.count = std::clamp(countOf(numberAt(flags, 6 + static_cast<size_t>(type - 1), 1e9)), 0,
                                          static_cast<int32_t>(length));
        }
    }
    for (int set = -1; set <= static_cast<int>(sets.size()); ++set) {
        run([&] { processor.isSetEnabled(set); });
        for (unsigned kind = 0; kind <= 7; ++kind) {
            run([&] { processor.calculateResult(set, kind); });
            if (processor.getResult().count < 0 ||
                static_cast<size_t>(processor.getResult().count) > processor.getResult().values.size()) {
                Fuzz::fail("a result counts more values than it holds", text);
            }
        }
    }
    runSpectra(session, bricklet, technique, spectrumType, spectrumBricklets, marker, text);
    runPeakBackground(session, bricklet, technique, multiplex, marker, text);
    return 0;
}
