#ifndef TESTS_SUPPORT_CHUNKBODYTESTSUPPORT_H
#define TESTS_SUPPORT_CHUNKBODYTESTSUPPORT_H

// What the chunk-body tests share: byte images written in hex, files on disk in a temporary
// folder, chunks read back through a chunk reader with a body layout, and comparisons of bodies.

#include "Base/Values/Value.h"
#include "Store/Chunkfile/Bodies/BrickletBodyLayout.h"
#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/Bodies/DescriptionBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ParameterBodyLayouts.h"
#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Output/DSPFResultOutFile.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include "Support/ResultFileImage.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>

namespace BodyTest {

// Bytes written as hex pairs; blanks and "|" only separate fields for the reader.
inline std::string hex(const char* text)
{
    std::string bytes;
    int high = -1;
    for (const char* c = text; *c != '\0'; ++c) {
        if (!std::isxdigit(static_cast<unsigned char>(*c))) {
            continue;
        }
        const int digit = std::isdigit(static_cast<unsigned char>(*c)) ? *c - '0' : std::toupper(*c) - 'A' + 10;
        if (high < 0) {
            high = digit;
        } else {
            bytes += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    return bytes;
}

inline std::string toHex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// The bytes a layout encodes for a body.
template <typename Layout> std::string encode(const typename Layout::Body& body)
{
    Store::DSPFBodyEncoder encoder;
    Layout::encode(encoder, body);
    return std::string(encoder.getBytes().begin(), encoder.getBytes().end());
}

// Reads one chunk and decodes its body with a layout, as the result store's readers do.
template <typename Layout> class LayoutReader : public Store::DSPFBaseChunkReader {
public:
    bool readBody(Store::DSPFResultInFile& file, Store::ChunkKinds::KindOfChunk, int length,
                  enDetailLevel level) override
    {
        return Store::decodeBody<Layout>(file, length, level, m_body);
    }

    typename Layout::Body m_body;
};

// A result file in a temporary folder.
class FileOnDisk {
public:
    explicit FileOnDisk(const std::string& bytes, const std::string& name = "run_0001.zelb")
        : m_path(m_folder.file(name))
    {
        ResultImage::ResultFile::writeBytes(m_path, bytes);
    }
    Base::String getPath() const { return Base::String(m_path, false); }
    std::string getPathText() const { return m_path; }

private:
    TemporaryFolder m_folder;
    std::string m_path;
};

// The file header followed by the given chunks.
inline std::string inFile(const std::string& chunks)
{
    return std::string("TAVOZELB0101") + chunks;
}

// Reads the first chunk of a file that holds the given chunk bytes (and whatever follows them), in
// the given mode and at the given level. The reader's position afterwards is passed out.
template <typename Layout>
bool readChunk(const std::string& chunkBytes, bool mapped, int level, typename Layout::Body& body,
               int64_t* positionAfter = nullptr, const std::string& magic = "TAVOZELB0101")
{
    FileOnDisk file(magic + chunkBytes);
    Store::DSPFResultInFile in(file.getPath(), mapped);
    if (!in.open()) {
        ADD_FAILURE() << "the test file does not open";
        return false;
    }
    LayoutReader<Layout> reader;
    const bool read = reader.readChunk(in, static_cast<Store::DSPFBaseChunkReader::enDetailLevel>(level));
    body = std::move(reader.m_body);
    if (positionAfter != nullptr) {
        *positionAfter = in.whereAmI();
    }
    return read;
}

// Comparisons of the body records, field by field.
bool sameValue(const Base::Value* a, const Base::Value* b);

}  // namespace BodyTest

namespace Store {

bool operator==(const ChunkCCS::Triplet& a, const ChunkCCS::Triplet& b);
bool operator==(const ChunkCCS::TableSet& a, const ChunkCCS::TableSet& b);
bool operator==(const ChunkCCS::ValueList& a, const ChunkCCS::ValueList& b);
bool operator==(const ChunkCCS::AxisDescription& a, const ChunkCCS::AxisDescription& b);
bool operator==(const ChunkCCS::ChannelDescription& a, const ChunkCCS::ChannelDescription& b);
bool operator==(const ChunkCCS::ChannelDataDescription& a, const ChunkCCS::ChannelDataDescription& b);
bool operator==(const ChunkCCS::ScanDescription& a, const ChunkCCS::ScanDescription& b);
bool operator==(const EmptyBody& a, const EmptyBody& b);
bool operator==(const ChainBody& a, const ChainBody& b);
bool operator==(const FileSeqBody& a, const FileSeqBody& b);
bool operator==(const IncidentBody& a, const IncidentBody& b);
bool operator==(const MarkerBody& a, const MarkerBody& b);
bool operator==(const BrickletReferenceBody& a, const BrickletReferenceBody& b);
bool operator==(const ExperimentBody& a, const ExperimentBody& b);
bool operator==(const ExpStructBody::Instance& a, const ExpStructBody::Instance& b);
bool operator==(const ExpStructBody::Target& a, const ExpStructBody::Target& b);
bool operator==(const ExpStructBody::Source& a, const ExpStructBody::Source& b);
bool operator==(const ExpStructBody& a, const ExpStructBody& b);
bool operator==(const EEParamsBody::Parameter& a, const EEParamsBody::Parameter& b);
bool operator==(const EEParamsBody::Instance& a, const EEParamsBody::Instance& b);
bool operator==(const EEParamsBody& a, const EEParamsBody& b);
bool operator==(const EEParamModBody& a, const EEParamModBody& b);
bool operator==(const MetaBody& a, const MetaBody& b);
bool operator==(const ProcessorBody& a, const ProcessorBody& b);
bool operator==(const ViewBody& a, const ViewBody& b);
bool operator==(const BrickletBody& a, const BrickletBody& b);
bool operator==(const CCSBody& a, const CCSBody& b);

// Short descriptions for failure messages.
std::ostream& operator<<(std::ostream& stream, const CCSBody& body);
std::ostream& operator<<(std::ostream& stream, const BrickletBody& body);

}  // namespace Store

#endif
