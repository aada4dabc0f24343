#include "Store/Markup/Paths/XmlPathAssigner.h"

#include "Base/Config/Configuration.h"
#include "Base/Files/Directory.h"
#include "Base/Files/FileSpec.h"
#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/MarkupLog.h"

#include <sys/stat.h>
#include <vector>

namespace Store {

namespace {

const wchar_t* const sessionKind = L"Session";

// The kind's folder ending with '/': the user-data folder itself for "Session", else its sub-folder.
Base::String getKindFolder(const Base::String& kind)
{
    Base::String folder = Base::Configuration::getInstance().getApplicationUserDataPath() + L"/";
    if (kind != sessionKind) {
        folder += kind + L"/";
    }
    return folder;
}

// The folder written as its pieces, each followed by '/'; runs of separators count as one and a leading
// '/' stays.
Base::String rebuildFolder(const Base::String& folder)
{
    // Without a run of separators the pieces are the folder's own: only a missing last '/' is added.
    if (folder.find(L"//") == Base::String::npos) {
        return folder.empty() || folder.back() == L'/' ? folder : folder + L"/";
    }
    Base::String result = !folder.empty() && folder[0] == L'/' ? Base::String(L"/") : Base::String();
    for (const Base::String& piece : folder.tokenize(L'/', false)) {
        result += piece + L"/";
    }
    return result;
}

// How many pieces other than empty ones the separator splits the name into, and where the last one lies.
size_t countPieces(const Base::String& fileName, wchar_t separator, size_t& lastStart, size_t& lastLength)
{
    size_t count = 0;
    size_t start = 0;
    while (start <= fileName.size()) {
        size_t end = fileName.find(separator, start);
        if (end == Base::String::npos) {
            end = fileName.size();
        }
        if (end > start) {
            ++count;
            lastStart = start;
            lastLength = end - start;
        }
        start = end + 1;
    }
    return count;
}

// The last path component of a name and the number of pieces of the split that found it.
Base::String getLastComponent(const Base::String& fileName, size_t& pieceCount)
{
    size_t lastStart = 0;
    size_t lastLength = 0;
    pieceCount = countPieces(fileName, L'/', lastStart, lastLength);
    if (pieceCount < 2) {
        pieceCount = countPieces(fileName, L'\\', lastStart, lastLength);
    }
    return pieceCount < 2 ? fileName : Base::String(fileName.substr(lastStart, lastLength));
}

void makeFolder(const Base::String& folder)
{
    // Every document read and written asks for its kind's folder, which nearly always exists: one look.
    struct stat existing { };
    if (::stat(folder.getString(false).c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        return;
    }
    try {
        Base::Directory directory(folder);
        if (!directory.exists()) {
            directory.create();
        }
    } catch (const Base::Exception& e) {
        STORE_ERRLOG(Error, L"Cannot create output directory: " << e.getMessage());
    }
}

}  // namespace

XmlPathAssigner::XmlPathAssigner()
{
    initKnownXmlKinds();
}

XmlPathAssigner::XmlPathAssigner(const XmlPathAssigner& other) = default;

XmlPathAssigner& XmlPathAssigner::operator=(const XmlPathAssigner& other) = default;

XmlPathAssigner::~XmlPathAssigner() = default;

void XmlPathAssigner::initKnownXmlKinds()
{
    m_knownKinds = {L"Session", L"Projects", L"Experiments", L"Instruments"};
}

bool XmlPathAssigner::isKnownKind(const Base::String& kind) const
{
    return m_knownKinds.count(kind) != 0;
}

void XmlPathAssigner::checkKind(const Base::String& kind) const
{
    if (!isKnownKind(kind)) {
        const Base::String message = L"Error during assigning XmlfilePath: xmlKind >" + kind + L"< is not known";
        CommandLog(L"XPA:  ").fail(message);
    }
}

void XmlPathAssigner::assignXmlfilePath(const Base::String& kind, Base::String& path)
{
    checkKind(kind);
    path = rebuildFolder(getKindFolder(kind));
}

void XmlPathAssigner::getOutputFileName(const Base::String& kind, Base::String& fileName)
{
    size_t pieceCount = 0;
    const Base::String component = getLastComponent(fileName, pieceCount);
    // An absolute name has a folder part, the root, even when it has no other separator.
    if (pieceCount != 1 || fileName[0] == L'/') {
        return;
    }
    const Base::String folder = getKindFolder(kind);
    makeFolder(folder);
    fileName = folder + component;
}

void XmlPathAssigner::makeSpecFromPath(const Base::String& kind, const Base::String& basePath, Base::String& fileSpec)
{
    const Base::String directory = Base::FileSpec(fileSpec).getPathName();
    Base::String folder;
    if (directory.empty()) {
        checkKind(kind);
        if (basePath.empty()) {
            folder = getKindFolder(kind);
        } else {
            folder = basePath;
            if (folder.back() != L'/') {
                folder += L'/';
            }
            if (kind != sessionKind) {
                std::vector<Base::String> pieces = folder.tokenize(L'/', false);
                if (!pieces.empty() && isKnownKind(pieces.back())) {
                    pieces.pop_back();
                }
                folder = folder[0] == L'/' ? Base::String(L"/") : Base::String();
                for (const Base::String& piece : pieces) {
                    folder += piece + L"/";
                }
                folder += kind + L"/";
            }
        }
        makeFolder(folder);
    } else if (directory[0] == L'/') {
        folder = directory;
    } else if (basePath.empty()) {
        checkKind(kind);
        folder = getKindFolder(kind) + directory;
    } else {
        folder = basePath + (basePath.back() == L'/' ? L"" : L"/") + directory;
    }
    size_t pieceCount = 0;
    fileSpec = rebuildFolder(folder) + getLastComponent(fileSpec, pieceCount);
}

}  // namespace Store
