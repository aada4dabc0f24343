// Any sequence of markers, bricklets and CCS chunks into one result set, after a fixed start (Meta
// with a creator version containing "2.1", experiment, structure with spectroscopy, scanner and
// force-curve instances, parameters, CCS and views of every type), then the readers' questions and
// a clearing. Each step takes one byte for its kind:
//   0 marker: a byte for the prefix (a marker kind, or none), a byte for the length, the characters;
//   1 bricklet: channel, run, sequence number, cycle, data count, and whether it lies in a data file;
//   2 a new copy of the CCS; 3 the readers' questions; 4 clearing.
// Binding and marker handling must not crash, let an exception out or leave anything unfreed.
#include "Base/Core/Exception.h"
#include "Base/Values/Double.h"
#include "Base/Values/VString.h"
#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/Bodies/DescriptionBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ParameterBodyLayouts.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Chunkfile/Model/ChunkMarker.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParams.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStruct.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExperiment.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMeta.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Store::ChunkKinds;

// Each name must have exactly eight letters, because Start packs eight of them into the 64-bit
// view type.
const char* const viewTypes[] = {"1DOF3DSC", "1DPROFIL", "1DSIMPLE", "CONTICRV", "FRCCURVE",
                                 "INTERFER", "PHASEAMP", "2DSELDIR", "2DDOWNWD", "CONCRVST",
                                 "DSCREMAP", "2DOF3DSP", "DSCREM2D", "PARCRVST", "NONDESCR"};
// Tied to the four axes in Start: channel n hangs on axis 10 + n, so a fifth channel would need a
// fifth axis. The letters A to D and the channel IDs 20 to 23 follow from it as well.
const int channelCount = 4;

// The run fills the upper 32 bits and the channel's letter the lowest ones, so each pair has its
// own ID: channel 1 in run 2 gives 0x0000000200200042. The CCS and the bricklets both use this
// function, which is how a bricklet's ID matches a channel data description.
int64_t channelDataId(int channel, int run)
{
    return (static_cast<int64_t>(run) << 32) | (0x20 << 16) | ('A' + channel);
}

class TextMarker : public Store::ChunkMarker {
public:
    // The time stamp is set through the header, because the base constructor takes only the
    // creation cause.
    TextMarker(const Base::String& text, int64_t timeStamp)
        : Store::ChunkMarker(Store::ChunkCreationCause::cause_Mandatory), m_text(text)
    {
        setHeaderInformation(timeStamp, Store::ChunkCreationCause::cause_Mandatory);
    }
    Base::String getMarkerData() const override { return m_text; }

private:
    Base::String m_text;
};

// A bricklet description without data, as a writer would hand it over.
class LooseBricklet : public Store::ChunkBricklet {
public:
    // The sequence number, run, cycle and count are taken as they come; the ranges are kept by the
    // caller, which reduces each input byte with a modulo.
    LooseBricklet(int64_t id, int sequence, int run, int cycle, int count, int64_t timeStamp)
        : Store::ChunkBricklet(Store::ChunkCreationCause::cause_Mandatory), m_id(id), m_sequence(sequence), m_run(run),
          m_cycle(cycle), m_count(count)
    {
        setHeaderInformation(timeStamp, Store::ChunkCreationCause::cause_Mandatory);
    }
    void setChannelName(Base::String name) override { m_name = name; }
    Base::String getChannelName() const override { return m_name; }
    // The flag is dropped, so the bricklet reports itself as not interim whatever was set.
    void setInterimsBricklet(int) override { }
    bool isInterimsBricklet() const override { return false; }
    int64_t getChannelDataID() const override { return m_id; }
    int getBrickletSeqNumber() const override { return m_sequence; }
    int getRunCount() const override { return m_run; }
    int getCycleCount() const override { return m_cycle; }
    int64_t getStartIndex() const override { return 0; }
    int getMaxNumberOfData() const override { return m_count; }
    int getNumberOfData() const override { return m_count; }
    // The type code, the item size of 4 and the data size of 4 bytes per item describe the same
    // layout and have to change together. A count of 2 gives 8 bytes.
    Store::ChunkBrickletDataTypeCode::Kind getDataTypeCode() const override
    {
        return Store::ChunkBrickletDataTypeCode::getKind(L"SI32");
    }
    int getSizeOfDataItem() const override { return 4; }
    int getNumberOfDomains() const override { return 0; }
    std::map<int, int> getDomains() const override { return {}; }
    int getDataSize() const override { return 4 * m_count; }

private:
    Base::String m_name;
    int64_t m_id;
    int m_sequence;
    int m_run;
    int m_cycle;
    int m_count;
};

// The start of the chain, written once: where each chunk lies and of which kind.
struct Start {
    std::string folder;
    std::string path;
    std::vector<std::pair<int64_t, ChunkKinds::KindOfChunk>> chunks;
    // Kept apart from the list so that a step can read the CCS again without searching for it.
    int64_t ccsOffset = 0;

    // The body is encoded before the header, which needs its size. The offset is noted before
    // anything is appended and so points at the header: the first chunk starts at 12, right behind
    // the file's signature.
    template <class Layout> void add(std::string& bytes, const typename Layout::Body& body)
    {
        Store::DSPFBodyEncoder encoder;
        Layout::encode(encoder, body);
        Store::DSPFBodyEncoder header;
        header.writeInt32(ChunkKinds::getID(Layout::kind));
        header.writeInt32(static_cast<int32_t>(encoder.getSize()));
        header.writeInt32(1325376000);
        header.writeInt32(0);
        chunks.emplace_back(static_cast<int64_t>(bytes.size()), Layout::kind);
        bytes.append(reinterpret_cast<const char*>(header.getBytes().data()), header.getSize());
        bytes.append(reinterpret_cast<const char*>(encoder.getBytes().data()), encoder.getSize());
    }

    Start()
    {
        // mkdtemp replaces the six X in place, so the pattern holds the real folder name only
        // after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrelle-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder = pattern;
        path = folder + "/F_0001.zelb";
        std::string bytes = "TAVOZELB0101";
        Store::MetaBody meta;
        meta.fileCreatorVersion = L"2.1.5";
        meta.timeStamp = 1325376000;
        add<Store::MetaBodyLayout>(bytes, meta);
        Store::ExperimentBody experiment;
        experiment.experimentName = L"Fuzz";
        add<Store::ExperimentBodyLayout>(bytes, experiment);
        Store::ExpStructBody structure;
        structure.hasGeneralPart = true;
        // Each instance uses its type as its name, and the parameters below find their instance by
        // that name. DeflectorScanner gets no parameters, which covers an instance without any.
        const wchar_t* types[] = {L"Spectroscopy", L"LarkspanScanner", L"ForceCurve", L"DeflectorScanner"};
        for (const wchar_t* type : types) {
            Store::ExpStructBody::Instance instance;
            instance.name = type;
            instance.elementType = type;
            instance.deploymentParameters = {{L"Experiment_Technique", L"XPS"}};
            structure.instances.push_back(instance);
        }
        add<Store::ExpStructBodyLayout>(bytes, structure);
        Store::EEParamsBody parameters;
        // Spectroscopy is listed twice and gets two separate entries, each with its own Gain.1, so
        // the result set also meets a repeated instance name and a repeated parameter name.
        const wchar_t* names[][2] = {{L"Spectroscopy", L"Experiment_Type"},
                                     {L"Spectroscopy", L"Device_1_Repetitions"},
                                     {L"LarkspanScanner", L"Experiment_Type"},
                                     {L"ForceCurve", L"Repetitions"}};
        for (const auto& name : names) {
            Store::EEParamsBody::Instance instance;
            instance.name = name[0];
            Store::EEParamsBody::Parameter parameter;
            parameter.name = name[1];
            parameter.valueType = Base::ValueString;
            parameter.value = std::make_unique<Base::VString>(L"m.l.s");
            instance.parameters.push_back(std::move(parameter));
            Store::EEParamsBody::Parameter array;
            array.name = L"Gain.1";
            array.valueType = Base::ValueDouble;
            array.value = std::make_unique<Base::Double>(1.5);
            instance.parameters.push_back(std::move(array));
            parameters.instances.push_back(std::move(instance));
        }
        add<Store::EEParamsBodyLayout>(bytes, parameters);
        Store::CCSBody ccs;
        ccs.rootAxisID = 1;
        const wchar_t* axes[] = {L"X", L"Kinetic Energy", L"Kinetic Energy.auger", L"Y"};
        for (int axis = 0; axis < 4; ++axis) {
            Store::ChunkCCS::AxisDescription description;
            description.m_axisID = 10 + axis;
            // The axes form one chain below the root: IDs 10, 11, 12 and 13 have the masters 1,
            // 10, 11 and 12.
            description.m_masterAxisID = axis == 0 ? 1 : 9 + axis;
            description.m_name = axes[axis];
            description.m_scanFunctionTypeName = L"linear";
            ccs.axes.push_back(description);
        }
        for (int channel = 0; channel < channelCount; ++channel) {
            Store::ChunkCCS::ChannelDescription description;
            description.m_channelID = 20 + channel;
            // Each channel hangs one axis deeper than the one before: A on axis 10 has one axis
            // above the root, D on axis 13 has four.
            description.m_masterAxisID = 10 + channel;
            description.m_name = Base::String(1, static_cast<wchar_t>('A' + channel));
            ccs.channels.push_back(description);
            for (int run = 0; run < 4; ++run) {
                Store::ChunkCCS::ChannelDataDescription data;
                data.m_channelDataID = channelDataId(channel, run);
                // Run 3 names a channel the CCS lacks.
                data.m_masterChannelID = run == 3 ? 99 : description.m_channelID;
                data.m_name = description.m_name;
                // Gives 1 to 5 dimensions: channel 0 in run 0 has 1, channel 1 in run 3 has 5.
                data.m_dimensions = run + channel % 2 + 1;
                ccs.channelData.push_back(data);
            }
        }
        // Must be taken before the CCS is added, while the size of the bytes is still the place
        // where its header will start.
        ccsOffset = static_cast<int64_t>(bytes.size());
        add<Store::CCSBodyLayout>(bytes, ccs);
        int number = 0;
        for (const char* type : viewTypes) {
            Store::ViewBody view;
            uint64_t code = 0;
            // The first letter ends up in the highest byte, so "PHASEAMP" becomes
            // 0x5048415345414D50, the value written out for the group below. The unsigned cast
            // keeps a letter from spreading a sign bit over the others.
            for (int letter = 0; letter < 8; ++letter) {
                code = (code << 8) | static_cast<unsigned char>(type[letter]);
            }
            view.viewType = static_cast<int64_t>(code);
            // Uses the number before the next line increments it, so the two lines must stay in
            // this order. The sixth view is View5 on channel 21.
            view.channelID = 20 + number % channelCount;
            view.viewName = L"View" + std::to_wstring(number++);
            add<Store::ViewBodyLayout>(bytes, view);
        }
        // The caption refers to the first four views by the names given in the loop, so the group
        // is added after them. It sets no channel of its own.
        Store::ViewBody group;
        group.viewType = 0x5048415345414D50;  // PHASEAMP
        group.viewName = L"Group";
        group.caption = L"VIEW:View0;View1;View2;View3";
        add<Store::ViewBodyLayout>(bytes, group);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before it is opened for reading.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Takes the error code form, so that a failed removal does not throw out of a destructor.
    ~Start()
    {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
};

// The file is written at the first call and shared by all inputs of the process. The folder is
// removed when the static object is destroyed at exit.
const Start& getStart()
{
    static const Start start;
    return start;
}

// Seeks to the given offset itself, so calls may come in any order on one file. A failure aborts,
// since the chunks were written by Start and must be readable. The caller gets a bare pointer and
// passes it on to the result set; nothing here deletes it afterwards.
template <class Reader> Reader* read(Store::DSPFResultInFile& file, int64_t offset)
{
    auto reader = std::make_unique<Reader>();
    if (!file.stepTo(offset) || !reader->readChunk(file, Store::DSPFBaseChunkReader::Body)) {
        std::abort();
    }
    return reader.release();
}

void feedStart(Store::ExpResult& result, Store::DSPFResultInFile& file)
{
    // Follows the order of the file: the structure comes before its parameters, and the CCS before
    // the views that name its channels.
    for (const auto& chunk : getStart().chunks) {
        // A kind without a case is skipped silently, so a new kind of chunk in Start needs a case
        // here to reach the result set.
        switch (chunk.second) {
        case ChunkKinds::chnk_Meta: result.addMeta(read<Store::DSPFInChunkMeta>(file, chunk.first)); break;
        case ChunkKinds::chnk_Experiment:
            result.addExperiment(read<Store::DSPFInChunkExperiment>(file, chunk.first));
            break;
        case ChunkKinds::chnk_ExpStruct:
            result.addExpStruct(read<Store::DSPFInChunkExpStruct>(file, chunk.first));
            break;
        case ChunkKinds::chnk_EEParams: result.addEEParams(read<Store::DSPFInChunkEEParams>(file, chunk.first)); break;
        case ChunkKinds::chnk_CCS: result.addCCS(read<Store::DSPFInChunkCCS>(file, chunk.first)); break;
        case ChunkKinds::chnk_View: result.addView(read<Store::DSPFInChunkView>(file, chunk.first)); break;
        default: break;
        }
    }
}

// Adds up the sizes of the answers, so that each list and text is really produced and looked at.
void askEverything(const Store::ExpResult& result)
{
    // The first search sets the context, the following ones use it, and the closing call gets its
    // address. That call is made even when no bricklet was found.
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    size_t total = 0;
    for (bool found = result.findFirstBricklet(&context, nullptr, &bricklet); found;
         found = result.findNextBricklet(context, &bricklet)) {
        total += bricklet->getDisplayString().size();
        total += result.getReferencedBricklets(bricklet).size() + result.getDependantBricklets(bricklet).size();
        // The total also bounds the walk over the predecessors. It is shared by all bricklets, so
        // once it has reached a million the remaining chains are not followed at all.
        for (const Store::BrickletDescriptor* related = bricklet->getPredecessor(); related && total < 1000000;
             related = related->getPredecessor()) {
            total += related->getDisplayString().size();
        }
        Store::SpsPosition position;
        bricklet->getSpsPosition(&position);
        bricklet->getRating(-1);
    }
    result.findCloseBricklet(&context);
    int64_t from = 0;
    int64_t to = 0;
    result.getSavedRange(from, to);
    total += result.getChannelNamesSet().size() + result.getDataSetsSet().size() + result.getSamplesSet().size();
    total += result.getBrickletTypesSet().size() + result.getStatusMessages().size();
    // Both calls fill the same object, so the second one meets the options the first one left.
    Store::ExpParameters options;
    result.supplyExpElParameterFilterOptions(&options);
    result.supplyAxisParameterFilterOptions(&options);
    // Gives the total a use; nothing else depends on its final value.
    if (total == static_cast<size_t>(-1)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Start& start = getStart();
    Store::DSPFResultInFile file(Base::String(start.path, false));
    if (!file.open()) {
        std::abort();
    }
    // Made anew for each input, so that no state passes from one input to the next; only the file
    // on disk is shared.
    Store::ExpResult result(Base::String(start.path, false));
    // Stands outside the try block: an exception here would come from the fixed start and not from
    // the input, and it ends the process uncaught.
    feedStart(result, file);
    size_t at = 0;
    // Gives 0 once the input is used up, so a step cut short still completes. The single byte 1 is
    // a whole bricklet step with channel, run, sequence number, cycle and count all 0.
    auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    int64_t time = 1325376000;
    try {
        while (at < size) {
            // Each step gets a later time than the one before. The loop ends because every step
            // takes at least its kind byte.
            ++time;
            switch (next() % 5) {
            case 0: {
                // Serves twice: modulo 32 it chooses the prefix, and its lowest bit shifts the
                // time stamp. The value 33 means prefix 1 with the earlier time.
                const uint8_t kind = next();
                std::wstring text;
                if (const wchar_t* prefix = Store::DSPFInChunkMarker::getPrefix(kind % 32)) {
                    text = prefix;
                }
                // At most 255 characters, fewer when the input ends first. Any byte value is
                // taken, so the text may contain null characters.
                const size_t length = next();
                for (size_t i = 0; i < length && at < size; ++i) {
                    text += static_cast<wchar_t>(next());
                }
                // An odd kind gives the marker the time of the previous step, so it can coincide
                // with the chunk added there instead of following it. The marker is handed over
                // and not deleted here.
                result.addMarker(new TextMarker(text, time - (kind & 1)));
                break;
            }
            case 1: {
                // The ranges are small so that steps often hit the same channel, run and cycle
                // again and the result set meets repeated bricklets. Run 3 leads to the channel
                // data whose channel is absent from the CCS.
                const int channel = next() % channelCount;
                const int run = next() % 4;
                const int sequence = next() % 8;
                const int cycle = next() % 6;
                const int count = next() % 3;
                const bool dataFile = next() % 2;
                // A bare pointer at first, because the two branches treat it differently: the data
                // file branch hands the object itself to the result set, the other one only lends
                // it.
                auto* source = new LooseBricklet(channelDataId(channel, run), sequence, run, cycle, count, time);
                if (dataFile) {
                    // Run 2, cycle 3 and channel 1 give "/F--2_3.B_zelb". Start writes no such
                    // file, so the bricklet's place is a name only.
                    std::wstring name = L"/F--" + std::to_wstring(run) + L"_" + std::to_wstring(cycle) + L".";
                    name += static_cast<wchar_t>('A' + channel);
                    name += L"_zelb";
                    Base::String spec(start.folder, false);
                    spec += Base::String(name);
                    result.addBricklet(source, spec, 0);
                } else {
                    // The source is deleted at the end of this block, after the chunk built from
                    // it was added, so that chunk must not depend on it any longer.
                    std::unique_ptr<LooseBricklet> owned(source);
                    result.addBricklet(new Store::DSPFInChunkBricklet(*source, Base::String(start.path, false), 0),
                                       true);
                }
                break;
            }
            // Reads a separate object with the same content, so the bricklets that follow meet a
            // repeated CCS.
            case 2: result.addCCS(read<Store::DSPFInChunkCCS>(file, start.ccsOffset)); break;
            case 3: askEverything(result); break;
            default:
                // The fixed start is fed in again at once, so the steps after a clearing find an
                // experiment, a CCS and views as the first ones did.
                result.clearData();
                feedStart(result, file);
                break;
            }
        }
        // Asked for every input, whatever its last step was. An empty input skips the loop and so
        // tests the questions on the fixed start alone.
        askEverything(result);
    } catch (...) {
        // Nothing may leave the result set.
        std::abort();
    }
    return 0;
}
