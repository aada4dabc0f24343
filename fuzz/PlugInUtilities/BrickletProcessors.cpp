// The scanning-probe bricklet data processors and the thumbnail creator over bricklets whose axes,
// table sets, transfer function, capacity and raw values come from result files: whatever they say,
// processing ends with a record whose images have the sizes their rows need, nothing leaves
// processBrickletData, and nothing grows beyond the bricklet's capacity.
//
// Input: a header of 36 bytes, then up to 15 intervals of 6 bytes (start, stop, step as 16-bit
// values; the header says how many belong to the X and to the Y table set), then the raw values as
// 32-bit little-endian ints.
//   0       processor: 0 2D SPM, 1 Path Spectroscopy, 2 electron-spectroscopy image, 3 Volume CITS,
//           4 phase/amplitude curve, 5 curve, 6 SEM/SAM record painted only
//   1       bits 0-2: axes mirrored; bits 3-4: transfer function (none, linear, multi-linear, other);
//           bits 5-6: background mode; bit 7: the data argument has 7 values more than were loaded
//   2-13    clocks of the three axes (32-bit)
//   14      bits 0-2: sign of each axis' increment
//   15      X intervals (low nibble) and Y intervals (high nibble)
//   16-31   two transfer-function parameters (doubles: NaN and infinities included)
//   32-35   capacity (32-bit; limited to 65,536 so that a run stays small)
#include "FuzzSupport.h"

#include "PlugIns/Utilities/Processors/BrickletDataProcessor.h"
#include "PlugIns/Utilities/Processors/ImageBrickletDataProcessor.h"
#include "PlugIns/Utilities/Thumbnails/ThumbnailCreator.h"

#include "Base/Core/Exception.h"

#define FAKE_SESSION_WITHOUT_GTEST
#include "Support/FakeSession.h"

#include <QGuiApplication>

#include <cstring>
#include <memory>

namespace {

using Session = Kestrelle::Session;

template <typename T> T read(const uint8_t* data)
{
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

class FuzzImageProcessor : public PlugIn::ImageBrickletDataProcessor {
public:
    FuzzImageProcessor(Session* session, PlugIn::ProcessedBrickletData* record, int32_t mode)
        : PlugIn::ImageBrickletDataProcessor(session, record)
    {
        setBackgroundMode(mode);
    }
};

void application()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// Every image holds the rows of its width and height, padded to multiples of 4 bytes.
void checkImages(PlugIn::ProcessedBrickletData& record, int32_t width, int32_t height)
{
    const int64_t stride = (static_cast<int64_t>(width) + 3) / 4 * 4;
    for (int i = 0; i < 4; ++i) {
        const std::vector<uint8_t>& image = record.getImageData(i);
        if (!image.empty() && static_cast<int64_t>(image.size()) != stride * height) {
            Fuzz::fail("an image holds its rows exactly");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 36) {
        return 0;
    }
    application();
    const int kind = data[0] % 7;
    const uint8_t flags = data[1];
    const int32_t clocks[3] = {read<int32_t>(data + 2), read<int32_t>(data + 6), read<int32_t>(data + 10)};
    const int xIntervals = data[15] & 0x0F;
    const int yIntervals = data[15] >> 4;
    const double parameters[2] = {read<double>(data + 16), read<double>(data + 24)};
    const int32_t capacity = read<int32_t>(data + 32);
    size_t offset = 36;

    static const Session::BrickletTypeCode types[7] = {
        Session::BTC_2DSPM,      Session::BTC_PathSpectroscopy,    Session::BTC_ESpSEMSAM,
        Session::BTC_VolumeCITS, Session::BTC_PhaseAmplitudeCurve, Session::BTC_SignalOverTime,
        Session::BTC_ESpSEMSAM};
    static const wchar_t* const names[3] = {L"V", L"X", L"Y"};
    const int axisCount = kind == 3 ? 3 : (kind >= 4 && kind <= 5 ? 1 : 2);
    const int first = axisCount == 2 ? 1 : 0;

    FakeSession::Bricklet bricklet;
    bricklet.type = types[kind];
    bricklet.channelUnit = L"m";
    bricklet.dataFile = L"/data/Fuzz.Z_zelb";
    bricklet.triggerAxis = names[first];
    for (int i = 0; i < axisCount; ++i) {
        Session::AxisDescriptor axis;
        axis.valueCount = clocks[i];
        axis.triangular = (flags >> i) & 1;
        axis.physicalIncrement = ((data[14] >> i) & 1) != 0 ? -1e-9 : 1e-9;
        axis.triggerAxisName = i + 1 < axisCount ? names[first + i + 1] : L"";
        bricklet.axes[names[first + i]] = axis;
    }
    for (int set = 0; set < 2; ++set) {
        const int count = set == 0 ? xIntervals : yIntervals;
        auto& intervals = bricklet.tableSets[L"V"][set == 0 ? L"X" : L"Y"];
        for (int i = 0; i < count && offset + 6 <= size; ++i, offset += 6) {
            intervals.push_back(Session::IntervalDescriptor{
                read<int16_t>(data + offset), read<int16_t>(data + offset + 2), read<int16_t>(data + offset + 4)});
        }
    }
    static const wchar_t* const functions[4] = {L"", L"TFF_Linear1D", L"TFF_MultiLinear1D", L"TFF_Other"};
    bricklet.transferFunction = functions[(flags >> 3) & 3];
    bricklet.transferParameters = {{L"Factor", parameters[0]},
                                   {L"Offset", parameters[1]},
                                   {L"NeutralFactor", parameters[0]},
                                   {L"PreFactor", parameters[1]}};
    bricklet.capacity = capacity < 0 ? 0 : (capacity > 65536 ? 65536 : capacity);
    for (; offset + 4 <= size; offset += 4) {
        bricklet.contents.push_back(read<int32_t>(data + offset));
    }
    std::vector<double> values(bricklet.contents.begin(), bricklet.contents.end());
    if ((flags & 0x80) != 0) {
        values.resize(values.size() + 7, 1.0);
    }

    FakeSession session;
    void* handle = session.add(bricklet);
    PlugIn::ProcessedBrickletData record(handle);
    if (kind == 2) {
        PlugIn::EspImageBrickletDataProcessor(&session, &record).processBrickletData(values);
    } else if (kind <= 1) {
        FuzzImageProcessor(&session, &record, (flags >> 5) & 3).processBrickletData(values);
    } else if (kind != 6) {
        PlugIn::BrickletDataProcessor(&session, &record, true).processBrickletData(values);
    } else {
        // A record as a processor may leave it: sizes without images or images of other sizes.
        record.setWidth(clocks[0] % 2048);
        record.setHeight(clocks[1] % 2048);
        record.getImageData2().assign(bricklet.contents.size(), 7);
    }
    const int64_t limit = std::max<int64_t>(bricklet.capacity, static_cast<int64_t>(values.size()));
    if (kind == 3) {
        checkImages(record, record.getSliceWidth(), record.getSliceHeight());
        if (static_cast<int64_t>(record.getSliceWidth()) * record.getSliceHeight() > limit) {
            Fuzz::fail("a slice stays within the bricklet's capacity");
        }
    } else if (kind != 6) {
        checkImages(record, record.getWidth(), record.getHeight());
    }
    for (int i = 0; i < 8; ++i) {
        if (record.getPointList(i).size() > limit) {
            Fuzz::fail("a curve stays within the bricklet's capacity");
        }
    }
    PlugIn::ThumbnailCreator creator;
    try {
        creator.createPixmaps(&session, record);
    } catch (const Base::Exception&) {
    }
    return 0;
}
