#include "Store/Kestrelle/Loading/ResultChainFinder.h"

#include "Base/Files/Directory.h"
#include "Base/Files/FileException.h"
#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/Loading/ResultFileNames.h"
#include "Store/Markup/Core/PackageName.h"

#include <vector>

namespace Store {

namespace {

// The first files of one folder by their upper-case names, listed when a data file first needs them.
class FirstFiles {
public:
    explicit FirstFiles(const Base::String& folder) : m_folder(folder) { }

    // The name on disk of the first file that equals the name without regard to case: the name itself
    // when it exists as written, else the first such name in code-unit order; empty when there is none.
    Base::String find(const Base::String& name)
    {
        if (!m_listed) {
            m_listed = true;
            try {
                for (const Base::String& entry :
                     Base::Directory(m_folder).getEntryNames(ResultFileNames::firstFilePattern)) {
                    m_names[entry.toUpper()].insert(entry);
                }
            } catch (const Base::Exception&) {
                // The folder was listed a moment ago; one that vanished since has no first files.
            }
        }
        const auto found = m_names.find(name.toUpper());
        if (found == m_names.end()) {
            return Base::String();
        }
        return found->second.count(name) != 0 ? name : *found->second.begin();
    }

private:
    Base::String m_folder;
    bool m_listed = false;
    std::map<Base::String, std::set<Base::String>> m_names;
};

void logError(const Base::String& text)
{
    BASE_ERRLOG(getPackageName(), Base::Error, L"DSPFResultSetCollector: " << text);
}

void addEntry(ResultChainFinder::ChainMap& chains, const Base::String& key, const Base::String& entry,
              const Base::String& firstFile)
{
    auto found = chains.find(key);
    if (found == chains.end()) {
        std::set<Base::String> dataFiles;
        if (entry != firstFile) {
            dataFiles.insert(entry);
        }
        chains.emplace(key, std::move(dataFiles));
    } else if (!found->second.empty()) {
        if (entry == firstFile) {
            // The whole chain is wanted.
            found->second.clear();
        } else {
            found->second.insert(entry);
        }
    }
}

// The first file of an entry's chain; empty for an entry that is skipped, when the line that says why
// is written if asked for.
Base::String findFirstFile(const Base::String& entry, const Base::String& pattern, FirstFiles& firstFiles,
                           bool logSkipped)
{
    const Base::String derived = ResultFileNames::getFirstFileName(entry);
    if (derived.empty()) {
        if (logSkipped) {
            logError(L">" + pattern + L"< is not a QUORVEX result file.");
        }
        return derived;
    }
    const Base::String firstFile = derived == entry ? entry : firstFiles.find(derived);
    if (firstFile.empty() && logSkipped) {
        logError(L"No Result File Chain >" + derived + L"< " + L"found for Result Data Files >" + pattern + L"<.");
    }
    return firstFile;
}

// The chains do not depend on the order of the entries, only the lines for those that are skipped
// do: these stand in the order of the entries' times. So the folder is first listed without the
// time of each entry, and when every entry names a chain, that listing gives the chains.
bool addListedChains(const Base::String& folder, const Base::String& listedFolder, const Base::String& pattern,
                     FirstFiles& firstFiles, ResultChainFinder::ChainMap& chains)
{
    const std::vector<Base::String> entries = Base::Directory(listedFolder).getEntryNames(pattern);
    if (entries.empty()) {
        return false;
    }
    std::vector<std::pair<Base::String, Base::String>> found;
    found.reserve(entries.size());
    for (const Base::String& entry : entries) {
        Base::String firstFile = findFirstFile(entry, pattern, firstFiles, false);
        if (firstFile.empty()) {
            return false;
        }
        found.emplace_back(entry, std::move(firstFile));
    }
    for (const auto& entry : found) {
        addEntry(chains, Base::FileSpec(folder, entry.second).getFileName(), entry.first, entry.second);
    }
    return true;
}

// The entries in the order of their times, each skipped one logged.
void addTimedChains(const Base::String& folder, const Base::String& listedFolder, const Base::String& pattern,
                    FirstFiles& firstFiles, ResultChainFinder::ChainMap& chains)
{
    for (const Base::String& entry : Base::Directory(listedFolder).getEntryList(pattern)) {
        const Base::String firstFile = findFirstFile(entry, pattern, firstFiles, true);
        if (!firstFile.empty()) {
            addEntry(chains, Base::FileSpec(folder, firstFile).getFileName(), entry, firstFile);
        }
    }
}

}  // namespace

bool ResultChainFinder::findChains(const Base::String& fileList, ChainMap& chains)
{
    for (const Base::String& part : fileList.tokenize(L';', false)) {
        const Base::FileSpec spec(part);
        const Base::String folder = spec.getPathName();
        const Base::String pattern = spec.getFileNameWithoutPath();
        // An empty folder part names the current folder.
        const Base::String listedFolder = folder.empty() ? Base::String(L".") : folder;
        // The first files do not depend on the order either: both listings share them.
        FirstFiles firstFiles(listedFolder);
        try {
            if (addListedChains(folder, listedFolder, pattern, firstFiles, chains)) {
                continue;
            }
            addTimedChains(folder, listedFolder, pattern, firstFiles, chains);
        } catch (const Base::FileNotFoundException&) {
            logError(L"Directory >" + folder + L"< does not exist.");
        } catch (const Base::PermissionDeniedException&) {
            logError(L"Directory >" + folder + L"< is not readable.");
        }
    }
    return !chains.empty();
}

}  // namespace Store
