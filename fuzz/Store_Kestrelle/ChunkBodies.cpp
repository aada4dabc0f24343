// Any bytes as the body of a chunk, read by each of the result store's reader classes at detail
// levels 1 and 2: a read succeeds, fails or throws the format's exception, never passes the body,
// and after a successful read the position is right behind the chunk. The first byte chooses the
// file's structure level (bit 0: "0100" instead of "0101"), the rest is the body.
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBrickletReference.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkChain.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParamMod.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParams.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEOED.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStruct.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStructMod.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExperiment.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkFileSeq.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkIncident.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMeta.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkProcessor.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using Store::DSPFBaseChunkReader;

// One instantiation per reader class gives plain functions of a single type, which the table below
// can hold. A class needs a default constructor to be listed.
template <class T> std::unique_ptr<DSPFBaseChunkReader> make()
{
    return std::make_unique<T>();
}

// Every input goes through all of these classes, whichever kind of chunk they are meant for. A new
// reader class is exercised only once it is added here.
const std::vector<std::unique_ptr<DSPFBaseChunkReader> (*)()> readers = {
    make<Store::DSPFInChunkMeta>,
    make<Store::DSPFInChunkExpStruct>,
    make<Store::DSPFInChunkExperiment>,
    make<Store::DSPFInChunkExpStructMod>,
    make<Store::DSPFInChunkCCS>,
    make<Store::DSPFInChunkEEParams>,
    make<Store::DSPFInChunkEEParamMod>,
    make<Store::DSPFInChunkProcessor>,
    make<Store::DSPFInChunkView>,
    make<Store::DSPFInChunkBricklet>,
    make<Store::DSPFInChunkBrickletReference>,
    make<Store::DSPFInChunkIncident>,
    make<Store::DSPFInChunkMarker>,
    make<Store::DSPFInChunkChain>,
    make<Store::DSPFInChunkFileSeq>,
    make<Store::DSPFInChunkEOED>,
};

// Writes the lowest byte first: 0x45585044 becomes 44 50 58 45. The shift is done on the unsigned
// value, so a negative number gives its plain bit pattern.
void appendInt32(std::string& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    }
}

// Reads what the getters give, so that every stored field is touched.
void touch(DSPFBaseChunkReader& reader)
{
    // Asks the reader for its actual class, since the getters differ. Readers of a class without a
    // branch here are left alone. This runs after failed reads too, so the getters must cope with
    // a chunk that was only partly filled or not filled at all.
    if (auto* bricklet = dynamic_cast<Store::DSPFInChunkBricklet*>(&reader)) {
        int minimum = 0;
        int maximum = 0;
        bricklet->getValueRange(minimum, maximum);
        bricklet->getDataSize();
        bricklet->getDisplayString();
        bricklet->setChannelName(L"I(V).Forward");
        int count = 0;
        const int32_t* data = bricklet->getData(int32_t(), count);
        // Loaded data are there as the data count says; without data there is nothing.
        if (bricklet->hasData() ? count != bricklet->getNumberOfData() || (count > 0 && data == nullptr)
                                : data != nullptr || count != 0) {
            // With data, the count must equal the chunk's own number, and a null pointer is
            // accepted only for a count of 0. Without data, both the pointer and the count must be
            // empty.
            std::abort();
        }
    } else if (auto* params = dynamic_cast<Store::DSPFInChunkEEParams*>(&reader)) {
        // The directory and the lookup must agree: a set and parameter name listed here has to
        // lead to a value.
        for (const auto& set : params->getParameterDirectory()) {
            for (const auto& parameter : set.second) {
                if (params->getParameterValue(set.first, parameter.first) == nullptr) {
                    std::abort();
                }
            }
        }
        params->getParameters().toString();
    } else if (auto* structure = dynamic_cast<Store::DSPFInChunkExpStruct*>(&reader)) {
        // A copy holds what the chunk holds, with instances of its own.
        const Store::ExperimentStructureImpl copy(structure);
        // The copy is compared by its number of instances and by its connections; the contents of
        // the instances are not compared.
        if (copy.getExperimentElementInstanceCount() != structure->getStructure().getExperimentElementInstanceCount() ||
            copy.getConnections() != structure->getStructure().getConnections()) {
            std::abort();
        }
    } else if (auto* ccs = dynamic_cast<Store::DSPFInChunkCCS*>(&reader)) {
        // The vector is filled by the chunk, and the call itself is the test; no result is
        // checked.
        std::vector<Store::ChunkCCS::ScanDescription> scans;
        ccs->getScanDescriptions(scans);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no byte to choose the level. The upper bound keeps the body size within
    // an int32 and leaves room for the 28 bytes put in front of the body.
    if (size == 0 || size > INT_MAX - 64) {
        return 0;
    }
    // The file lives in memory and is reused for every input. Its /proc path lets the library open
    // it by name like any other file. A failed creation is noticed further down, where fd is
    // tested before the write.
    static const int fd = ::memfd_create("bodies", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const size_t bodySize = size - 1;
    std::string bytes = (data[0] & 1) != 0 ? "TAVOZELB0100" : "TAVOZELB0101";
    // Four int32 values form the chunk header, the second being the body's length. An input of 5
    // bytes has a body of 4, so the chunk ends at 12 + 16 + 4 = 32, which is the chunkEnd computed
    // below.
    appendInt32(bytes, 0x45585044);
    appendInt32(bytes, static_cast<int32_t>(bodySize));
    appendInt32(bytes, 1325376000);
    appendInt32(bytes, 0);
    bytes.append(reinterpret_cast<const char*>(data) + 1, bodySize);
    const int64_t chunkEnd = static_cast<int64_t>(bytes.size());
    // Truncating first removes the tail of a longer earlier input, which would otherwise lie
    // behind this chunk. A short write counts as a failure, because the readers would then see
    // another body than the one intended.
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        std::abort();
    }
    // Each pair of level and class opens the file anew, 32 times per input, so no reader starts
    // from the position another one left.
    for (const auto level : {DSPFBaseChunkReader::Body, DSPFBaseChunkReader::BodyAndData}) {
        for (const auto& makeReader : readers) {
            Store::DSPFResultInFile file(Base::String(path, false));
            if (!file.open()) {
                std::abort();
            }
            std::unique_ptr<DSPFBaseChunkReader> reader = makeReader();
            bool read = false;
            try {
                read = reader->readChunk(file, level);
            } catch (const Store::ResultStoreException&) {
            }
            // After an exception read is still false, so only a successful read has its end
            // position checked. Exceptions of other types are not caught and end the run.
            if (read && file.whereAmI() != chunkEnd) {
                std::abort();
            }
            touch(*reader);
        }
    }
    return 0;
}
