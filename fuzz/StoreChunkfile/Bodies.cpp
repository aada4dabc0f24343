// Every kind's body layout over arbitrary bodies, at levels 1 and 2, in the stream and the
// memory-mapped mode: a read ends with the same outcome in both modes, a body read successfully
// leaves the position behind its chunk, only the library's own exception leaves a read, and what
// was read encodes to exactly as many bytes as its layout says.
//
// Input: one byte that picks the kind, one byte of flags (bit 0: a file of structure level "0100"),
// then the body.
#include "Store/Chunkfile/Bodies/BrickletBodyLayout.h"
#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/Bodies/DescriptionBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ParameterBodyLayouts.h"
#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include "Base/Values/Value.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using Store::DSPFBaseChunkReader;
using Store::DSPFResultInFile;

// Plugs one layout's decoding into the base reader's chunk walk. The template argument alone picks
// the layout, so the kind handed to readBody goes unused, and a caller must pair kind and layout
// itself, as the switch at the end does.
template <typename Layout> class LayoutReader : public DSPFBaseChunkReader {
public:
    bool readBody(DSPFResultInFile& file, Store::ChunkKinds::KindOfChunk, int length, enDetailLevel level) override
    {
        return Store::decodeBody<Layout>(file, length, level, m_body);
    }
    // Public so that readOnce can encode the decoded body again once readChunk has returned.
    typename Layout::Body m_body;
};

// Encodes the body and compares the bytes produced with what getLength computes from the same
// body, so that a field added to one of the two but not to the other shows up.
template <typename Layout> bool keepsItsLength(const typename Layout::Body& body)
{
    Store::DSPFBodyEncoder encoder;
    try {
        Layout::encode(encoder, body);
    } catch (const Base::Exception&) {
        // What a writer would refuse (an unstorable value, scan values beyond 32 bits).
        return true;
    }
    return static_cast<int64_t>(encoder.getSize()) == Layout::getLength(body);
}

// Brickets need their own version because two more things hold for them: an order among their
// domains, and a count that can be far larger than the data that came with it.
template <> bool keepsItsLength<Store::BrickletBodyLayout>(const Store::BrickletBody& body)
{
    // The domains come out in the order of their starts, one domain of a start.
    for (auto domain = body.domains.begin(); domain != body.domains.end(); ++domain) {
        // The test for begin keeps domain - 1 inside the container. Starts 3, 5, 9 pass; 3, 3 and
        // 5, 3 both fail, since equal starts count as out of order too.
        if (domain != body.domains.begin() && (domain - 1)->first >= domain->first) {
            return false;
        }
    }
    // A description without its data may claim any number of items; encoding them is no question of
    // the layout.
    if (body.numberOfData < 0 || body.numberOfData > (1 << 16)) {
        return true;
    }
    Store::DSPFBodyEncoder encoder;
    // Unlike in the general version nothing is caught here, and the caller has left its try block
    // by then, so an exception from this encoding ends the run.
    Store::BrickletBodyLayout::encode(encoder, body);
    return static_cast<int64_t>(encoder.getSize()) == Store::BrickletBodyLayout::getLength(body);
}

// Reduces one read to a string that can be compared between the modes: "not opened", "failed", the
// end of an exception's message, or "read". The file and the reader are new for each call, so no
// state of an earlier read gets into the outcome.
template <typename Layout> std::string readOnce(const std::string& path, bool mapped, int level, int64_t chunkEnd)
{
    DSPFResultInFile file(Base::String(path, false), mapped);
    if (!file.open()) {
        return "not opened";
    }
    LayoutReader<Layout> reader;
    // Just ResultStoreException counts as an outcome; an exception of another type passes through
    // to the fuzzer and ends the run.
    try {
        if (!reader.readChunk(file, static_cast<DSPFBaseChunkReader::enDetailLevel>(level))) {
            return "failed";
        }
    } catch (const Store::ResultStoreException& exception) {
        const std::string message = Base::String(exception.getMessage()).getString(false);
        // Keeps the message from its last '<' on, so "a<b<c" gives "<c"; a message without one is
        // compared whole.
        return message.substr(message.rfind('<') == std::string::npos ? 0 : message.rfind('<'));
    }
    // These checks apply to a successful read alone: the position is right behind the chunk, the
    // read limit is back at -1, and the body keeps its length. A failed read may stop anywhere.
    if (file.whereAmI() != chunkEnd || file.getReadLimit() != -1 || !keepsItsLength<Layout>(reader.m_body)) {
        std::abort();
    }
    return "read";
}

template <typename Layout> void readEverywhere(const std::string& path, int64_t chunkEnd)
{
    for (int level : {1, 2}) {
        if (readOnce<Layout>(path, false, level, chunkEnd) != readOnce<Layout>(path, true, level, chunkEnd)) {
            std::abort();
        }
    }
}

// A CCS body read at level 0 steps over its scan values; a reader calls the layout itself for that.
std::string readCCSAtLevelZero(const std::string& path, bool mapped, int length)
{
    // readChunk is bypassed here, so the 16 header bytes have to be stepped over by hand before
    // the body is decoded.
    DSPFResultInFile file(Base::String(path, false), mapped);
    if (!file.open() || !file.step(16)) {
        return "not opened";
    }
    Store::CCSBody body;
    try {
        return Store::decodeBody<Store::CCSBodyLayout>(file, length, 0, body) ? "read" : "failed";
    } catch (const Store::ResultStoreException& exception) {
        return Base::String(exception.getMessage()).getString(false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Two bytes are needed for the choices; the upper bound of 1 MiB also keeps the body's size
    // well within the int and 32-bit fields it is cast to below.
    if (size < 2 || size > (1u << 20)) {
        return 0;
    }
    // The order is part of the input format: moving an entry makes saved inputs pick another kind.
    static const Store::ChunkKinds::KindOfChunk kinds[16] = {Store::ChunkKinds::chnk_Meta,
                                                             Store::ChunkKinds::chnk_Experiment,
                                                             Store::ChunkKinds::chnk_ExpStruct,
                                                             Store::ChunkKinds::chnk_ExpStructMod,
                                                             Store::ChunkKinds::chnk_EEParams,
                                                             Store::ChunkKinds::chnk_EEParamMod,
                                                             Store::ChunkKinds::chnk_CCS,
                                                             Store::ChunkKinds::chnk_View,
                                                             Store::ChunkKinds::chnk_Processor,
                                                             Store::ChunkKinds::chnk_Bricklet,
                                                             Store::ChunkKinds::chnk_BrickletReference,
                                                             Store::ChunkKinds::chnk_Incident,
                                                             Store::ChunkKinds::chnk_Marker,
                                                             Store::ChunkKinds::chnk_Chain,
                                                             Store::ChunkKinds::chnk_FileSeq,
                                                             Store::ChunkKinds::chnk_EOED};
    // A first byte of 22 gives 22 % 16 = 6, chnk_CCS.
    const Store::ChunkKinds::KindOfChunk kind = kinds[data[0] % 16];
    const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);

    // Both texts are 12 characters long, which the calculation of chunkEnd relies on.
    std::string file = (data[1] & 1) != 0 ? "TAVOZELB0100" : "TAVOZELB0101";
    // The chunk header is four 32-bit fields, lowest byte first: a body of 300 bytes is written as
    // 2C 01 00 00. The length is always the true one, so what varies is the body, not the framing.
    for (uint32_t field : {static_cast<uint32_t>(kind), static_cast<uint32_t>(body.size()), 1325376000u, 0u}) {
        for (int i = 0; i < 4; ++i) {
            file += static_cast<char>((field >> (8 * i)) & 0xFF);
        }
    }
    file += body;
    // A chunk follows, so that a body reader that runs on would be seen.
    file += std::string("\x44\x45\x4F\x45\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    // For a body of 10 bytes this is 12 + 16 + 10 = 38.
    const int64_t chunkEnd = 12 + 16 + static_cast<int64_t>(body.size());

    // Made once per process and reused by every input; the path under /proc lets both modes open
    // the memory file by name.
    static const int fd = ::memfd_create("bodies", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    // Cutting to zero first keeps the tail of a longer earlier input from staying behind a shorter
    // one.
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size())) {
        std::abort();
    }
    // The layout is a template argument, so the kind known at run time has to be turned into a
    // type case by case.
    switch (kind) {
    case Store::ChunkKinds::chnk_Meta: readEverywhere<Store::MetaBodyLayout>(path, chunkEnd); break;
    case Store::ChunkKinds::chnk_Experiment: readEverywhere<Store::ExperimentBodyLayout>(path, chunkEnd); break;
    case Store::ChunkKinds::chnk_ExpStruct: readEverywhere<Store::ExpStructBodyLayout>(path, chunkEnd); break;
    case Store::ChunkKinds::chnk_ExpStructMod: readEverywhere<Store::ExpStructModBodyLayout>(path, chunkEnd); break;
    case Store::ChunkKinds::chnk_EEParams: readEverywhere<Store::EEParamsBodyLayout>(path, chunkEnd); break;
    case Store::ChunkKinds::chnk_EEParamMod: readEverywhere<Store::EEParamModBodyLayout>(path, chunkEnd); break;
    case Store::ChunkKinds::chnk_CCS:
        readEverywhere<Store::CCSBodyLayout>(path, chunkEnd);
        if (readCCSAtLevelZero(path, false, static_cast<int>(body.size())) !=
            readCCSAtLevelZero(path, true, static_cast<int>(body.size()))) {
            std::abort();
        }
        break;
    case Store::ChunkKinds::chnk_View: readEverywhere<Store::ViewBodyLayout>(path, chunkEnd); break;
    case Store::ChunkKinds::chnk_Processor: readEverywhere<Store::ProcessorBodyLayout>(path, chunkEnd); break;
    case Store::ChunkKinds::chnk_Bricklet: readEverywhere<Store::BrickletBodyLayout>(path, chunkEnd); break;
    case Store::ChunkKinds::chnk_BrickletReference:
        readEverywhere<Store::BrickletReferenceBodyLayout>(path, chunkEnd);
        break;
    case Store::ChunkKinds::chnk_Incident: readEverywhere<Store::IncidentBodyLayout>(path, chunkEnd); break;
    case Store::ChunkKinds::chnk_Marker: readEverywhere<Store::MarkerBodyLayout>(path, chunkEnd); break;
    case Store::ChunkKinds::chnk_Chain: readEverywhere<Store::ChainBodyLayout>(path, chunkEnd); break;
    case Store::ChunkKinds::chnk_FileSeq: readEverywhere<Store::FileSeqBodyLayout>(path, chunkEnd); break;
    // Of the kinds in the table just chnk_EOED gets here; one added there without its own case
    // would be read with this layout.
    default: readEverywhere<Store::EOEDBodyLayout>(path, chunkEnd); break;
    }
    return 0;
}
