#ifndef STORE_KESTRELLE_READERCTX_H
#define STORE_KESTRELLE_READERCTX_H

#include "Base/Core/String.h"

#include <cstdint>
#include <ctime>
#include <map>

namespace Store {

// What a result set keeps of its chain reader's progress, without looking inside.
class IReaderCtx {
public:
    IReaderCtx() = default;
    IReaderCtx(const IReaderCtx&) = default;
    IReaderCtx& operator=(const IReaderCtx&) = default;
    virtual ~IReaderCtx() = default;
};

// One result file as the chain reader last saw it.
struct ReaderCtxFileInfo {
    int64_t fileSize = 0;
    tm lastWriteTime{};
    // Just behind the last chunk read completely; 0 means just behind the file header.
    int64_t resumePosition = 0;
};

// The files of one chain that the chain reader has read, with their size and write time when it
// recorded them and where reading can go on, so that a grown recording continues instead of
// loading again. Used only by the chain reader of its result set, on that reader's thread.
class ReaderCtx : public IReaderCtx {
public:
    // Records the file at position 0.
    explicit ReaderCtx(const Base::String& filePath);

    // The file's current size and write time, resume position 0. A missing file throws
    // Base::FileNotFoundException.
    static ReaderCtxFileInfo examine(const Base::String& filePath);
    // The same record from a status the caller has taken itself: the size and the last write time in
    // seconds since the epoch, of a regular file.
    static ReaderCtxFileInfo makeFileInfo(int64_t fileSize, int64_t writeTime);

    // Records (or updates) the file with its current size and write time. An empty path is refused
    // with an error line and a Base::Exception; a missing file throws Base::FileNotFoundException.
    void addFile(const Base::String& filePath, int64_t position);
    // Records (or updates) the file with the size and write time it had when seen (examined before
    // its bytes were read): bytes written after that count as a change, even when they were
    // written before the record was made.
    void addFile(const Base::String& filePath, int64_t position, const ReaderCtxFileInfo& seen);
    // Forgets every record, then records the file at position 0.
    void reset(const Base::String& filePath);

    // The file recorded last (name without folder) and its resume position; false when there is
    // no record.
    bool getResumePoint(Base::String& fileName, int64_t& position) const;
    // Whether a recorded file now differs in size or in its write time (seconds to year), or can no
    // longer be examined.
    bool hasChanged() const;

    const Base::String& getDirectory() const { return m_directory; }
    const std::map<Base::String, ReaderCtxFileInfo>& getFiles() const { return m_files; }

private:
    Base::String m_directory;
    std::map<Base::String, ReaderCtxFileInfo> m_files;
    // The key of the file recorded last: the newest file of the chain, whatever its name sorts as.
    Base::String m_lastFile;
    // The path it was recorded by, which m_directory and m_lastFile were taken from.
    Base::String m_lastPath;
};

}  // namespace Store

#endif
