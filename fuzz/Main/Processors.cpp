// The image and curve processors over fuzzed descriptions and values, as a result file may hold them:
// the input gives the axes (names, clocks, scan functions and steps), the channel (its master axis,
// unit and transfer function), the channel data's dimensions, the bricklet's maximum data count, the
// background method, and then the values. The CCS goes through the result file's byte form and the
// store's reader, as it does when a file is loaded. Processing must end normally or with the
// processors' own exception, never crash, allocate beyond the bricklet or leave anything unfreed.
//
// Input: byte 0 processor (even: image, odd: curve; with bit 3 set the electron-spectroscopy
// processors instead: even region spectra, odd snapshot sequences) and background method (bits
// 1-2); byte 1 axis count (1 to 3); per axis 6 bytes: name choice, scan-function choice, clocks
// (int32, little-endian); then channel master-axis choice, unit choice, transfer-function choice, a
// parameter byte, dimensions (signed byte), maximum data count (int32); for the electron-
// spectroscopy processors a parameter count byte and per parameter a name choice, an element
// number (signed byte) and a value (int32, sixteenths; a few codes stand for extreme values) of
// the "Spectroscopy" set; the rest are the int32 values. With bit 5 of byte 0 set, the processors
// that combine bricklets run instead, over the list (this bricklet, none, this bricklet), and then
// add this bricklet once more: electron spectroscopy even summed spectra, odd continuous
// snapshots; otherwise by bits 1-2 averaged curves, signal over time, phase/amplitude pairs.
//
// With bit 6 of byte 0 set, the peak/background processors run instead (bit 4 still full
// processing): bits 0-2 choose even DEM maps, raw DEM maps, 2D ESp images, DEM maps; odd DEM
// multipoint, raw DEM multipoint. The axis count is 1 to 4 and the axis names are those of these
// bricklets; the "Spectroscopy" parameters are those of the peak/background sets (flags as
// booleans); two more bytes give the display mode index and the selected set (signed). With bit 7
// set as well, the peak/background set handler runs alone: bytes energy loop, plane count, entry
// count, first entry, channel count (signed), kind mask, mode choice; int16 width and height;
// uint16 destination and result sizes; int32 raw count as told and three energies (as above);
// the rest are the raw int32 values.
#include "FuzzSupport.h"

#include "Main/Processing/CurveBrickletDataProcessor.h"
#include "Main/Processing/ESpAveragingSpectraBrickletDataProcessor.h"
#include "Main/Processing/ESpDemImageBrickletDataProcessor.h"
#include "Main/Processing/ESpDemMultipointBrickletDataProcessor.h"
#include "Main/Processing/ESpImageBrickletDataProcessor.h"
#include "Main/Processing/ESpSnapshotBrickletDataProcessor.h"
#include "Main/Processing/ESpSpectraBrickletDataProcessor.h"
#include "Main/Processing/ImageBrickletDataProcessor.h"
#include "Main/Processing/PBSetHandler.h"
#include "Main/Processing/SignalOverTimeBrickletDataProcessor.h"
#include "Main/Processing/SpsCurveBrickletDataProcessor.h"

#include "Base/Core/Exception.h"
#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/VString.h"
#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) { }
    uint8_t byte() { return m_position < m_size ? m_data[m_position++] : 0; }
    int32_t int32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(byte()) << (8 * i);
        }
        return static_cast<int32_t>(value);
    }
    std::vector<int32_t> rest()
    {
        std::vector<int32_t> values;
        while (m_position + 4 <= m_size) {
            values.push_back(int32());
        }
        return values;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// The description of a bricklet with its values; no data of its own (the processors get the values).
class FuzzBricklet : public Store::ChunkBricklet {
public:
    FuzzBricklet(int64_t id, int count, int maxCount)
        : Store::ChunkBricklet(Store::ChunkCreationCause::cause_Mandatory), m_id(id), m_count(count),
          m_maxCount(maxCount)
    {
        setHeaderInformation(1325376000, Store::ChunkCreationCause::cause_Mandatory);
    }
    void setChannelName(Base::String name) override { m_name = name; }
    Base::String getChannelName() const override { return m_name; }
    void setInterimsBricklet(int) override { }
    bool isInterimsBricklet() const override { return false; }
    int64_t getChannelDataID() const override { return m_id; }
    int getBrickletSeqNumber() const override { return 1; }
    int getRunCount() const override { return 1; }
    int getCycleCount() const override { return 1; }
    int64_t getStartIndex() const override { return 0; }
    int getMaxNumberOfData() const override { return m_maxCount; }
    int getNumberOfData() const override { return m_count; }
    Store::ChunkBrickletDataTypeCode::Kind getDataTypeCode() const override
    {
        return Store::ChunkBrickletDataTypeCode::getKind(L"SI32");
    }
    int getSizeOfDataItem() const override { return 4; }
    int getNumberOfDomains() const override { return 0; }
    std::map<int, int> getDomains() const override { return {}; }
    int getDataSize() const override { return 4 * m_count; }

private:
    Base::String m_name = L"Z";
    int64_t m_id;
    int m_count;
    int m_maxCount;
};

std::unique_ptr<Store::DSPFInChunkCCS> readCCS(const Store::CCSBody& body)
{
    Store::DSPFBodyEncoder encoder;
    Store::CCSBodyLayout::encode(encoder, body);
    Store::DSPFBodyEncoder header;
    header.writeInt32(Store::ChunkKinds::getID(Store::CCSBodyLayout::kind));
    header.writeInt32(static_cast<int32_t>(encoder.getSize()));
    header.writeInt32(1325376000);
    header.writeInt32(0);
    const std::filesystem::path path = Fuzz::scratchFolder() / "P_0001.zelb";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "TAVOZELB0101";
        out.write(reinterpret_cast<const char*>(header.getBytes().data()),
                  static_cast<std::streamsize>(header.getSize()));
        out.write(reinterpret_cast<const char*>(encoder.getBytes().data()),
                  static_cast<std::streamsize>(encoder.getSize()));
    }
    Store::DSPFResultInFile file(Base::String(path.string(), false));
    auto ccs = std::make_unique<Store::DSPFInChunkCCS>();
    if (!file.open() || !file.stepTo(12) || !ccs->readChunk(file, Store::DSPFBaseChunkReader::Body)) {
        return nullptr;
    }
    return ccs;
}

// A value of the input in sixteenths; a few codes stand for extreme values.
double readValue(Input& input)
{
    const int32_t raw = input.int32();
    switch (raw) {
    case 0x7ff00000: return std::numeric_limits<double>::infinity();
    case 0x7ff80000: return std::numeric_limits<double>::quiet_NaN();
    case 0x7fefffff: return std::numeric_limits<double>::max();
    case 0x00000001: return std::numeric_limits<double>::denorm_min();
    default: return raw / 16.0;
    }
}

// The "Spectroscopy" parameters: scalars by name, arrays as name.element.
void readParameters(Input& input, Store::ExpParameters& parameters)
{
    static const wchar_t* const names[] = {
        L"Start_Energy",          L"End_Energy",
        L"Step_Energy",           L"Dwell_Time",
        L"Transmission_Mode",     L"Transmission_Value",
        L"Excitation_Energy",     L"Work_Function",
        L"Detector_Energy_Range", L"Snapshot_Step_Energy",
        L"Counter_Dead_Time_Sec", L"Event_Size_Correction_Factor",
        L"Threshold_Start",       L"First_Snapshot_Centre_Energy",
        L"DEM_Dwell_Time",        L"Centre_Energy",
        L"Dispersion_Factor.",    L"Normalisation_Factor.",
        L"Enable_Channel.",       L"Dwell_Time.",
        L"Start_Energy.",         L"Transmission_Mode.",
        L"CAE_CRR_Value.",        L"Normalization_Factor.",
    };
    const int count = input.byte() % 64;
    for (int i = 0; i < count; ++i) {
        Base::String name = names[input.byte() % (sizeof(names) / sizeof(names[0]))];
        const int8_t element = static_cast<int8_t>(input.byte());
        if (name.back() == L'.') {
            name += Base::String(std::to_wstring(element));
        }
        parameters.addParameter(L"Spectroscopy", name, L"", Base::Double(readValue(input)));
    }
}

// The parameters of peak/background sets: flags as booleans, the experiment type as a text.
void readSetParameters(Input& input, Store::ExpParameters& parameters)
{
    static const wchar_t* const names[] = {
        L"Enable_Peak_Background_Set.",
        L"Enable_SEM_PB_Set.",
        L"Enable_DEM_Background_Energy_1.",
        L"Enable_DEM_Background_Energy_2.",
        L"Enable_SEM_Background_Energy_1.",
        L"Enable_SEM_Background_Energy_2.",
        L"DEM_Peak_Energy.",
        L"SEM_Peak_Energy.",
        L"DEM_Background_Energy_1.",
        L"DEM_Background_Energy_2.",
        L"SEM_Background_Energy_1.",
        L"SEM_Background_Energy_2.",
        L"Line_Scan_Length",
        L"Experiment_Type",
        L"DEM_Dwell_Time",
        L"Counter_Dead_Time_Sec",
        L"Event_Size_Correction_Factor",
        L"Dwell_Time.",
        L"Normalisation_Factor.",
        L"Enable_Channel.",
    };
    const int count = input.byte() % 64;
    for (int i = 0; i < count; ++i) {
        Base::String name = names[input.byte() % (sizeof(names) / sizeof(names[0]))];
        const int8_t element = static_cast<int8_t>(input.byte());
        const bool flag = name.rfind(L"Enable_", 0) == 0;
        if (name.back() == L'.') {
            name += Base::String(std::to_wstring(element));
        }
        const double value = readValue(input);
        if (flag) {
            parameters.addParameter(L"Spectroscopy", name, L"", Base::Boolean(value != 0.0));
        } else if (name == L"Experiment_Type") {
            parameters.addParameter(L"Spectroscopy", name, L"", Base::VString(value > 0 ? L"m.Line" : L"Points"));
        } else {
            parameters.addParameter(L"Spectroscopy", name, L"", Base::Double(value));
        }
    }
}

// The peak/background set handler alone over the input's sizes and values.
void runSetHandler(Input& input)
{
    static const wchar_t* const modes[] = {L"Peak",    L"Background 1", L"Background 2", L"P-B",
                                           L"(P-B)/B", L"(P-B)/(P+B)",  L"Peak "};
    const int loop = input.byte() % 4;
    const int planes = static_cast<int8_t>(input.byte());
    const int entries = static_cast<int8_t>(input.byte());
    const int first = static_cast<int8_t>(input.byte());
    const int channels = static_cast<int8_t>(input.byte());
    const int kinds = input.byte();
    const Base::String mode = modes[input.byte() % 7];
    const int16_t width = static_cast<int16_t>(input.byte() | (input.byte() << 8));
    const int16_t height = static_cast<int16_t>(input.byte() | (input.byte() << 8));
    const size_t destinationSize = static_cast<size_t>(input.byte() | (input.byte() << 8));
    const size_t resultSize = static_cast<size_t>(input.byte() | (input.byte() << 8));
    const int64_t told = input.int32();
    const double peak = readValue(input);
    const double first1 = readValue(input);
    const double second = readValue(input);
    const std::vector<int32_t> raw = input.rest();
    PBSetHandler<int32_t> handler(loop, planes, entries, peak, first1, second, height, width);
    if (kinds != 0) {
        handler.setPlaneKinds(kinds);
    }
    std::vector<int32_t> destination(destinationSize, 7);
    handler.extractSetValues(raw, told, destination, first, channels);
    if (handler.getResultCount() > destination.size() || handler.getResultCount() > raw.size()) {
        Fuzz::fail("more set values than room or raw values");
    }
    std::vector<int32_t> result(resultSize, 7);
    try {
        handler.calculate(destination, told, result, mode);
        if (handler.getResultCount() > result.size()) {
            Fuzz::fail("more results than room");
        }
    } catch (const Base::Exception&) {
        // The handler's own refusals.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const wchar_t* const names[] = {L"X", L"Y", L"Scan::X", L"Scan::Y", L"A::B::X", L"V", L"", L"::"};
    static const wchar_t* const espNames[] = {
        L"Channel number", L"Kinetic Energy",   L"Curve_Index",    L"Scan::Energy_Index",
        L"Index",          L"Channel number 2", L"Kinetic Energy", L"X"};
    static const wchar_t* const demNames[] = {
        L"Channel number", L"Kinetic Energy", L"Kinetic Energy.auger", L"Kinetic Energy.areaScan", L"X", L"Y",
        L"Index",          L"Scan::X"};
    static const wchar_t* const functions[] = {L"linear", L"triangular", L"none", L"Triangular"};
    static const wchar_t* const transferFunctions[] = {L"TFF_Linear1D", L"TFF_MultiLinear1D", L"TFF_Other", L""};
    Input input(data, size);
    const uint8_t choice = input.byte();
    const bool peakBackground = (choice & 64) != 0;
    if (peakBackground && (choice & 128) != 0) {
        runSetHandler(input);
        return 0;
    }
    const bool image = choice % 2 == 0;
    const bool electronSpectroscopy = (choice & 8) != 0 && !peakBackground;
    const int method = (choice >> 1) & 3;
    const int axisCount = 1 + input.byte() % (peakBackground ? 4 : 3);

    Store::CCSBody body;
    body.rootAxisID = 1;
    for (int a = axisCount; a-- > 0;) {
        Store::ChunkCCS::AxisDescription axis;
        axis.m_axisID = 10 + a;
        axis.m_masterAxisID = a + 1 < axisCount ? 11 + a : 1;
        const uint8_t nameChoice = input.byte();
        axis.m_name = peakBackground ? demNames[nameChoice % 8]
            : electronSpectroscopy   ? espNames[nameChoice % 8]
                                     : names[nameChoice % 8];
        const uint8_t functionChoice = input.byte();
        axis.m_scanFunctionTypeName = functions[functionChoice % 4];
        axis.m_numberOfClocks = input.int32();
        axis.m_numberOfIterations = 1;
        body.axes.push_back(axis);
        if (functionChoice & 4) {
            Store::ChunkCCS::ScanDescription scan;
            scan.m_axisID = axis.m_axisID;
            scan.m_values.m_step = (functionChoice & 8) ? -0.5 : ((functionChoice & 16) ? 0.0 : 0.5);
            // The file lists the scan values one by one; the processors read only the step.
            scan.m_values.m_count = std::max(0, std::min(axis.m_numberOfClocks, 64));
            body.scans.push_back(scan);
        }
    }
    Store::ChunkCCS::ChannelDescription channel;
    channel.m_channelID = 20;
    channel.m_masterAxisID = 10 + input.byte() % 4;
    channel.m_name = L"Z";
    channel.m_unitName = input.byte() % 2 == 0 ? L"m" : L"A";
    const uint8_t transfer = input.byte();
    channel.m_transferFunctionName = transferFunctions[transfer % 4];
    const int8_t parameter = static_cast<int8_t>(input.byte());
    if (transfer & 4) {
        channel.m_transferFunctionParameters[L"Factor"] = parameter;
        channel.m_transferFunctionParameters[L"Offset"] = 1.0;
    }
    if (transfer & 8) {
        channel.m_transferFunctionParameters[L"NeutralFactor"] = parameter;
        channel.m_transferFunctionParameters[L"PreFactor"] = (transfer & 16) ? -2.0 : 0.0;
        channel.m_transferFunctionParameters[L"Raw_1"] = 3.0;
        channel.m_transferFunctionParameters[L"PreOffset"] = 1.0;
        channel.m_transferFunctionParameters[L"Offset"] = 0.0;
    }
    body.channels.push_back(channel);
    Store::ChunkCCS::ChannelDataDescription channelData;
    channelData.m_channelDataID = 30;
    channelData.m_masterChannelID = 20;
    channelData.m_dimensions = static_cast<int8_t>(input.byte());
    channelData.m_itemLength = 4;
    body.channelData.push_back(channelData);
    // The processors trust the bricklet's declared maximum (an image may hold fewer values than it
    // is large); above 2^20 values a run would only measure the machine's memory. A snapshot image
    // of electron spectroscopy may be four times the maximum, so its cap is a quarter.
    const int32_t maxCount = std::min<int32_t>(input.int32(), electronSpectroscopy ? 1 << 18 : 1 << 20);
    Store::ExpParameters parameters;
    if (electronSpectroscopy) {
        readParameters(input, parameters);
    }
    int displayMode = 0;
    int selectedSet = 0;
    if (peakBackground) {
        readSetParameters(input, parameters);
        displayMode = static_cast<int8_t>(input.byte());
        selectedSet = static_cast<int8_t>(input.byte());
    }
    const std::vector<int32_t> values = input.rest();
    if (values.empty()) {
        return 0;
    }

    std::unique_ptr<Store::DSPFInChunkCCS> ccs = readCCS(body);
    if (!ccs) {
        return 0;
    }
    const FuzzBricklet source(30, static_cast<int>(values.size()), maxCount);
    auto* chunk = new Store::DSPFInChunkBricklet(source, L"P_0001.zelb", 12);
    std::unique_ptr<Store::DSPFInChunkBricklet> ownedChunk(chunk);
    Store::BrickletDescriptor descriptor(nullptr, nullptr, nullptr, nullptr, nullptr, ccs.get(), chunk);
    descriptor.setExpElParameters(&parameters);
    const bool combining = (choice & 32) != 0 && !peakBackground;
    const QVector<Store::BrickletDescriptor*> bricklets = combining
        ? QVector<Store::BrickletDescriptor*>{&descriptor, nullptr, &descriptor}
        : QVector<Store::BrickletDescriptor*>{&descriptor};
    ProcessedBrickletData processed(&descriptor, &bricklets, false);
    processed.setFullProcessing((choice & 16) != 0);
    std::unique_ptr<Main::BrickletDataProcessor> processor;
    std::function<void()> addOneMore;
    if (peakBackground) {
        switch (choice & 7) {
        case 2: {
            auto map = std::make_unique<Main::ESpRawDemImageBrickletDataProcessor>(&processed);
            map->setDisplayMode(displayMode);
            map->setSelectedSet(selectedSet);
            processor = std::move(map);
            break;
        }
        case 4: processor = std::make_unique<Main::ESpImageBrickletDataProcessor>(&processed); break;
        case 1:
        case 5: {
            auto points = std::make_unique<Main::ESpDemMultipointBrickletDataProcessor>(&processed);
            points->setDisplayMode(displayMode);
            points->setSelectedSet(selectedSet);
            processor = std::move(points);
            break;
        }
        case 3:
        case 7: {
            auto points = std::make_unique<Main::ESpRawDemMultipointBrickletDataProcessor>(&processed);
            points->setDisplayMode(displayMode);
            points->setSelectedSet(selectedSet);
            processor = std::move(points);
            break;
        }
        default: {
            auto map = std::make_unique<Main::ESpDemImageBrickletDataProcessor>(&processed);
            map->setDisplayMode(displayMode);
            map->setSelectedSet(selectedSet);
            processor = std::move(map);
            break;
        }
        }
    } else if (combining && electronSpectroscopy) {
        if (image) {
            auto sum = std::make_unique<Main::ESpAveragingSpectraBrickletDataProcessor>(&processed);
            addOneMore = [p = sum.get(), &descriptor] { p->addSpectrum(&descriptor); };
            processor = std::move(sum);
        } else {
            auto sequence = std::make_unique<Main::ESpContinuousSnapshotBrickletDataProcessor>(&processed);
            addOneMore = [p = sequence.get(), &descriptor] { p->addSnapshot(&descriptor); };
            processor = std::move(sequence);
        }
    } else if (combining && method == 1) {
        auto signal = std::make_unique<Main::SignalOverTimeBrickletDataProcessor>(&processed);
        addOneMore = [p = signal.get(), &descriptor] { p->appendBricklet(&descriptor); };
        processor = std::move(signal);
    } else if (combining && method == 2) {
        processor = std::make_unique<Main::PhaseAmplitudeBrickletDataProcessor>(&processed);
    } else if (combining) {
        auto average = std::make_unique<Main::SpsCurveBrickletDataProcessor>(&processed);
        addOneMore = [p = average.get(), &descriptor] { p->addToAverage(&descriptor); };
        processor = std::move(average);
    } else if (electronSpectroscopy && image) {
        processor = std::make_unique<Main::ESpSpectraBrickletDataProcessor>(&processed);
    } else if (electronSpectroscopy) {
        processor = std::make_unique<Main::ESpSnapshotBrickletDataProcessor>(&processed);
    } else if (image) {
        auto imageProcessor = std::make_unique<Main::ImageBrickletDataProcessor>(&processed);
        imageProcessor->setBackgroundSubtraction(method);
        processor = std::move(imageProcessor);
    } else {
        processor = std::make_unique<Main::CurveBrickletDataProcessor>(&processed);
    }
    try {
        processor->processData(values.data(), static_cast<int>(values.size()));
    } catch (const Base::Exception&) {
        // The processors' own refusals of a description.
    }
    if (addOneMore) {
        try {
            addOneMore();
        } catch (const Base::Exception&) {
        }
    }
    const size_t limit = static_cast<size_t>(maxCount > 0 ? maxCount : static_cast<int32_t>(values.size()));
    // A spectrum runs over about as many points as the scan took steps: the processors refuse
    // scans beyond four times the data (and a small floor).
    // A combination holds this bricklet three times at most (twice listed, once added).
    const size_t pointLimit = (electronSpectroscopy ? 4 * limit + 4096 : limit) * (combining ? 3 : 1);
    for (std::vector<unsigned char>* picture : {&processed.getImageData0(), &processed.getImageData1(),
                                                &processed.getImageData2(), &processed.getImageData3()}) {
        // Rows are padded to 4 bytes: at most 3 bytes more per line than the values.
        if (picture->size() > pointLimit + 3 * limit + 9 * static_cast<size_t>(processed.getHeight())) {
            Fuzz::fail("an image larger than the bricklet's data");
        }
    }
    for (int list = 0; list < 4; ++list) {
        QVector<QPointF>& points = list == 0 ? processed.getPointList0()
            : list == 1                      ? processed.getPointList1()
            : list == 2                      ? processed.getPointList2()
                                             : processed.getPointList3();
        if (static_cast<size_t>(points.size()) > pointLimit) {
            Fuzz::fail("a curve longer than the bricklet's data");
        }
    }
    if (descriptor.hasBrickletData()) {
        Fuzz::fail("a data reference left behind");
    }
    return 0;
}
