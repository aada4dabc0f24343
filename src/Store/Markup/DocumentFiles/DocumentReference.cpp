#include "Store/Markup/DocumentFiles/DocumentReference.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Paths/XmlPathAssigner.h"

#include "Base/Files/FileSpec.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Store {

namespace fs = std::filesystem;

namespace {

// Reading runs on the caller's thread, so each thread keeps its own chain.
thread_local std::vector<std::string> documentsBeingRead;

// The identity the last reference check found, kept for the guard of the document it resolved to,
// which follows at once: each document's real path is looked up once, not twice.
struct CheckedIdentity {
    Base::String fileName;
    std::string identity;
};
thread_local CheckedIdentity lastChecked;

fs::path normalised(const Base::String& path)
{
    std::error_code error;
    // An empty folder is the current one.
    fs::path result = path.empty() ? fs::current_path(error) : fs::absolute(fs::path(path.getString(false)), error);
    if (error) {
        result = fs::path(path.getString(false));
    }
    return result.lexically_normal();
}

// A folder named from the root normalises alike wherever the process stands: the documents of one
// folder ask for it again and again, so the last one is kept.
fs::path normalisedFolder(const Base::String& folder)
{
    thread_local Base::String lastFolder;
    thread_local fs::path lastNormalised;
    if (folder.empty() || folder[0] != L'/') {
        return normalised(folder);
    }
    if (lastFolder != folder || lastNormalised.empty()) {
        lastNormalised = normalised(folder);
        lastFolder = folder;
    }
    return lastNormalised;
}

// A name from the root without "." or ".." parts and without doubled separators is its own normal form.
bool isPlainAbsolute(const std::string& path)
{
    if (path.empty() || path[0] != '/') {
        return false;
    }
    for (size_t start = 1; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const size_t length = end - start;
        if ((length == 0 && end != path.size()) || (length == 1 && path[start] == '.') ||
            (length == 2 && path.compare(start, 2, "..") == 0)) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string identityOf(const struct stat& file)
{
    return "inode:" + std::to_string(static_cast<unsigned long long>(file.st_dev)) + ":" +
        std::to_string(static_cast<unsigned long long>(file.st_ino));
}

// The file itself when it exists (device and inode: one look, whatever links lead to it), else the
// normalised name.
std::string identityOf(const Base::String& fileName)
{
    struct stat file { };
    if (::stat(fileName.getString(false).c_str(), &file) == 0) {
        return identityOf(file);
    }
    return normalised(fileName).string();
}

bool isIdentityBeingRead(const Base::String& fileName, std::string identity)
{
    const bool found =
        std::find(documentsBeingRead.begin(), documentsBeingRead.end(), identity) != documentsBeingRead.end();
    lastChecked = CheckedIdentity{fileName, std::move(identity)};
    return found;
}

Base::String referenceText(const Base::String& reference, const Base::String& referringFile)
{
    return L"Reference >" + reference + L"< in XML file " + referringFile;
}

}  // namespace

DocumentReadGuard::DocumentReadGuard(const Base::String& fileName)
{
    std::string identity;
    if (!lastChecked.identity.empty() && lastChecked.fileName == fileName) {
        identity = std::move(lastChecked.identity);
    } else {
        identity = identityOf(fileName);
    }
    lastChecked = CheckedIdentity();
    if (std::find(documentsBeingRead.begin(), documentsBeingRead.end(), identity) != documentsBeingRead.end()) {
        failLogged(L"XML file " + fileName + L" is already being read: documents refer to each other in a cycle");
    }
    if (documentsBeingRead.size() >= maximumDepth) {
        failLogged(L"XML file " + fileName + L" is nested deeper than " + Base::String(std::to_wstring(maximumDepth)) +
                   L" documents");
    }
    documentsBeingRead.push_back(std::move(identity));
}

DocumentReadGuard::~DocumentReadGuard()
{
    documentsBeingRead.pop_back();
}

bool DocumentReadGuard::isBeingRead(const Base::String& fileName)
{
    return isIdentityBeingRead(fileName, identityOf(fileName));
}

size_t DocumentReadGuard::getDepth()
{
    return documentsBeingRead.size();
}

bool isPathInsideFolder(const Base::String& path, const Base::String& folder)
{
    const fs::path root = normalisedFolder(folder);
    // The common name needs no normal form of its own: inside when it goes on after the folder's.
    const std::string name = path.getString(false);
    std::string rootName = root.string();
    if (isPlainAbsolute(name) && !rootName.empty() && rootName[0] == '/') {
        while (rootName.size() > 1 && rootName.back() == '/') {
            rootName.pop_back();
        }
        if (rootName != "/") {
            rootName += '/';
        }
        return name.size() > rootName.size() && name.compare(0, rootName.size(), rootName) == 0;
    }
    const fs::path file = normalised(path);
    // "a/b/" normalises to "a/b/" with an empty last element; compare the named elements only: every
    // one of the folder's in turn, and the file has one more.
    auto filePart = file.begin();
    const auto skipEmpty = [&file](fs::path::iterator& part) {
        while (part != file.end() && part->empty()) {
            ++part;
        }
    };
    for (const fs::path& rootPart : root) {
        if (rootPart.empty()) {
            continue;
        }
        skipEmpty(filePart);
        if (filePart == file.end() || *filePart != rootPart) {
            return false;
        }
        ++filePart;
    }
    skipEmpty(filePart);
    return filePart != file.end();
}

Base::String getWrittenReference(const Base::String& kind, const Base::String& path, const Base::String& documentFolder)
{
    const Base::FileSpec spec(path);
    if (spec.getPathName() != documentFolder) {
        return path;
    }
    const std::vector<Base::String> pieces = documentFolder.tokenize(L'/', false);
    return !pieces.empty() && pieces.back() == kind ? spec.getFileNameWithoutPath() : path;
}

Base::String resolveDocumentTarget(const Base::String& kind, const Base::String& referringFile,
                                   const Base::String& directory, const Base::String& reference)
{
    const bool bare = Base::FileSpec(reference).getPathName().empty();
    Base::String resolved = reference;
    // The assigner holds no state of a resolution: one per thread serves every reference.
    thread_local XmlPathAssigner assigner;
    assigner.makeSpecFromPath(kind, directory, resolved);

    bool inside = isPathInsideFolder(resolved, directory);
    if (!inside && bare) {
        // The assigner's rule puts a bare name into the kind folder beside a kind folder.
        inside = isPathInsideFolder(resolved, Base::FileSpec(resolved).getPathName());
    }
    if (!inside) {
        failLogged(referenceText(reference, referringFile) + L" leads out of the document's folder");
    }
    return resolved;
}

Base::String resolveDocumentReference(const Base::String& kind, const Base::String& referringFile,
                                      const Base::String& directory, const Base::String& reference)
{
    const Base::String resolved = resolveDocumentTarget(kind, referringFile, directory, reference);
    struct stat status { };
    if (::stat(resolved.getString(false).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        failLogged(referenceText(reference, referringFile) + L" names no regular file: " + resolved);
    }
    // The look just taken names the file's identity too.
    if (isIdentityBeingRead(resolved, identityOf(status))) {
        failLogged(referenceText(reference, referringFile) + L" leads back to a document that is being read");
    }
    if (DocumentReadGuard::getDepth() >= DocumentReadGuard::maximumDepth) {
        failLogged(referenceText(reference, referringFile) + L" nests documents deeper than " +
                   Base::String(std::to_wstring(DocumentReadGuard::maximumDepth)) + L" levels");
    }
    return resolved;
}

}  // namespace Store
