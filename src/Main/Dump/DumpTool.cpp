/*
 * Resolves the configured tool, then for one file after another checks the source, builds the
 * command line and runs the tool. The resolved path is kept in the object, so later dumps skip the
 * lookup. Problems with a file or its launch end in warn(), which logs and shows a message box,
 * while a missing tool makes dumpFile() return silently.
 */
#include "Main/Dump/DumpTool.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogManager.h"
#include "Base/System/Launcher.h"
#include "Main/Application/MainLog.h"
#include "Main/Application/MessageBoxes.h"
#include "Main/Strings/StringConversions.h"

#include <QDir>

namespace Main {

namespace {

const size_t maxArgumentLength = 8191;

void warn(const Base::String& text)
{
    BASE_ERRLOG(getPackageName(), Base::Warning, L"Application: " << text);
    showMessageBox(MessageBoxKind::Warning, QStringLiteral("Application"), toQString(text));
}

}  // namespace

Base::String DumpTool::getToolFileSpec(const Base::String& toolName)
{
    Base::String key(L"Main.%AppName%.FileSpec");
    const size_t first = key.find(L'%');
    const size_t last = key.rfind(L'%');
    // The percent signs stand at 5 and 13, so 13 - 5 + 1 = 9 characters are replaced, both signs
    // included; Chunkwalk gives Main.Chunkwalk.FileSpec.
    key.replace(first, last - first + 1, toolName);
    Base::String value = Base::Configuration::getInstance().getStringValue(key, Base::String());
    value.replaceEnvironment();
    if (value.empty()) {
        return Base::String();
    }
    const Base::FileSpec spec(value);
    return spec.exists() ? spec.getFileName() : Base::String();
}

Base::String DumpTool::describeArguments(const Base::String& path, const Base::String& output)
{
    return L"\"" + path + L"\" -d \"" + output + L"\" -brief ";
}

void DumpTool::dumpFile(const QString& path)
{
    if (!m_toolRead) {
        m_tool = getToolFileSpec(L"Chunkwalk");
        // Set even when the lookup came back empty, so a missing tool is not looked up again by
        // this object.
        m_toolRead = true;
    }
    if (m_tool.empty()) {
        return;
    }
    // Absolute, so that the tool can never take a file name that begins with "-" for an option,
    // and the messages name the file wherever the program was started.
    const Base::FileSpec source(
        toBaseString(path.isEmpty() || !QDir::isRelativePath(path) ? path : QDir::current().absoluteFilePath(path)));
    if (!source.exists()) {
        warn(L"Chunkwalk source file >" + source.getFileName() + L"< not found");
        return;
    }
    const Base::String file = source.getFileName();
    const Base::String output = file + L".txt";
    const Base::String arguments = describeArguments(file, output);
    // Measures the quoted text, blanks and switches included; exactly 8191 characters still pass.
    if (arguments.size() > maxArgumentLength) {
        warn(L"Chunkwalk command line exceeds maximum length - Command line: >" + arguments + L"<");
        return;
    }
    BASE_TRACE(getPackageName(), Base::Info, L"Application: Launching Chunkwalk- Command line: >" << arguments << L"<");
    try {
        // Each argument whole: a path with blanks or quotes reaches the tool unchanged.
        Base::Launcher launcher(m_tool, std::vector<Base::String>{file, L"-d", output, L"-brief"});
        launcher.setWindowVisibility(true);
        launcher.launch(true);
    } catch (const Base::Exception&) {
        warn(L"Exception while starting Chunkwalk - Command line: >" + arguments + L"<");
    }
}

void DumpTool::dumpFiles(const QStringList& paths)
{
    // A file that is missing or whose launch throws a Base::Exception only warns, so the ones
    // after it are still tried.
    for (const QString& path : paths) {
        dumpFile(path);
    }
}

}  // namespace Main
