/*
 * Writes a synthetic recording through the result store's own writers and lists what went into it
 * in a manifest. writeRecording plans the channels once and gives a copy to one ChainWriter per
 * chain; all chains add to one shared Manifest, which printManifest turns into tab-separated text.
 * A chain is constructed, then produce queues its chunks, then finish waits for the writer and
 * gives it back; the destructor winds up a chain that never got to finish. Data values come from a
 * generator seeded by option and chain number, and time stamps count up from the clock option, so
 * neither depends on when the program runs.
 */
#include "SampleRecording.h"

#include "SampleChunks.h"
#include "SampleExperiment.h"
#include "SampleSpectrometer.h"

#include "Base/Core/Exception.h"
#include "Base/Values/Double.h"
#include "Store/Chunkfile/Model/ChunkClock.h"
#include "Store/Chunkfile/Model/ControlChunkIncident.h"
#include "Store/Chunkfile/Model/DataSaveChunkIncident.h"
#include "Store/Chunkfile/Queue/ChunkWriterManager.h"
#include "Store/Chunkfile/Writing/ResultFileInformation.h"
#include "Store/Chunkfile/Writing/ResultWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <iomanip>
#include <map>
#include <random>
#include <sstream>

namespace SampleData {

namespace {

// The words --kinds accepts. They must match the kind strings given to channel() in planChannels,
// where kinds are compared as text; a word listed here without a channel would select nothing.
const char* const allKinds[] = {"images", "spectra", "curves", "volume", "atom", "esp"};

// Hands in this many chunks, then waits for the writer, so that a long run does not pile up.
const int handInsPerBatch = 4096;

// Chains whose writers run at the same time. Each writer holds a thread of the pool's lane, which
// has room for a few hundred and makes a further request wait for a free one, and an open result
// file; so a run of many chains keeps only a few under way.
const size_t chainsAtOnce = 8;

// One axis of a channel. The scan description made from it begins at raw value 0 and physical
// value start and advances by rawStep and step per clock: with start 0 and step 0.01 V, clock 3
// stands for 0.03 V. For a channel's own axes, points is a placeholder until planChannels has
// shared out the data items.
struct AxisPlan {
    std::wstring name;
    std::wstring unit;
    int points = 1;
    bool triangular = false;
    int rawStep = 1;
    double step = 1.0;
    double start = 0.0;
    // Clocks that do not follow the data items per bricklet; 0: a share of them.
    int fixedPoints = 0;
};

// A channel with what is needed to describe it, its axes and its bricklets. planChannels makes one
// list for the whole recording and each chain works on its own copy, so the ids one chain fills in
// do not reach another.
struct ChannelPlan {
    std::wstring name;
    std::string kind;
    std::wstring viewType;
    std::wstring unit;
    // The type the result store decides from dimensions and views.
    std::wstring typeName;
    // The length of axes. The outer axes do not count: a channel with two outer axes and one of
    // its own is described as one-dimensional.
    int dimensions = 1;
    // A group view that holds this channel's view.
    std::wstring group;
    std::vector<AxisPlan> axes;
    // Items of a complete bricklet, the product of the points of axes. It can differ from the
    // points option because of fixed and forward-and-back axes.
    int points = 0;
    std::wstring transferFunction = L"TFF_Linear1D";
    // Set from the unit when the channel is planned.
    std::map<std::wstring, double> transferParameters;
    // Only the declared item type. makeItems produces 32-bit values whatever stands here, and the
    // code goes along with them to the Bricklet.
    Store::ChunkBrickletDataTypeCode::Kind itemCode = Store::ChunkBrickletDataTypeCode::SI32;
    // Bricklets without data items.
    bool empty = false;
    // Table sets of the innermost axis triggered by each of the other axes (a volume's grid).
    bool gridTables = false;
    // Axes of one clock each between the root and the channel's first axis, outer to inner; with
    // two of them, the innermost axis gets a table set triggered by each, in this order.
    std::vector<AxisPlan> outerAxes;
    // Filled when the CCS is made.
    int index = 0;
    // The ids are given out by the ChainWriter constructor; 0 means none yet. axisIds and
    // outerAxisIds run parallel to axes and outerAxes.
    int64_t channelId = 0;
    std::vector<int64_t> axisIds;
    std::vector<int64_t> outerAxisIds;
};

// One measurement to hand in. The channel pointer leads into the chain's m_channels, so that
// vector must not be resized once planBricklets has run. Bricklets of the same channel and run
// share a dataId and differ in their cycle.
struct BrickletPlan {
    const ChannelPlan* channel = nullptr;
    int run = 1;
    int cycle = 1;
    int64_t dataId = 0;
};

std::string narrow(const std::wstring& text)
{
    return Base::String(text).getString(false);
}

// outer to inner; their product is points.
std::vector<int> splitPoints(int points, int dimensions)
{
    // Each outer size is the largest divisor of the remaining count that does not exceed its root,
    // the degree being the number of axes still open; the innermost axis takes the rest. 64 points
    // over three axes: the cube root allows 4, leaving 16, whose square root allows 4, leaving 4.
    // 12 over two axes gives 3 and 4, and a prime such as 7 gives 1 and 7.
    std::vector<int> sizes;
    int rest = points;
    for (int d = 0; d < dimensions - 1; ++d) {
        const double root = std::pow(static_cast<double>(rest), 1.0 / (dimensions - d));
        int size = 1;
        // The small allowance keeps exact roots. pow may return slightly less than 4 for the cube
        // root of 64, and the loop would then stop at 3 and settle for the divisor 2.
        for (int candidate = 1; candidate <= root + 1e-9; ++candidate) {
            if (rest % candidate == 0) {
                size = candidate;
            }
        }
        sizes.push_back(size);
        rest /= size;
    }
    sizes.push_back(rest);
    return sizes;
}

AxisPlan axis(const wchar_t* name, const wchar_t* unit, int rawStep, double step)
{
    AxisPlan plan;
    plan.name = name;
    plan.unit = unit;
    plan.rawStep = rawStep;
    plan.step = step;
    return plan;
}

// An axis that keeps its number of clocks whatever the points option says. points must be above 0,
// because 0 marks an axis that takes a share of the data items.
AxisPlan fixedAxis(const wchar_t* name, const wchar_t* unit, int points, double start, double step)
{
    AxisPlan plan = axis(name, unit, 1, step);
    plan.fixedPoints = points;
    plan.start = start;
    return plan;
}

// The electron-spectroscopy channels as a spectrometer records them (outer to inner axes, the detector
// channels fastest), counts without a transfer factor.
void planSpectrometerChannels(std::vector<ChannelPlan>& all)
{
    using namespace Spectrometer;
    const AxisPlan y = axis(L"Y", L"m", 10, 1e-8);
    const AxisPlan x = axis(L"X", L"m", 10, 1e-8);
    const AxisPlan index = axis(L"Index", L"", 1, 1.0);
    const AxisPlan channels = fixedAxis(L"Channel number", L"", channelCount, 0.0, 1.0);
    AxisPlan region = axis(L"Kinetic Energy", L"eV", 1, regionStep);
    region.start = regionStart - workFunction;
    const AxisPlan sets = fixedAxis(L"Kinetic Energy", L"eV", setEntryCount, 0.0, 1.0);
    // The set entries of data the instrument has already reduced to one value a point.
    const AxisPlan reducedSets = fixedAxis(L"Kinetic Energy.auger", L"eV", setEntryCount, 0.0, 1.0);
    const AxisPlan energyIndex = fixedAxis(L"Energy_Index", L"", 1, 0.0, 1.0);
    const AxisPlan snapshot = axis(L"Snapshot", L"", 1, 1.0);
    const std::map<std::wstring, std::vector<AxisPlan>> layouts = {{L"Channeltron", {region, channels}},
                                                                   {L"Snapshot", {snapshot, energyIndex, channels}},
                                                                   {L"LineScan", {index, sets, channels}},
                                                                   {L"SemSam", {y, x, sets, channels}},
                                                                   {L"Path", {index, reducedSets}}};
    // Replaces axes by channel name in the list as planned, before kinds are filtered. An
    // electron-spectroscopy channel without a layout here, such as SEM, keeps its axes but still
    // gets counts as its unit and a factor of 1.
    for (ChannelPlan& plan : all) {
        if (plan.kind != "esp") {
            continue;
        }
        const auto layout = layouts.find(plan.name);
        if (layout != layouts.end()) {
            plan.axes = layout->second;
            plan.dimensions = static_cast<int>(plan.axes.size());
        }
        plan.unit = L"cts";
        plan.transferParameters = {{L"Factor", 1.0}, {L"Offset", 0.0}};
    }
}

// Counts per physical unit (a physical value is raw / Factor), so that the data of about 20,000
// counts come out at the sizes an instrument records: a count is a picometre, a picoampere, a
// piconewton, a millihertz, a microvolt or a millidegree.
double countsPerUnit(const std::wstring& unit)
{
    // 20,000 counts of a channel in m come to 20000 / 1e12 = 2e-8 m. A unit that is not in the
    // table, such as cps, gets the factor 1, so its values equal the raw counts.
    static const std::map<std::wstring, double> factors = {{L"m", 1e12}, {L"A", 1e12}, {L"N", 1e12},
                                                           {L"Hz", 1e3}, {L"V", 1e6},  {L"deg", 1e3}};
    const auto found = factors.find(unit);
    return found != factors.end() ? found->second : 1.0;
}

// Builds a plan with the default linear transfer function and a Factor derived from the unit. A
// caller that needs other parameters replaces the whole map afterwards.
ChannelPlan channel(const wchar_t* name, const char* kind, const wchar_t* viewType, const wchar_t* unit,
                    const wchar_t* typeName, std::vector<AxisPlan> axes)
{
    ChannelPlan plan;
    plan.transferParameters = {{L"Factor", countsPerUnit(unit)}, {L"Offset", 0.0}};
    plan.name = name;
    plan.kind = kind;
    plan.viewType = viewType;
    plan.unit = unit;
    plan.typeName = typeName;
    // Taken before the move in the next line, after which the size of the argument can no longer
    // be relied on.
    plan.dimensions = static_cast<int>(axes.size());
    plan.axes = std::move(axes);
    return plan;
}

// Plans the full list, filters it by kind, appends the channels of the edge and session cases and
// finally sizes the axes. The position in the result becomes the channel's index, which decides
// its ids, its data ids and the frequency of its values; a channel inserted in the middle
// therefore changes the data of those behind it.
std::vector<ChannelPlan> planChannels(const Options& options)
{
    const AxisPlan y = axis(L"Scan::Y", L"m", 10, 1e-9);
    const AxisPlan x = axis(L"Scan::X", L"m", 10, 1e-9);
    const AxisPlan bias = axis(L"Spectroscopy::V", L"V", 1, 0.01);
    const AxisPlan time = axis(L"Time", L"s", 1, 0.001);
    const AxisPlan z = axis(L"Z", L"m", 1, 1e-11);
    const AxisPlan energy = axis(L"Energy", L"eV", 2, 0.5);
    const AxisPlan point = axis(L"Point", L"", 1, 1.0);
    std::vector<ChannelPlan> all = {
        channel(L"Z", "images", L"Image_V3", L"m", L"2D SPM", {y, x}),
        channel(L"I", "images", L"2DForwardBackward", L"A", L"2D SPM", {y, x}),
        channel(L"I(V)", "spectra", L"SPMSpectroscopy_V3", L"A", L"SPM Spectroscopy", {bias}),
        channel(L"Df(t)", "curves", L"ContinuousCurve_V3", L"Hz", L"Signal Over Time", {time}),
        channel(L"Fz", "curves", L"ForceCurve", L"N", L"Force Curve", {z}),
        channel(L"Amp", "curves", L"Universal_V3", L"V", L"Phase/Amplitude Curve", {time}),
        channel(L"Phase", "curves", L"Universal_V3", L"deg", L"Phase/Amplitude Curve", {time}),
        channel(L"Auxiliary", "curves", L"Simple1D", L"V", L"1D Curve", {time}),
        channel(L"Interferometer", "curves", L"IFControl", L"m", L"Interferometer Curve", {z}),
        channel(L"CITS", "volume", L"SPMSpectroscopy_V3", L"A", L"Volume CITS", {y, x, bias}),
        channel(L"Ztip", "atom", L"AtMa_V3", L"m", L"Atom Manipulation", {time}),
        channel(L"Channeltron", "esp", L"ESp_V3", L"cps", L"ESp Region", {point, energy}),
        channel(L"SEM", "esp", L"ESpGenericSem_V3", L"cps", L"2D ESp", {y, x}),
        channel(L"Snapshot", "esp", L"ESp_Snapshot_V3", L"cps", L"ESp Snapshot Sequence", {time, point, energy}),
        channel(L"LineScan", "esp", L"ESpLineScan_V3", L"cps", L"Raw Path Spectroscopy", {point, x, energy}),
        channel(L"SemSam", "esp", L"ESpSemSam_V3", L"cps", L"ESp Image Map", {point, y, x, energy}),
        channel(L"Path", "esp", L"Universal_V3", L"cps", L"Path Spectroscopy", {point, energy}),
    };
    // Has to come before the sizes are shared out, since the layouts bring in axes with fixed
    // numbers of clocks.
    if (options.espParameters) {
        planSpectrometerChannels(all);
        for (ChannelPlan& plan : all) {
            plan.gridTables = plan.kind == "volume";
        }
    }
    std::vector<ChannelPlan> channels;
    for (ChannelPlan& plan : all) {
        if (options.kinds.empty() ||
            std::find(options.kinds.begin(), options.kinds.end(), plan.kind) != options.kinds.end()) {
            channels.push_back(plan);
        }
    }
    // The extra channels count as curves: they are added when no kinds are given or curves is
    // among them. They go behind the standard channels, which so keep their indices.
    if (options.edgeCases &&
        (options.kinds.empty() ||
         std::find(options.kinds.begin(), options.kinds.end(), "curves") != options.kinds.end())) {
        AxisPlan sweep = axis(L"Sweep::Bias", L"V", 1, 0.1);
        sweep.triangular = true;
        channels.push_back(channel(L"Sweep", "curves", L"Simple1D", L"A", L"1D Curve", {sweep}));
    }
    if (options.sessionCases &&
        (options.kinds.empty() ||
         std::find(options.kinds.begin(), options.kinds.end(), "curves") != options.kinds.end())) {
        ChannelPlan qualified =
            channel(L"Qualified", "curves", L"Simple1D", L"V", L"1D Curve", {axis(L"Q::X", L"m", 10, 1e-9)});
        qualified.outerAxes = {axis(L"A::T", L"s", 1, 1.0), axis(L"B::T", L"s", 1, 1.0)};
        channels.push_back(qualified);
        ChannelPlan linear = channel(L"Linear", "curves", L"Simple1D", L"V", L"1D Curve", {time});
        // Replaces the Factor and Offset that channel() derived from the unit.
        linear.transferParameters = {{L"Offset", 100.0}, {L"Factor", 2.0}};
        linear.itemCode = Store::ChunkBrickletDataTypeCode::SI20;
        channels.push_back(linear);
        ChannelPlan multiLinear = channel(L"MultiLinear", "curves", L"Simple1D", L"V", L"1D Curve", {time});
        multiLinear.transferFunction = L"TFF_MultiLinear1D";
        multiLinear.transferParameters = {
            {L"Raw_1", 10.0}, {L"PreOffset", 2.0}, {L"Offset", 1.0}, {L"NeutralFactor", 4.0}, {L"PreFactor", 0.5}};
        multiLinear.itemCode = Store::ChunkBrickletDataTypeCode::UI16;
        channels.push_back(multiLinear);
        ChannelPlan empty = channel(L"Empty", "curves", L"Simple1D", L"V", L"1D Curve", {time});
        // Its bricklets still state the planned number of points but carry no items, and no
        // interim bricklets precede them.
        empty.empty = true;
        channels.push_back(empty);
    }
    for (ChannelPlan& plan : channels) {
        if (plan.name == L"Amp" || plan.name == L"Phase") {
            plan.group = L"AmplPhase";
        }
        // The fixed axes take their clocks, the others share what is left of the data items.
        int fixed = 1;
        int shared = 0;
        for (const AxisPlan& axisPlan : plan.axes) {
            fixed *= std::max(axisPlan.fixedPoints, 1);
            shared += axisPlan.fixedPoints > 0 ? 0 : 1;
        }
        // With 64 points asked for and fixed axes that multiply to 16, one shared axis gets 4
        // clocks. If the fixed axes alone exceed the points option, the quotient of 0 is raised to
        // 1: each shared axis then has one clock and the bricklet is longer than asked for.
        const std::vector<int> sizes =
            shared > 0 ? splitPoints(std::max(options.points / fixed, 1), shared) : std::vector<int>();
        size_t next = 0;
        plan.points = 1;
        for (size_t a = 0; a < plan.axes.size(); ++a) {
            // sizes has entries for the shared axes only, in the order of axes, so next advances
            // only when one of them is taken.
            plan.axes[a].points = plan.axes[a].fixedPoints > 0 ? plan.axes[a].fixedPoints : sizes[next++];
            // A forward-and-back axis of an odd number of points.
            if (plan.axes[a].triangular && plan.axes[a].points % 2 == 0) {
                // 64 points become 65. This comes before the product is formed, so that the length
                // of the bricklet agrees with its axis.
                plan.axes[a].points += 1;
            }
            plan.points *= plan.axes[a].points;
        }
    }
    return channels;
}

// The instance of the spectrometer: a spectrometer's recording names it after its element type, as the
// electron-spectroscopy processing looks its parameters up.
std::wstring getSpectrometerName(const Options& options)
{
    // The experiment, its parameters, the parameter change and the array-resize markers must agree
    // on this name, so they all ask here.
    return options.espParameters ? L"Spectroscopy" : L"Spectro";
}

// A channel's data id: the run in the upper half, two letters that tell the channel in the lower.
int64_t makeDataId(int channelIndex, int run)
{
    // Index 0 in run 1 gives 'A' (0x41) with a blank (0x20) and so the id 0x100200041. From index
    // 26 on a small letter takes the place of the blank: 26 gives 'A' and 'b'. The run is widened
    // to 64 bits before the shift, as shifting a 32-bit value by 32 is undefined.
    const int64_t first = L'A' + channelIndex % 26;
    const int64_t second = channelIndex < 26 ? L' ' : L'a' + channelIndex / 26 % 26;
    return (static_cast<int64_t>(run) << 32) | (second << 16) | first;
}

// Lower-case digits without prefix or padding, the form that marker references and the manifest
// use.
std::wstring hex(int64_t value)
{
    std::wostringstream text;
    text << std::hex << value;
    return text.str();
}

// One chain: its writer and what it is handed, in order.
class ChainWriter {
public:
    // options, project and manifest are kept by reference and must outlive the chain; channels
    // becomes the chain's own copy.
    ChainWriter(const Options& options, int chainNumber, std::vector<ChannelPlan> channels, Project& project,
                Manifest& manifest);
    // The bricklet plans point into m_channels and the destructor ends the writer, so a copy would
    // refer to another chain's channels and end the same writer a second time.
    ChainWriter(const ChainWriter&) = delete;
    ChainWriter& operator=(const ChainWriter&) = delete;
    ~ChainWriter();

    // Called once, before finish; a second call would list the bricklets in the manifest again.
    void produce();
    // Waits for the writer to end and removes it, which closes its files.
    void finish();

private:
    template <typename Chunk> void handIn(std::unique_ptr<Chunk> chunk);
    void handInMarker(int kind, const std::wstring& text);
    void handInCCS();
    void handInViewsAndProcessors();
    void handInBricklet(const BrickletPlan& bricklet);
    std::vector<int32_t> makeItems(const ChannelPlan& channel, int count);
    std::wstring reference(const BrickletPlan& bricklet, bool hexadecimal, int third, int fourth) const;
    void noteMarker(const BrickletPlan& bricklet, int kind);
    void planBricklets();

    const Options& m_options;
    int m_chain;
    std::vector<ChannelPlan> m_channels;
    std::vector<BrickletPlan> m_bricklets;
    // For each entry of m_bricklets its position in the manifest, which the chains share: with 51
    // bricklets a chain, the first one of chain 2 is at 51. These are indices and not pointers
    // because the manifest's vector keeps growing and may move its elements.
    std::vector<size_t> m_manifestIndex;
    Experiment m_experiment;
    Project& m_project;
    Manifest& m_manifest;
    // Registered with the ResultWriterManager and removed through it, not deleted here. Null after
    // finish, which tells the destructor that nothing is left to end.
    Store::ResultWriter* m_writer = nullptr;
    // Starts one above the clock option and goes up by one with each chunk, so the stamps follow
    // the order of handing in and not real time.
    int64_t m_nextTimeStamp;
    int m_handIns = 0;
    // One generator for the whole chain: a bricklet's values depend on how many were drawn before,
    // so changing the order or length of bricklets changes the data of later ones.
    std::mt19937 m_random;
};

ChainWriter::ChainWriter(const Options& options, int chainNumber, std::vector<ChannelPlan> channels, Project& project,
                         Manifest& manifest)
    : m_options(options), m_chain(chainNumber), m_channels(std::move(channels)),
      m_experiment(L"Chain" + std::to_wstring(chainNumber), options.sessionCases, getSpectrometerName(options),
                   options.espParameters ? L"LarkspanScanner" : L"Larkspan", Base::String(options.espTechnique, false)),
      m_project(project), m_manifest(manifest), m_nextTimeStamp(options.clock + 1),
      m_random(options.seed * 7919u + static_cast<uint32_t>(chainNumber))
{
    // Id 1 is the root axis made in handInCCS. The axes of all channels are numbered first and the
    // channels after them, so no id is used twice: a first channel with two axes gets 2 and 3 for
    // them, and the next channel's axes start at 4.
    int64_t nextId = 2;
    for (size_t c = 0; c < m_channels.size(); ++c) {
        ChannelPlan& plan = m_channels[c];
        plan.index = static_cast<int>(c);
        for (size_t a = 0; a < plan.axes.size(); ++a) {
            plan.axisIds.push_back(nextId++);
        }
        for (size_t a = 0; a < plan.outerAxes.size(); ++a) {
            plan.outerAxisIds.push_back(nextId++);
        }
    }
    for (ChannelPlan& plan : m_channels) {
        plan.channelId = nextId++;
    }
    // Needs the indices set above, which go into the data ids, and takes pointers to the channels,
    // which have reached their final place by now.
    planBricklets();
    if (options.espParameters) {
        // The readouts are the clocks of the region's outer axis. The kinds option can leave the
        // Channeltron channel out, and one readout is assumed then. The parameters go into the
        // experiment before the writer is created with it.
        int regionReadouts = 1;
        for (const ChannelPlan& plan : m_channels) {
            if (plan.name == L"Channeltron") {
                regionReadouts = plan.axes.front().points;
            }
        }
        Spectrometer::addParameters(m_experiment.getParameters(), getSpectrometerName(options), L"LarkspanScanner",
                                    regionReadouts);
    }

    Store::ResultFileInformation information(
        L"Sample", L"Chain" + std::to_wstring(chainNumber), Base::String(options.folder, false), L"", L"", L"", false,
        true, Store::ResultFileInformation::ProjectName, Store::ResultFileInformation::ExperimentName,
        Store::ResultFileInformation::NoComponent, Store::ResultFileInformation::NoComponent,
        Store::ResultFileInformation::NoComponent, Store::ResultFileInformation::NoComponent, options.maxFileLength,
        !options.dataFiles);
    information.setCreatorVersion(Base::String(options.creatorVersion, false));
    // The writer is given the addresses of m_experiment and m_project, so both have to exist until
    // it has ended; finish and the destructor wait for that.
    m_writer = &Store::ResultWriterManager::getInstance().createResultWriter(
        L"SampleChain" + std::to_wstring(chainNumber), information, &m_experiment, &m_project, nullptr);
}

// Deals the bricklets out to the channels in turn. With 17 channels and no count given there are
// 51, three for each channel: run 1, cycles 1 to 3. A fourth one would open run 2 with cycle 1. A
// count below the number of channels leaves the last channels without bricklets.
void ChainWriter::planBricklets()
{
    // Without channels the remainder in the loop would divide by zero if a count was given.
    if (m_channels.empty()) {
        return;
    }
    const int total =
        m_options.brickletsPerChain > 0 ? m_options.brickletsPerChain : 3 * static_cast<int>(m_channels.size());
    std::vector<int> perChannel(m_channels.size(), 0);
    for (int b = 0; b < total; ++b) {
        const size_t c = static_cast<size_t>(b) % m_channels.size();
        BrickletPlan bricklet;
        bricklet.channel = &m_channels[c];
        // Three cycles to a run: the repetitions of one measurement.
        bricklet.run = 1 + perChannel[c] / 3;
        bricklet.cycle = 1 + perChannel[c] % 3;
        bricklet.dataId = makeDataId(m_channels[c].index, bricklet.run);
        ++perChannel[c];
        m_bricklets.push_back(bricklet);
    }
}

// The one way by which this class passes chunks to the writer. The time stamp is set before the
// move, as the chunk is given away there, and the cause it was made with is kept. When the writer
// takes no more chunks, the exception leaves produce and the chains under way are ended by their
// destructors.
template <typename Chunk> void ChainWriter::handIn(std::unique_ptr<Chunk> chunk)
{
    chunk->setHeaderInformation(m_nextTimeStamp++, chunk->getChunkCreationCause());
    if (!m_writer->getChunkManager().addChunk(std::move(chunk), false)) {
        throw Base::Exception(L"The writer of chain " + std::to_wstring(m_chain) + L" has stopped");
    }
    // Counts chunks of all sorts; at 4096, 8192 and so on the caller blocks until the queue is
    // empty.
    if (++m_handIns % handInsPerBatch == 0) {
        m_writer->getChunkWriterManager().waitForEmptyQueue();
    }
}

// Lists the marker in the manifest and hands it in; with markers switched off it does neither.
// kind goes into the manifest only, with -1 for a text of no known kind, and the chunk carries
// just the text.
void ChainWriter::handInMarker(int kind, const std::wstring& text)
{
    if (!m_options.markers) {
        return;
    }
    m_manifest.markers.push_back(ManifestMarker{m_chain, kind, text});
    handIn(std::make_unique<Marker>(text));
}

// Adds the kind to the manifest entry of the bricklet that a marker names, once even if several
// markers of that kind name it. The argument must be an element of m_bricklets itself, because its
// position is computed from its address; a copy would give a meaningless index.
void ChainWriter::noteMarker(const BrickletPlan& bricklet, int kind)
{
    if (!m_options.markers) {
        return;
    }
    const size_t position = static_cast<size_t>(&bricklet - m_bricklets.data());
    std::vector<int>& kinds = m_manifest.bricklets[m_manifestIndex[position]].markers;
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
        kinds.push_back(kind);
    }
}

// The reference of a marker to a bricklet: data id, sequence number and two more numbers.
std::wstring ChainWriter::reference(const BrickletPlan& bricklet, bool hexadecimal, int third, int fourth) const
{
    // For cycle 1 of the data id 0x100200041 with the further numbers 1 and 0, the hexadecimal
    // form is 100200041-1-1-0 and the decimal one 4297064513-1-1-0. Which one is right depends on
    // the marker, so the caller chooses.
    return (hexadecimal ? hex(bricklet.dataId) : std::to_wstring(bricklet.dataId)) + L"-" +
        std::to_wstring(bricklet.cycle) + L"-" + std::to_wstring(third) + L"-" + std::to_wstring(fourth);
}

// Describes axes, scans, channels and channel data in one chunk, which goes out before the
// bricklets that use its ids. Each channel has its own line of axes below the common root: an axis
// names the one outside it as its master, and the channel names its innermost axis.
void ChainWriter::handInCCS()
{
    auto ccs = std::make_unique<CCS>();
    ccs->m_rootAxisId = 1;
    Store::ChunkCCS::AxisDescription root;
    root.m_axisID = 1;
    root.m_name = L"Root";
    root.m_scanFunctionTypeName = L"none";
    ccs->m_axes.push_back(root);
    std::map<int64_t, int> runs;
    for (const BrickletPlan& bricklet : m_bricklets) {
        // The highest run of each channel that has bricklets. Looking up a channel without any
        // gives 0, and so no channel data further down.
        runs[bricklet.channel->channelId] = std::max(runs[bricklet.channel->channelId], bricklet.run);
    }
    for (const ChannelPlan& plan : m_channels) {
        int64_t master = 1;
        // One list from the outermost to the innermost axis, so that a single loop links the
        // masters through the outer axes and the channel's own.
        std::vector<std::pair<AxisPlan, int64_t>> axes;
        for (size_t a = 0; a < plan.outerAxes.size(); ++a) {
            axes.emplace_back(plan.outerAxes[a], plan.outerAxisIds[a]);
            axes.back().first.points = 1;
        }
        for (size_t a = 0; a < plan.axes.size(); ++a) {
            axes.emplace_back(plan.axes[a], plan.axisIds[a]);
        }
        for (size_t a = 0; a < axes.size(); ++a) {
            const AxisPlan& axisPlan = axes[a].first;
            Store::ChunkCCS::AxisDescription description;
            description.m_axisID = axes[a].second;
            description.m_masterAxisID = master;
            description.m_name = axisPlan.name;
            description.m_scanFunctionTypeName = axisPlan.triangular ? L"triangular" : L"linear";
            description.m_numberOfClocks = axisPlan.points;
            description.m_numberOfIterations = 1;
            // With more than two points the two sets can be told apart by where they end: the
            // first at 1, the second at the last clock, which is 63 for 64 points.
            if (plan.outerAxes.size() == 2 && a + 1 == axes.size()) {
                // Both triggers share the plain name "T": the later table set is the one to keep.
                Store::ChunkCCS::TableSet first;
                first.m_triggerAxisID = plan.outerAxisIds[0];
                first.m_triplets.push_back(Store::ChunkCCS::Triplet{0, 1, 1});
                description.m_tableSets.push_back(first);
                Store::ChunkCCS::TableSet second;
                second.m_triggerAxisID = plan.outerAxisIds[1];
                second.m_triplets.push_back(Store::ChunkCCS::Triplet{0, axisPlan.points - 1, 1});
                description.m_tableSets.push_back(second);
            } else {
                Store::ChunkCCS::TableSet tableSet;
                // An axis that is not triggered by others triggers itself, with its clocks counted
                // from 0: 4 points give 0 to 3.
                tableSet.m_triggerAxisID = description.m_axisID;
                tableSet.m_triplets.push_back(Store::ChunkCCS::Triplet{0, axisPlan.points - 1, 1});
                description.m_tableSets.push_back(tableSet);
            }
            if (plan.gridTables && a + 1 == axes.size()) {
                // Every clock of the outer axes (counted from 1) is a grid point a spectrum was taken at.
                for (size_t outer = 0; outer + 1 < axes.size(); ++outer) {
                    Store::ChunkCCS::TableSet grid;
                    grid.m_triggerAxisID = axes[outer].second;
                    grid.m_triplets.push_back(Store::ChunkCCS::Triplet{1, axes[outer].first.points, 1});
                    description.m_tableSets.push_back(grid);
                }
            }
            ccs->m_axes.push_back(description);

            Store::ChunkCCS::ScanDescription scan;
            scan.m_axisID = description.m_axisID;
            scan.m_unit = axisPlan.unit;
            scan.m_values.m_rawStart = 0;
            scan.m_values.m_rawStep = axisPlan.rawStep;
            scan.m_values.m_start = axisPlan.start;
            scan.m_values.m_step = axisPlan.step;
            scan.m_values.m_count = axisPlan.points;
            scan.m_values.m_forwardAndBack = axisPlan.triangular;
            scan.m_channelIDs.push_back(plan.channelId);
            ccs->m_scans.push_back(scan);
            // Moves one level inwards: the next axis, or the channel after the last one, has this
            // axis as its master.
            master = description.m_axisID;
        }
        Store::ChunkCCS::ChannelDescription description;
        description.m_channelID = plan.channelId;
        description.m_masterAxisID = master;
        description.m_name = plan.name;
        description.m_filterFactor = 1;
        description.m_unitName = plan.unit;
        description.m_transferFunctionName = plan.transferFunction;
        description.m_transferFunctionParameters.clear();
        for (const auto& parameter : plan.transferParameters) {
            description.m_transferFunctionParameters[parameter.first] = parameter.second;
        }
        if (m_options.edgeCases && plan.name == L"Z") {
            // Folded into the factor when written.
            description.m_transferFunctionParameters[L"PostFactor"] = 2.0;
        }
        ccs->m_channels.push_back(description);
        // One description per run, under the same data id that the bricklets of the run carry; the
        // cycles of a run share it.
        for (int run = 1; run <= runs[plan.channelId]; ++run) {
            Store::ChunkCCS::ChannelDataDescription data;
            data.m_channelDataID = makeDataId(plan.index, run);
            data.m_masterChannelID = plan.channelId;
            data.m_name = plan.name + L" run " + std::to_wstring(run);
            data.m_dimensions = plan.dimensions;
            data.m_itemLength = 4;
            ccs->m_channelData.push_back(data);
        }
    }
    handIn(std::move(ccs));
}

// The two processors go first, as each channel's view names both. Group views come last, because
// their caption lists views already handed in: Amp and Phase give "VIEW:Amp view;Phase view".
// Groups are collected from the chain's channels, so a view left out by the kinds option is not
// listed.
void ChainWriter::handInViewsAndProcessors()
{
    handIn(std::make_unique<Processor>(L"Background", L"LineFit", L"Background",
                                       std::map<Base::String, Base::String>{{L"Order", L"1"}}));
    handIn(std::make_unique<Processor>(L"Smooth", L"SavitzkyGolay", L"Smoothing",
                                       std::map<Base::String, Base::String>{{L"Points", L"5"}, {L"Polynomial", L"2"}}));
    std::map<std::wstring, std::vector<std::wstring>> groups;
    for (const ChannelPlan& plan : m_channels) {
        const std::wstring name = plan.name + L" view";
        handIn(std::make_unique<View>(name, plan.viewType, plan.name, plan.channelId,
                                      std::vector<Base::String>{L"Background", L"Smooth"},
                                      std::map<Base::String, Base::String>{{L"ColourTable", L"Gray"}}));
        if (!plan.group.empty()) {
            groups[plan.group].push_back(name);
        }
    }
    for (const auto& group : groups) {
        std::wstring caption = L"VIEW:";
        for (size_t m = 0; m < group.second.size(); ++m) {
            caption += (m == 0 ? L"" : L";") + group.second[m];
        }
        // A group view shows other views and belongs to no single channel, hence the channel id 0.
        handIn(std::make_unique<View>(group.first, L"AmplPhase_V3", caption, 0, std::vector<Base::String>{},
                                      std::map<Base::String, Base::String>{}));
    }
}

// A sine with an amplitude of 20,000 counts plus noise. The channel's index sets the frequency, so
// that channels differ: index 0 advances 0.05 radians per item, which makes a period of about 126
// items, and index 1 runs twice as fast.
std::vector<int32_t> ChainWriter::makeItems(const ChannelPlan& plan, int count)
{
    std::vector<int32_t> items(static_cast<size_t>(count));
    const double frequency = 0.05 * (plan.index + 1);
    // Counts of a spectrometer are never negative.
    const int32_t base = m_options.espParameters && plan.kind == "esp" ? 20100 : 0;
    for (int i = 0; i < count; ++i) {
        // Gives -100 to 99. The numbers of std::mt19937 are fixed by the C++ standard, while the
        // results of the standard distributions are left to the library; using one here could make
        // the data differ between platforms.
        const int noise = static_cast<int>(m_random() % 200u) - 100;
        // With the base of 20100 the sum runs from 20100 - 20000 - 100 = 0 to 20100 + 20000 + 99 =
        // 40199; without it from -20100 to 20099.
        items[static_cast<size_t>(i)] =
            base + static_cast<int32_t>(std::lround(20000.0 * std::sin(frequency * i))) + noise;
    }
    return items;
}

void ChainWriter::handInBricklet(const BrickletPlan& bricklet)
{
    const ChannelPlan& plan = *bricklet.channel;
    // Made once for the final bricklet and its interims, so the number of interims changes neither
    // the final values nor what later bricklets draw from the generator.
    const std::vector<int32_t> items = plan.empty ? std::vector<int32_t>() : makeItems(plan, plan.points);
    if (m_options.dataFiles && !items.empty()) {
        for (int i = 0; i < m_options.interims; ++i) {
            // A partial block, sent while the measurement still runs.
            const size_t partial =
                items.size() * static_cast<size_t>(i + 1) / static_cast<size_t>(m_options.interims + 1);
            // Of 64 items a single interim carries the first 32, and three interims carry 16, 32
            // and 48. For very short bricklets the share can round down to 0, and one item is sent
            // then.
            std::vector<int32_t> part(items.begin(),
                                      items.begin() + static_cast<std::ptrdiff_t>(std::max<size_t>(partial, 1)));
            handIn(std::make_unique<Bricklet>(plan.name, bricklet.dataId, bricklet.run, bricklet.cycle, std::move(part),
                                              plan.points, true, plan.itemCode));
        }
    }
    // The writers keep a bricklet without items only when the user asked for it to be stored.
    handIn(std::make_unique<Bricklet>(
        plan.name, bricklet.dataId, bricklet.run, bricklet.cycle, items, plan.points, false, plan.itemCode,
        items.empty() ? Store::ChunkCreationCause::cause_UserInitiated : Store::ChunkCreationCause::cause_Mandatory));
}

// Hands in the whole chain in a fixed order: the starting incidents and descriptions, the general
// markers, the bricklets with the markers that name them, and the closing markers and incidents.
// The manifest entries of all bricklets are made first, because noteMarker looks them up and some
// markers name a bricklet that has not been handed in yet.
void ChainWriter::produce()
{
    Store::ChunkWriterManager& manager = m_writer->getChunkManager();
    // The postfix goes into the names of the channel's data files.
    manager.setFileTypePostfix(L"I(V)", L"X");
    for (const ChannelPlan& plan : m_channels) {
        manager.addChannelToWhitelist(plan.name, true);
    }
    for (const BrickletPlan& bricklet : m_bricklets) {
        ManifestBricklet entry;
        entry.chain = m_chain;
        entry.channel = bricklet.channel->name;
        entry.run = bricklet.run;
        entry.cycle = bricklet.cycle;
        entry.dataId = bricklet.dataId;
        entry.type = bricklet.channel->typeName;
        if (m_options.dataFiles) {
            // Asked for by channel, run and cycle before the bricklet itself exists, but after the
            // postfix has been set, as that is part of the name.
            const std::wstring path = m_writer->getDataFileName(bricklet.channel->name, bricklet.run, bricklet.cycle);
            // Keeps what follows the last slash. Without a slash rfind returns npos, and npos + 1
            // wraps to 0, which keeps the whole name.
            entry.dataFile = path.substr(path.rfind(L'/') + 1);
        }
        m_manifestIndex.push_back(m_manifest.bricklets.size());
        m_manifest.bricklets.push_back(entry);
    }

    // Incidents made here carry the recording's time like every other chunk handed in.
    handIn(std::make_unique<Store::ExperimentControlChunkIncident>(Store::ChunkIncidentCause::inct_ExperimentResumed));
    handIn(std::make_unique<Store::ScriptControlChunkIncident>(Store::ChunkIncidentCause::inct_ScriptsActivated));
    handIn(std::make_unique<StructureChange>());
    handInCCS();
    handIn(std::make_unique<ParameterChange>(getSpectrometerName(m_options), L"Energy", L"eV",
                                             std::make_unique<Base::Double>(1500.0),
                                             std::map<int64_t, int64_t>{{2, 5}, {3, 7}}));
    handInViewsAndProcessors();

    handInMarker(0,
                 L"Instrument information: Instrument >Nanoprobe< calibration data set >Cal2012< (variant: >A<) "
                 L"parameter set >Standard< (variant: >B<)");
    if (m_options.sessionCases) {
        // The same instrument again, with another calibration, then a second instrument.
        handInMarker(0,
                     L"Instrument information: Instrument >Nanoprobe< calibration data set >Cal2013< (variant: >C<) "
                     L"parameter set >Fine< (variant: >D<)");
        handInMarker(0,
                     L"Instrument information: Instrument >Spectrometer< calibration data set >CalS< "
                     L"(variant: >E<) parameter set >Wide< (variant: >F<)");
    }
    handInMarker(1, L"ZELB$ENABLE_RECORDING-");
    handInMarker(2, L"ZELB$DISABLE_RECORDING-");
    handInMarker(3, L"ZELB$ENABLE_SINGLE_SHOT_RECORDING-");
    handInMarker(4, L"ZELB$DISABLE_SINGLE_SHOT_RECORDING-");
    handInMarker(11, L"ZELB$CREATION_COMMENT-Written by the sample-data tool");
    handInMarker(13, L"ZELB$DATA_SET_NAME-Set " + std::to_wstring(m_chain));
    handInMarker(14, L"ZELB$SAMPLE_NAME-Au(111)");
    handInMarker(21, L"ZELB$PALD_NODE-Node" + std::to_wstring(m_chain));
    // With a linked image the count depends on the planned bricklets and follows the multipoint
    // marker in the loop below, in place of this fixed one.
    if (!m_options.espLinkedImage) {
        handInMarker(16, L"ZELB$ESP_BRICKLETS_PER_POINT-2");
    }
    handInMarker(18, L"ZELB$FOREIGN_PARAM_ADDITION-K;Double;4.2;Sample_Temperature");
    handInMarker(24, L"ZELB$AXIS_META_INFORMATION-Scan::X;Offset,1e-6,m,Double;Lines,256,,Integer");
    if (m_options.espParameters) {
        for (const std::wstring& information : Spectrometer::getAxisInformation()) {
            handInMarker(24, L"ZELB$AXIS_META_INFORMATION-" + information);
        }
    }
    // None of these is noted for a bricklet in the manifest. Some are shortened forms of markers
    // sent elsewhere: the resize marker ends with 1%3 here, while the one sent halfway through the
    // bricklets goes on with %2.
    if (m_options.edgeCases) {
        handInMarker(25, L"ZELB$AXIS_META_INFO-Scan::X;Offset,1e-6,m,Double");
        handInMarker(-1, L"ZELB$FUTURE_MARKER-not known yet");
        handInMarker(-1, L"Not a marker at all");
        handInMarker(6, L"ZELB$STS_LOCATION-abc");
        handInMarker(12, L"ZELB$IMAGE_COMMENT-Z");
        handInMarker(7, L"ZELB$GALLERY_ADDITION-1-2-x-0%%");
        handInMarker(18, L"ZELB$FOREIGN_PARAM_ADDITION-K;Double;Sample_Pressure");
        handInMarker(22, L"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-Gain%" + getSpectrometerName(m_options) + L"%resize%1%3");
    }

    // Null only for a chain without bricklets, and the loop that dereferences it does not run
    // then.
    const BrickletPlan* first = m_bricklets.empty() ? nullptr : &m_bricklets.front();
    const BrickletPlan* semImage = nullptr;
    // The record's two points share the chain's multipoint bricklets (final ones) in halves, as the
    // image's previewer requires every bricklet's point to be one of the record's.
    int perPoint = 0;
    if (m_options.espLinkedImage) {
        // Goes through the whole plan ahead of the main loop, because the marker with the count is
        // sent before the bricklets it counts. The image must have exactly two axes, as they are
        // read below as y and x.
        for (const BrickletPlan& plan : m_bricklets) {
            const std::wstring& type = plan.channel->typeName;
            if (semImage == nullptr && type == L"2D ESp" && plan.channel->axes.size() == 2) {
                semImage = &plan;
            }
            if (type == L"ESp Region" || type == L"Raw Path Spectroscopy" || type == L"ESp Snapshot Sequence" ||
                type == L"Path Spectroscopy") {
                ++perPoint;
            }
        }
        // Rounded up so that two points cover all of them: 12 bricklets give 6 a point and 5 give
        // 3. The result is 1 even if there are none.
        perPoint = std::max((perPoint + 1) / 2, 1);
    }
    // Each of these markers goes out once in a chain, just before the first bricklet of a type it
    // goes with.
    bool stsDone = false, profileDone = false, regionDone = false, multipointDone = false;
    for (size_t b = 0; b < m_bricklets.size(); ++b) {
        const BrickletPlan& bricklet = m_bricklets[b];
        const std::wstring& type = bricklet.channel->typeName;
        if (b == 0) {
            // Waits for the bricklet of its channel that it names.
            handInMarker(12,
                         L"ZELB$IMAGE_COMMENT-" + bricklet.channel->name + L".-" + reference(bricklet, false, 0, 0) +
                             L"%A first look");
            noteMarker(bricklet, 12);
        }
        if (!stsDone && (type == L"SPM Spectroscopy" || type == L"Force Curve")) {
            // Names the first bricklet of the chain, not the one handed in next; they are the same
            // only if this type opens the plan. The third number of the reference is the run here.
            handInMarker(6, L"ZELB$STS_LOCATION-12,34;1.5e-9,2e-9%%" + reference(*first, true, first->run, 0) + L"%%");
            noteMarker(*first, 6);
            stsDone = true;
        }
        if (!profileDone && type == L"Atom Manipulation") {
            handInMarker(5,
                         L"ZELB$PROFILE_LOCATIONS-10,20;30,40;1e-8,2e-8;3e-8,4e-8%%" +
                             reference(*first, true, first->run, 0) + L"%%");
            noteMarker(*first, 5);
            profileDone = true;
        }
        if (!regionDone && type == L"ESp Region") {
            handInMarker(17, L"ZELB$ESP_REGION_INDEX-1");
            regionDone = true;
        }
        if (!multipointDone &&
            (type == L"ESp Region" || type == L"Raw Path Spectroscopy" || type == L"ESp Snapshot Sequence" ||
             type == L"Path Spectroscopy")) {
            if (semImage != nullptr) {
                // Two points a quarter of the raster left and below, and right and above, of its
                // centre; the field of view in micrometres.
                const AxisPlan& y = semImage->channel->axes[0];
                const AxisPlan& x = semImage->channel->axes[1];
                // For an 8 by 8 image with a step of 1e-9 m the text holds S(8;8),
                // FoV(0.008000;0.008000) and the points P(-2;-2) and P(2;2), x before y. The
                // integer division drops fractions, so an axis of fewer than 4 points puts both
                // points at 0.
                handInMarker(15,
                             L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-S(" + std::to_wstring(x.points) + L";" +
                                 std::to_wstring(y.points) + L")|FoV(" + std::to_wstring(x.points * x.step * 1e6) +
                                 L";" + std::to_wstring(y.points * y.step * 1e6) + L")|P(" +
                                 std::to_wstring(-x.points / 4) + L";" + std::to_wstring(-y.points / 4) + L"),P(" +
                                 std::to_wstring(x.points / 4) + L";" + std::to_wstring(y.points / 4) +
                                 L")|Unit:pixel|Type:multipoint|I" + reference(*semImage, true, 0, 0));
                noteMarker(*semImage, 15);
                handInMarker(16, L"ZELB$ESP_BRICKLETS_PER_POINT-" + std::to_wstring(perPoint));
            } else {
                handInMarker(15,
                             L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-S(256;256)|FoV(1000;1000)|P(10;20),P(30;40)|"
                             L"Unit:pixel|Type:multipoint|I" +
                                 reference(*first, true, 0, 1));
                noteMarker(*first, 15);
            }
            multipointDone = true;
        }
        handInBricklet(bricklet);
        // Waits until both bricklets named have been handed in. The order counts: the two are
        // added, the first is rated again and the second is removed. The ids are decimal here. A
        // chain with a single bricklet gets none of these markers.
        if (b == 1) {
            const BrickletPlan& second = m_bricklets[1];
            handInMarker(7,
                         L"ZELB$GALLERY_ADDITION-" + std::to_wstring(first->dataId) + L"-" +
                             std::to_wstring(first->cycle) + L"-first-0-0-4%" + std::to_wstring(second.dataId) + L"-" +
                             std::to_wstring(second.cycle) + L"-second-0-0%%");
            noteMarker(*first, 7);
            noteMarker(second, 7);
            handInMarker(10,
                         L"ZELB$GALLERY_RATING_CHANGE-" + std::to_wstring(first->dataId) + L"-" +
                             std::to_wstring(first->cycle) + L"-first-0-0-5%%");
            noteMarker(*first, 10);
            handInMarker(9,
                         L"ZELB$GALLERY_REMOVAL-" + std::to_wstring(second.dataId) + L"-" +
                             std::to_wstring(second.cycle) + L"-second-0-0%%");
            noteMarker(second, 9);
        }
        // After the bricklet at position 25 of 51; a single bricklet gets these markers too. The
        // new value of Sample_Temperature falls between its addition before the loop and its
        // removal after it, and the resize that begins is ended at once.
        if (b == m_bricklets.size() / 2) {
            handInMarker(19, L"ZELB$FOREIGN_PARAM_VALUE-K;Double;4.3;Sample_Temperature");
            const std::wstring spectrometer = getSpectrometerName(m_options);
            handInMarker(22, L"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-Gain%" + spectrometer + L"%resize%1%3%2");
            handInMarker(23, L"ZELB$PARAMETER_ARRAY_RESIZE_END-Gain%" + spectrometer + L"%resize%1%3%2");
        }
    }
    handInMarker(20, L"ZELB$FOREIGN_PARAM_REMOVAL-Sample_Temperature");
    handInMarker(8, L"ZELB$GALLERY_ERASED%%");
    handIn(std::make_unique<Store::DataSaveChunkIncident>(false));
    handIn(std::make_unique<Store::DataSaveChunkIncident>(true));
    handIn(std::make_unique<Store::ScriptControlChunkIncident>(Store::ChunkIncidentCause::inct_ScriptsDeactivated));
    handIn(std::make_unique<Store::ExperimentControlChunkIncident>(Store::ChunkIncidentCause::inct_ExperimentStopped));
    // Tells the writer that no more chunks will come. Without it the writer would go on waiting
    // for them, and finish would wait with it.
    m_writer->finished();
}

ChainWriter::~ChainWriter()
{
    // The normal case: finish has already removed the writer and cleared the pointer.
    if (m_writer == nullptr) {
        return;
    }
    // A chain given up on the way, as another one failed: its writer still ends, so that no thread
    // is left waiting for chunks.
    m_writer->finished();
    // The writer was given m_experiment, so it must have ended before the members are destroyed.
    m_writer->wait();
    // An exception that leaves a destructor ends the program, so those of the store are caught
    // here.
    try {
        Store::ResultWriterManager::getInstance().removeResultWriter(*m_writer);
    } catch (const Base::Exception&) {
        // A writer that did not complete stays with the registry until the process ends.
    }
}

// Has to follow produce, since the wait ends only once the writer knows that no more chunks will
// come or has failed. Throws if the chain is incomplete, but only after the writer has been
// removed.
void ChainWriter::finish()
{
    m_writer->wait();
    // A failed write ends the writer's run as well, with the rest of the chain dropped.
    const bool completed = m_writer->runCompleted() && !m_writer->getChunkWriterManager().hasFailed();
    // The outcome and the file names are read before the writer is removed, as the pointer must
    // not be used after that.
    for (const Base::String& path : m_writer->getResultFileNames()) {
        m_manifest.files.push_back(path.substr(path.rfind(L'/') + 1));
    }
    Store::ResultWriterManager::getInstance().removeResultWriter(*m_writer);
    // Cleared before the exception below, so that the destructor does not wait for and remove the
    // same writer again.
    m_writer = nullptr;
    if (!completed) {
        throw Base::Exception(L"The writer of chain " + std::to_wstring(m_chain) + L" did not complete");
    }
}

// Accepts a decimal number that fills the whole text and lies within both limits: 12 passes, 12x
// and an empty text fail. value is written in any case, so it means something only when the result
// is true.
bool readInt(const std::string& text, long long minimum, long long maximum, long long& value)
{
    char* end = nullptr;
    // strtoll reports an overflow through errno and does not reset it on success, so a value left
    // by an earlier call would make a good number fail.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end != nullptr && *end == '\0' && errno == 0 && value >= minimum && value <= maximum;
}

// Takes only on and off in lower case and leaves value as it was for other texts.
bool readSwitch(const std::string& text, bool& value)
{
    if (text == "on") {
        value = true;
        return true;
    }
    if (text == "off") {
        value = false;
        return true;
    }
    return false;
}

}  // namespace

std::string getUsage()
{
    // The defaults in brackets are plain text and are not read from Options, so a changed default
    // or a new option in parseOptions needs a change here too.
    return "usage: sampledata [options] <output folder>\n"
           "  --chains N             chains of result files (1)\n"
           "  --bricklets N          final bricklets per chain (three of every channel)\n"
           "  --points N             data items per bricklet (64)\n"
           "  --kinds LIST           images,spectra,curves,volume,atom,esp (all)\n"
           "  --data-files on|off    final bricklets in data files of their own (on)\n"
           "  --interims N           interim bricklets before each final one, with data files (1)\n"
           "  --max-file-length N    maximum length of a result file in bytes (16384)\n"
           "  --markers on|off       marker chunks (on)\n"
           "  --seed N               seed of the data values (1)\n"
           "  --time N               the clock of the recording, seconds since 1970 (1325376000)\n"
           "  --edge-cases           markers of kind 25, unknown and malformed markers, an odd\n"
           "                         forward-and-back axis and a PostFactor\n"
           "  --session-cases        two channel instances, repeated instrument information,\n"
           "                         qualified axes with two table sets, both linear transfer\n"
           "                         functions, SI20 and UI16 items and a bricklet of 0 items\n"
           "  --esp-parameters on|off\n"
           "                         electron-spectroscopy bricklets with the axes and acquisition\n"
           "                         parameters of a spectrometer, volumes with grid tables (off)\n"
           "  --esp-technique NAME   the spectrometer's technique (XPS); sam_aes or ixps makes the\n"
           "                         path spectroscopies multipoint measurements\n"
           "  --esp-linked-image on|off\n"
           "                         the multipoint record names the first SEM image and lies\n"
           "                         on it, its bricklets-per-point count after it, the final\n"
           "                         multipoint bricklets in halves on its two points (off)\n"
           "  --creator-version TEXT the creator version the result files name (the tool's own,\n"
           "                         whose location markers the store links to no bricklet)\n"
           "  --manifest FILE        the manifest into a file instead of standard output\n";
}

// Reads the arguments from left to right into options, where a later value replaces an earlier
// one. On false, error holds the reason and options may be partly changed, so it should not be
// used.
bool parseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Whatever does not begin with two dashes is the output folder, so -x counts as a folder
        // name as well.
        if (argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            if (!options.folder.empty()) {
                error = "more than one output folder: " + argument;
                return false;
            }
            options.folder = argument;
            continue;
        }
        // The two options without a value are dealt with before the check for a following
        // argument, so that they may stand last.
        if (argument == "--edge-cases") {
            options.edgeCases = true;
            continue;
        }
        if (argument == "--session-cases") {
            options.sessionCases = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = "missing value of " + argument;
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--chains --points"
        // fails as an invalid value of --chains.
        const std::string& value = arguments[++i];
        long long number = 0;
        bool ok = true;
        if (argument == "--chains") {
            // Here and below the number is stored before ok is checked; a bad one still ends in
            // the error after the branches.
            ok = readInt(value, 1, 1000000, number);
            options.chains = static_cast<int>(number);
        } else if (argument == "--bricklets") {
            ok = readInt(value, 1, 100000000, number);
            options.brickletsPerChain = static_cast<int>(number);
        } else if (argument == "--points") {
            ok = readInt(value, 1, 16 * 1024 * 1024, number);
            options.points = static_cast<int>(number);
        } else if (argument == "--interims") {
            ok = readInt(value, 0, 100, number);
            options.interims = static_cast<int>(number);
        } else if (argument == "--max-file-length") {
            ok = readInt(value, 1, 1LL << 62, number);
            options.maxFileLength = static_cast<uint64_t>(number);
        } else if (argument == "--seed") {
            ok = readInt(value, 0, 0xFFFFFFFFLL, number);
            options.seed = static_cast<uint32_t>(number);
        } else if (argument == "--time") {
            ok = readInt(value, 0, 0x7FFFFFFFLL, number);
            options.clock = number;
        } else if (argument == "--data-files") {
            ok = readSwitch(value, options.dataFiles);
        } else if (argument == "--markers") {
            ok = readSwitch(value, options.markers);
        } else if (argument == "--esp-parameters") {
            ok = readSwitch(value, options.espParameters);
        } else if (argument == "--esp-linked-image") {
            ok = readSwitch(value, options.espLinkedImage);
        } else if (argument == "--esp-technique") {
            // A name of letters, digits and underscores, as the techniques are named.
            options.espTechnique = value;
            ok = !value.empty() && value.size() <= 64 && std::all_of(value.begin(), value.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
            });
        } else if (argument == "--creator-version") {
            // Printable text without blanks, as version records give it.
            options.creatorVersion = value;
            ok = !value.empty() && value.size() <= 64 && std::all_of(value.begin(), value.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_' || c == '+';
            });
        } else if (argument == "--manifest") {
            // Handled by the program.
        } else if (argument == "--kinds") {
            // A second --kinds replaces the first instead of adding to it.
            options.kinds.clear();
            std::istringstream list(value);
            // An empty word between two commas is refused as an unknown kind, while a comma at the
            // very end adds no word. An empty list leaves kinds empty and fails below, because
            // empty would otherwise mean all kinds.
            for (std::string kind; std::getline(list, kind, ',');) {
                if (std::find(std::begin(allKinds), std::end(allKinds), kind) == std::end(allKinds)) {
                    error = "unknown kind: " + kind;
                    return false;
                }
                options.kinds.push_back(kind);
            }
            ok = !options.kinds.empty();
        } else {
            error = "unknown option: " + argument;
            return false;
        }
        if (!ok) {
            error = "invalid value of " + argument + ": " + value;
            return false;
        }
    }
    if (options.folder.empty()) {
        error = "no output folder";
        return false;
    }
    return true;
}

// Runs the chains on the calling thread, so bricklets and markers enter the manifest in chain
// order. Throws if a chain fails, and no manifest is returned then.
Manifest writeRecording(const Options& options)
{
    // Set before any chunk is made, so that chunks that read the chunk clock get the recording's
    // time.
    Store::setFixedChunkClockTime(options.clock);
    Manifest manifest;
    manifest.creatorVersion = std::wstring(options.creatorVersion.begin(), options.creatorVersion.end());
    // project and manifest are declared before underWay and so destroyed after it. When an
    // exception passes through, the destructors of the chains still wait for writers that hold the
    // project.
    Project project;
    const std::vector<ChannelPlan> channels = planChannels(options);
    // Chains in chain order, each finished (its writer's thread returned to the pool, its files
    // closed) before one more than chainsAtOnce would be under way.
    std::deque<std::unique_ptr<ChainWriter>> underWay;
    // With 10 chains, 1 to 8 start without waiting; chain 9 first finishes chain 1, chain 10
    // finishes chain 2, and the loop after this one finishes 3 to 10. Since the oldest is finished
    // first, the file names are in chain order too.
    for (int chain = 1; chain <= options.chains; ++chain) {
        if (underWay.size() == chainsAtOnce) {
            underWay.front()->finish();
            underWay.pop_front();
        }
        // Hands over a copy of the channel plans, in which the chain sets its own ids.
        underWay.push_back(std::make_unique<ChainWriter>(options, chain, channels, project, manifest));
        underWay.back()->produce();
    }
    // A chain is removed only after its finish has returned. If finish throws, the chains still in
    // the queue are ended by their destructors.
    for (; !underWay.empty(); underWay.pop_front()) {
        underWay.front()->finish();
    }
    return manifest;
}

// Writes one record per line, its type first and its fields separated by tabs: the creator if one
// was given, then files, bricklets and markers.
void printManifest(const Manifest& manifest, std::ostream& out)
{
    if (!manifest.creatorVersion.empty()) {
        out << "creator\t" << narrow(manifest.creatorVersion) << "\n";
    }
    for (const std::wstring& file : manifest.files) {
        out << "file\t" << narrow(file) << "\n";
    }
    for (const ManifestBricklet& bricklet : manifest.bricklets) {
        std::ostringstream markers;
        for (size_t m = 0; m < bricklet.markers.size(); ++m) {
            markers << (m == 0 ? "" : ",") << bricklet.markers[m];
        }
        // The columns are chain, channel, run, cycle, data id in hexadecimal, type, data file and
        // marker kinds. A missing file or an empty list of kinds is written as "-", so each line
        // has the same number of columns.
        out << "bricklet\t" << bricklet.chain << "\t" << narrow(bricklet.channel) << "\t" << bricklet.run << "\t"
            << bricklet.cycle << "\t" << narrow(hex(bricklet.dataId)) << "\t" << narrow(bricklet.type) << "\t"
            << (bricklet.dataFile.empty() ? std::string("-") : narrow(bricklet.dataFile)) << "\t"
            << (bricklet.markers.empty() ? std::string("-") : markers.str()) << "\n";
    }
    for (const ManifestMarker& marker : manifest.markers) {
        out << "marker\t" << marker.chain << "\t" << marker.kind << "\t" << narrow(marker.text) << "\n";
    }
}

}  // namespace SampleData
