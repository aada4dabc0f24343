/*
 * Encodes chunk bodies, collects them as the steps of a Chain and passes them, read back from
 * disk, to an ExpResult. The builder methods append steps and touch no file; the first feed writes
 * the files and fixes where each chunk starts. Each step in the requested range is then read at
 * its offset by the reader class for its id and given to the matching add call. Feeding in several
 * ranges lets a test look at the result set between chunks, but every step has to be added before
 * the first feed. Most body fields carry no names, so their order in the functions here is what a
 * reader depends on.
 */
#ifndef TESTS_SUPPORT_RESULTSETSCENARIO_H
#define TESTS_SUPPORT_RESULTSETSCENARIO_H

// Scenarios for result sets: a chain written chunk by chunk as the format's tables lay bodies out
// (never through the product's writer), read back at the chain reader's level and handed to a
// result set in chain order, as the chain reader would. Bricklets of data files go into files of
// their own ("B--2_7.Z_zelb") and are handed over without skipping the duplicate check.

#include "Support/ResultFileImage.h"
#include "Support/StoreChunkImages.h"
#include "Support/TemporaryFolder.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBrickletReference.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParamMod.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParams.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStruct.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStructMod.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExperiment.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkIncident.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMeta.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkProcessor.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ResultSetScenario {

using ResultImage::Fields;
using ResultImage::fourLetters;
using StoreChunks::part;

// The default sits on the last member, so an axis can be written with three values, as in {1, 0,
// u"x"}, and still be linear.
struct Axis {
    int64_t id;
    int64_t masterAxisId;
    std::u16string name;
    std::u16string scanFunction = u"linear";
};

// The ids are written as given and are not compared with the axes, so a scenario can also describe
// a channel whose axis is absent.
struct Channel {
    int64_t id;
    int64_t masterAxisId;
    std::u16string name;
};

// The id goes into both parts of the CCS body, the name and master id into the first only, and the
// dimensions into the second only.
struct ChannelData {
    int64_t id;
    int64_t masterChannelId;
    std::u16string name;
    int32_t dimensions;
};

// The deployment is a list of pairs rather than a map, so order and repeated names reach the file
// as given.
struct Instance {
    std::u16string name;
    std::u16string type;
    std::vector<std::pair<std::u16string, std::u16string>> deployment;
};

// An experiment-element parameter with a string value.
struct Parameter {
    std::u16string instance;
    std::u16string name;
    std::u16string unit;
    std::u16string value;
};

// The time stamp here is a field of the body, separate from the one in the chunk header.
// Chain::meta does not pass it, so the body keeps the default while the header takes the chain's
// clock.
inline Fields metaBody(const std::u16string& creatorVersion, const std::u16string& account = u"DOM\\jdoe",
                       int32_t timeStamp = ResultImage::newYear2012)
{
    Fields body;
    body.addString(u"Kestrelle Writer").addString(creatorVersion).addInt32(timeStamp);
    body.addString(u"jdoe").addString(account).addInt32(0);
    return body;
}

inline Fields experimentBody(const std::u16string& name)
{
    Fields body;
    // An empty string is not left out: it takes four bytes, the count 0, and keeps the following
    // fields in place.
    body.addSignature().addString(name).addString(u"1.0").addString(u"").addString(u"");
    body.addString(u"Project").addString(u"1").addString(u"");
    return body;
}

inline Fields expStructBody(const std::vector<Instance>& instances)
{
    Fields general;
    general.addString(u"Structure").addString(u"1.0").addString(u"");
    Fields list;
    list.addInt32(static_cast<int32_t>(instances.size()));
    for (const Instance& instance : instances) {
        list.addString(instance.name).addString(instance.type).addString(u"");
        // The count is of pairs, not of strings: two deployment parameters give the number 2
        // followed by four strings.
        list.addInt32(static_cast<int32_t>(instance.deployment.size()));
        for (const auto& parameter : instance.deployment) {
            list.addString(parameter.first).addString(parameter.second);
        }
    }
    Fields connections;
    // The connections part is present even without connections; its content is then just the count
    // 0.
    connections.addInt32(0);
    Fields body;
    body.addSignature();
    body.addBytes(part("GENL", general).getData()).addBytes(part("INST", list).getData());
    body.addBytes(part("CNXS", connections).getData());
    return body;
}

// Both parts go through axes, channels and channel data in the same order, each list led by its
// count. The id opens each entry, so it ties the characteristics to the dictionary.
inline Fields ccsBody(const std::vector<Axis>& axes, const std::vector<Channel>& channels,
                      const std::vector<ChannelData>& channelData)
{
    Fields dictionary;
    // Opens with the id of the last axis in the list, or 0 without axes, since back() must not be
    // called on an empty vector. Axes 1 and 2 give 2, then the count 2.
    dictionary.addInt64(axes.empty() ? 0 : axes.back().id).addInt32(static_cast<int32_t>(axes.size()));
    for (const Axis& axis : axes) {
        dictionary.addInt64(axis.id).addInt64(axis.masterAxisId).addString(axis.name).addString(axis.scanFunction);
    }
    dictionary.addInt32(static_cast<int32_t>(channels.size()));
    for (const Channel& channel : channels) {
        dictionary.addInt64(channel.id).addInt64(channel.masterAxisId).addString(channel.name).addString(u"V");
    }
    dictionary.addInt32(static_cast<int32_t>(channelData.size()));
    for (const ChannelData& data : channelData) {
        dictionary.addInt64(data.id).addInt64(data.masterChannelId).addString(data.name);
    }
    Fields characteristics;
    characteristics.addInt32(static_cast<int32_t>(axes.size()));
    for (const Axis& axis : axes) {
        // These numbers are the same for each axis. Of the characteristics, a scenario can choose
        // only the dimensions of channel data.
        characteristics.addInt64(axis.id).addInt32(10).addInt32(1).addInt32(0);
    }
    characteristics.addInt32(static_cast<int32_t>(channels.size()));
    for (const Channel& channel : channels) {
        characteristics.addInt64(channel.id).addInt32(1).addInt32(0);
    }
    characteristics.addInt32(static_cast<int32_t>(channelData.size()));
    for (const ChannelData& data : channelData) {
        characteristics.addInt64(data.id).addInt32(data.dimensions).addInt32(4);
    }
    Fields body;
    body.addSignature();
    body.addBytes(part("DICT", dictionary).getData()).addBytes(part("CHCS", characteristics).getData());
    return body;
}

// Parameters grouped by instance in the order in which the instances first appear.
inline Fields eeParamsBody(const std::vector<Parameter>& parameters)
{
    std::vector<std::u16string> instances;
    for (const Parameter& parameter : parameters) {
        // A linear search in a vector keeps the order of first appearance, which a sorted set
        // would lose. Parameters of A, B, A give the instances A, B with counts 2 and 1.
        if (std::find(instances.begin(), instances.end(), parameter.instance) == instances.end()) {
            instances.push_back(parameter.instance);
        }
    }
    Fields body;
    body.addSignature().addInt32(static_cast<int32_t>(instances.size()));
    for (const std::u16string& instance : instances) {
        // The count stands before the entries but is known only after the pass, so the entries are
        // gathered apart and appended behind it.
        Fields list;
        int32_t count = 0;
        for (const Parameter& parameter : parameters) {
            if (parameter.instance == instance) {
                list.addString(parameter.name).addString(parameter.unit).addInt32(0).addStringValue(parameter.value);
                ++count;
            }
        }
        body.addString(instance).addInt32(count).addBytes(list.getData());
    }
    return body;
}

inline Fields eeParamModBody(const Parameter& parameter)
{
    Fields body;
    body.addSignature().addString(parameter.instance).addString(parameter.name).addString(parameter.unit);
    // Unlike the other texts, the value is written with its type identifier in front. There are no
    // counts, as the chunk holds a single parameter.
    body.addInt32(0).addStringValue(parameter.value).addInt32(0);
    return body;
}

// A bricklet of the channel data and sequence number with `items` data items.
inline Fields brickletBody(int64_t channelDataId, int32_t sequenceNumber, int32_t items = 4)
{
    Fields description;
    description.addInt64(channelDataId).addInt32(sequenceNumber).addInt64(0).addInt32(items).addInt32(items);
    description.addString(u"SI32").addInt32(4).addInt32(0);
    Fields body;
    body.addSignature().addBytes(part("DESC", description).getData());
    // The length is in bytes, four for each Int32 item: 4 items give 16 and the values 0, 1, 2, 3.
    // With 0 items the part has length 0 and no content.
    body.addInt32(fourLetters("DATA")).addInt32(4 * items);
    for (int32_t i = 0; i < items; ++i) {
        body.addInt32(i);
    }
    return body;
}

// The chunks of one chain in order, written to files when first fed.
class Chain {
public:
    // The folder is held by reference and has to outlive the chain, which uses it for each write
    // and read.
    explicit Chain(const TemporaryFolder& folder, const std::string& firstFile = "B_0001.zelb")
        : m_folder(folder), m_firstFile(firstFile)
    {
    }

    // A chunk of the result file; a time stamp of 0 takes the next one of the chain's clock.
    Chain& add(const char (&id)[5], const Fields& body, int32_t timeStamp = 0)
    {
        // The stamp is fixed when the step is added, not when it is fed. The id parameter takes
        // exactly four letters and the terminator, so a longer literal does not compile.
        m_steps.push_back(Step{fourLetters(id), body, stamp(timeStamp), std::string(), 0});
        return *this;
    }
    // The bricklet of a data file of the folder, handed over as a referenced data file.
    Chain& dataFile(const std::string& name, const Fields& bricklet, int32_t timeStamp = 0)
    {
        // The name is what marks the step as a data file, so it must not be empty. Each step needs
        // its own name, because writing the same file again replaces its content.
        m_steps.push_back(Step{fourLetters("BKLT"), bricklet, stamp(timeStamp), name, 0});
        return *this;
    }

    Chain& meta(const std::u16string& version, const std::u16string& account = u"DOM\\jdoe")
    {
        return add("META", metaBody(version, account));
    }
    Chain& experiment(const std::u16string& name) { return add("EXPD", experimentBody(name)); }
    Chain& structure(const std::vector<Instance>& instances) { return add("EXPS", expStructBody(instances)); }
    Chain& ccs(const std::vector<Axis>& axes, const std::vector<Channel>& channels,
               const std::vector<ChannelData>& channelData)
    {
        return add("CCSY", ccsBody(axes, channels, channelData));
    }
    Chain& parameters(const std::vector<Parameter>& parameters, int32_t timeStamp = 0)
    {
        return add("EEPA", eeParamsBody(parameters), timeStamp);
    }
    Chain& parameterChange(const Parameter& parameter, int32_t timeStamp = 0)
    {
        return add("PMOD", eeParamModBody(parameter), timeStamp);
    }
    // The view type as its eight letters ("2DSIMPLE").
    Chain& view(const char* type, int64_t channelId, const std::u16string& name, const std::u16string& caption = u"")
    {
        uint64_t code = 0;
        for (int i = 0; i < 8; ++i) {
            // The first letter ends up in the highest byte: "2DSIMPLE" gives 0x324453494D504C45.
            // Exactly eight characters are read, so a shorter text must not be passed. The
            // unsigned cast keeps a byte above 0x7F from setting the higher bits.
            code = (code << 8) | static_cast<unsigned char>(type[i]);
        }
        return add("VIEW", StoreChunks::viewBody(code, channelId, name, caption));
    }
    Chain& marker(const std::u16string& text, int32_t timeStamp = 0)
    {
        return add("MARK", StoreChunks::markerBody(text), timeStamp);
    }
    Chain& bricklet(int64_t channelDataId, int32_t sequenceNumber, int32_t items = 4, int32_t timeStamp = 0)
    {
        return add("BKLT", brickletBody(channelDataId, sequenceNumber, items), timeStamp);
    }

    // Read between builder calls, this gives a bound for feed: the steps added so far are those
    // below it.
    size_t getStepCount() const { return m_steps.size(); }
    std::string getFirstFilePath() const { return m_folder.file(m_firstFile); }

    // Hands the chunks of steps [first, last) to the result set.
    void feed(Store::ExpResult& result, size_t first = 0, size_t last = SIZE_MAX)
    {
        write();
        // The range is cut at the number of steps, so the default end means all the rest.
        // feed(result, 0, 3) and then feed(result, 3) hand over each step once, in order.
        for (size_t i = first; i < std::min(last, m_steps.size()); ++i) {
            feedStep(result, m_steps[i]);
        }
    }

private:
    // An empty dataFile means the chain's first file. The offset is a placeholder until write()
    // sets it.
    struct Step {
        int32_t id;
        Fields body;
        int32_t timeStamp;
        std::string dataFile;
        int64_t offset;
    };

    // An automatic stamp moves the clock on before use, so the first is 1325376001 and the next
    // 1325376002. An explicit stamp leaves the clock alone, and a stamp of 0 cannot be asked for.
    int32_t stamp(int32_t timeStamp) { return timeStamp != 0 ? timeStamp : ++m_clock; }

    void write()
    {
        // The files are written once, with all steps, including those outside the range being fed.
        // A step added later would be in no file, which is why building has to be finished first.
        if (m_written) {
            return;
        }
        ResultImage::ResultFile image;
        for (Step& step : m_steps) {
            if (step.dataFile.empty()) {
                // Taken before the chunk is appended, so the size so far is where it starts. The
                // first begins at 12, after the magic; with a 20-byte body the next begins at 12 +
                // 16 + 20 = 48.
                step.offset = static_cast<int64_t>(image.getSize());
                image.addChunk(step.id, step.body, step.timeStamp);
            } else {
                // A data file has its own 12-character magic and just this chunk, so the offset
                // does not depend on the other steps.
                step.offset = 12;
                ResultImage::ResultFile()
                    .addChunk(step.id, step.body, step.timeStamp)
                    .writeTo(m_folder.file(step.dataFile));
            }
        }
        image.writeTo(getFirstFilePath());
        m_written = true;
    }

    template <class Reader> Reader* read(const Step& step) const
    {
        const std::string path = step.dataFile.empty() ? getFirstFilePath() : m_folder.file(step.dataFile);
        // release() gives up ownership, so the chunk then belongs to the receiver of the raw
        // pointer, the add call in feedStep.
        return StoreChunks::readChunkAt<Reader>(path, step.offset).release();
    }

    // Picks the reader class and the add call by id. An id without a branch is passed over
    // silently, although its chunk is in the file. SMOD, PROC, BREF and INCI have no builder of
    // their own and come in through add().
    void feedStep(Store::ExpResult& result, const Step& step) const
    {
        if (step.id == fourLetters("META")) {
            result.addMeta(read<Store::DSPFInChunkMeta>(step));
        } else if (step.id == fourLetters("EXPD")) {
            result.addExperiment(read<Store::DSPFInChunkExperiment>(step));
        } else if (step.id == fourLetters("EXPS")) {
            result.addExpStruct(read<Store::DSPFInChunkExpStruct>(step));
        } else if (step.id == fourLetters("SMOD")) {
            result.addExpStructMod(read<Store::DSPFInChunkExpStructMod>(step));
        } else if (step.id == fourLetters("CCSY")) {
            result.addCCS(read<Store::DSPFInChunkCCS>(step));
        } else if (step.id == fourLetters("EEPA")) {
            result.addEEParams(read<Store::DSPFInChunkEEParams>(step));
        } else if (step.id == fourLetters("PMOD")) {
            result.addEEParamMod(read<Store::DSPFInChunkEEParamMod>(step));
        } else if (step.id == fourLetters("PROC")) {
            result.addProcessor(read<Store::DSPFInChunkProcessor>(step));
        } else if (step.id == fourLetters("VIEW")) {
            result.addView(read<Store::DSPFInChunkView>(step));
        } else if (step.id == fourLetters("BKLT")) {
            // The flag is true for a bricklet in the chain's first file and false for one from a
            // data file, which therefore goes through the duplicate check.
            result.addBricklet(read<Store::DSPFInChunkBricklet>(step), step.dataFile.empty());
        } else if (step.id == fourLetters("BREF")) {
            result.addBrickletReference(read<Store::DSPFInChunkBrickletReference>(step));
        } else if (step.id == fourLetters("INCI")) {
            result.addIncident(read<Store::DSPFInChunkIncident>(step));
        } else if (step.id == fourLetters("MARK")) {
            result.addMarker(read<Store::DSPFInChunkMarker>(step));
        }
    }

    const TemporaryFolder& m_folder;
    std::string m_firstFile;
    std::vector<Step> m_steps;
    int32_t m_clock = ResultImage::newYear2012;
    bool m_written = false;
};

}  // namespace ResultSetScenario

#endif
