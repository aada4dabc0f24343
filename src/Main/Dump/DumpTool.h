#ifndef MAIN_DUMPTOOL_H
#define MAIN_DUMPTOOL_H

#include "Base/Core/String.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Main {

// Hands result files to the dump tool Chunkwalk, which writes a listing of a file's chunks into
// "<file>.txt" beside it. The tool is found through the configuration key
// "Main.Chunkwalk.FileSpec" (environment variables expanded); the key is read once, at the first
// dump, and the tool's own exit code is not looked at.
class DumpTool {
public:
    // The tool's file path from "Main.<tool>.FileSpec", or empty when unset or no such file.
    static Base::String getToolFileSpec(const Base::String& toolName);
    // The quoted argument text the length check, the messages and the trace show.
    static Base::String describeArguments(const Base::String& path, const Base::String& output);

    // Starts the tool for the file and waits until it has ended.
    void dumpFile(const QString& path);
    void dumpFiles(const QStringList& paths);

private:
    bool m_toolRead = false;
    Base::String m_tool;
};

}  // namespace Main

#endif
