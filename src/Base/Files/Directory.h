#ifndef BASE_DIRECTORY_H
#define BASE_DIRECTORY_H

#include "Base/Files/FileSpec.h"

#include <map>
#include <vector>

namespace Base {

// A folder: tested, created with its parents, listed oldest first, and the home of a "Backup"
// folder whose files are purged by age and count. Patterns use '*' and '?' and match without
// regard to case; an empty pattern matches everything.
class Directory {
public:
    // "." names the current working directory.
    explicit Directory(const String& path);

    bool exists() const;
    bool isReadable() const;
    bool isWritable() const;
    // Creates the folder and every missing parent; nothing happens when a folder or a file of
    // that path exists.
    void create();
    // Creates a path of folders below this existing folder.
    void create(const String& relativePath);
    // Makes the folder the process's current working directory.
    void diveIn();
    std::vector<String> getEntryList(const String& pattern) const;
    // The names getEntryList lists, in the order of the listing (by name without regard to case)
    // instead of by time: no status call per entry, for a caller whose result does not depend on
    // the order. Throws as getEntryList does; a pattern with a separator lists nothing.
    std::vector<String> getEntryNames(const String& pattern) const;
    // Whether getEntryList would list a name, found without listing the folder whole (it stops at
    // the first match, so a folder of many files answers at once); throws as getEntryList does.
    bool hasEntry(const String& pattern) const;
    String getBackupPath() const;
    // Moves one file of this folder to the backup folder, its name stamped with its last write time.
    bool backupFile(const String& name);
    // Backs up every matching file, then purges the backup folder when days or count is above 0;
    // true even when single backups failed (those are logged).
    bool backupFiles(const String& pattern, int days, int count);
    // Deletes the matching files older than days days (when days is 0 or more; with 0 every file
    // older than the current second), then the oldest until at most count remain (when count is
    // 0 or more).
    void purge(const String& pattern, int days, int count);

private:
    String getAbsolutePath() const;
    String getEntryPath(const String& name) const;
    // The matching names in the order of the listing.
    std::vector<String> listNames(const String& pattern) const;
    std::multimap<double, String> getTimedEntries(const String& pattern) const;
    // Throws when the folder is missing or unreadable.
    void checkListable() const;
    // Creates the folders one level after the other below base; 0 or the system's error code.
    static int createLevels(const String& base, const std::vector<String>& components, String& errorText);

    FileSpec m_spec;
};

}  // namespace Base

#endif
