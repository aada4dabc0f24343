// The walk over a result file, in the stream and the memory-mapped mode, on arbitrary bytes: every
// walk ends, both modes see the same chunks and the same field values, and a chunk read
// successfully always leaves the position directly behind it, whatever its body reader took.
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include "Base/Values/Value.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using Store::ChunkCreationCause;
using Store::ChunkKinds;
using Store::DSPFBaseChunkReader;
using Store::DSPFResultInFile;

// Reads every body as a run of typed fields, each chosen by the low bits of the Int32 in front of
// it, and writes down what each read gave.
class FieldReader : public DSPFBaseChunkReader {
public:
    explicit FieldReader(std::vector<std::string>& log) : m_log(log) { }

    bool readHeader(DSPFResultInFile& file, ChunkKinds::KindOfChunk& kind, int& length, int& timeStamp,
                    ChunkCreationCause::Kind& cause) override
    {
        m_offset = file.whereAmI();
        const bool read = DSPFBaseChunkReader::readHeader(file, kind, length, timeStamp, cause);
        m_log.push_back("header " + std::to_string(m_offset) + " " + std::to_string(read) + " " + std::to_string(kind) +
                        " " + std::to_string(length) + " " + std::to_string(timeStamp) + " " + std::to_string(cause));
        m_length = length;
        return read;
    }

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int, enDetailLevel) override
    {
        for (int field = 0; field < 64 && file.getBytesLeft() > 0; ++field) {
            int selector = 0;
            if (!file.readInt32NoStep(selector)) {
                return false;
            }
            bool ok = false;
            std::string result;
            switch (selector & 15) {
            case 0: result = std::to_string(file.readInt32(ok)); break;
            case 1: result = std::to_string(file.readInt64(ok)); break;
            case 2: result = std::to_string(file.readDouble(ok)); break;
            case 3: result = file.readString(ok).getString(false); break;
            case 4: result = file.readArray(ok); break;
            case 5: {
                char buffer[8];
                int n = sizeof buffer;
                ok = file.readArray(buffer, n);
                result = std::to_string(n);
                break;
            }
            case 6: {
                const auto value = file.readValue(ok);
                result = value ? std::to_string(value->getTypeCode()) + value->toString().getString(false) : "null";
                break;
            }
            case 7: ok = file.readSignature(ok) != nullptr && ok; break;
            case 8: result = file.readStringNoStep(ok).getString(false); break;
            case 9: result = file.readValueNoStep(ok) != nullptr ? "value" : "null"; break;
            case 10: ok = file.step(selector >> 24); break;
            default: ok = file.step(4); break;
            }
            if (!ok) {
                // Where a failed read leaves the position differs by design: a failed stream stays
                // failed, a mapped file stays where it was.
                m_log.push_back(std::to_string(selector & 15) + " failed");
                return false;
            }
            m_log.push_back(std::to_string(selector & 15) + " " + result + " @" + std::to_string(file.whereAmI()));
        }
        return true;
    }

    int64_t m_offset = 0;
    int m_length = 0;

private:
    std::vector<std::string>& m_log;
};

std::vector<std::string> walk(const std::string& path, bool mapped, DSPFBaseChunkReader::enDetailLevel level)
{
    std::vector<std::string> log;
    DSPFResultInFile file(Base::String(path, false), mapped);
    if (!file.open()) {
        log.push_back("not opened");
        return log;
    }
    FieldReader reader(log);
    // Every chunk takes at least its 16 header bytes, so the walk cannot take longer than this.
    const int64_t mostChunks = file.getBytesLeft() / 16 + 1;
    for (int64_t chunks = 0;; ++chunks) {
        if (chunks > mostChunks) {
            std::abort();
        }
        if (file.getBytesLeft() == 0) {
            log.push_back("clean end at " + std::to_string(file.whereAmI()));
            break;
        }
        if (!reader.readChunk(file, level)) {
            log.push_back("failed");
            break;
        }
        if (file.whereAmI() != reader.m_offset + 16 + reader.m_length || file.getReadLimit() != -1) {
            std::abort();
        }
    }
    return log;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bytes go into a file in memory that both modes open by name.
    static const int fd = ::memfd_create("walk", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))) {
        std::abort();
    }
    for (auto level : {DSPFBaseChunkReader::HeaderOnly, DSPFBaseChunkReader::Body}) {
        if (walk(path, false, level) != walk(path, true, level)) {
            std::abort();
        }
    }
    return 0;
}
