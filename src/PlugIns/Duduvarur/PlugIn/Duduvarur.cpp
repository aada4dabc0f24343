/*
 * Walks the export selection twice: first to add up the item counts that progress is measured
 * against, then to load, write and unload one bricklet at a time. runExport drives both walks and
 * folds the result of each bricklet into its return value, while exportBricklet turns exceptions
 * from naming, composing and writing into a session message and an output error. A bricklet that
 * fails to load is reported and the walk goes on, whereas an output error ends it. The written
 * paths, the item counters and the last percentage are members that a new run resets.
 */
#include "PlugIns/Duduvarur/PlugIn/Duduvarur.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Foundation/Output/IOException.h"
#include "Foundation/Output/OutputLocation.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Duduvarur/FlatFile/FlatFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

namespace PlugIn {

namespace {

std::wstring flatUnitName(const char* path)
{
    // "src/a/b.cpp" becomes "b.cpp"; a path without a slash is taken whole.
    const char* slash = std::strrchr(path, '/');
    return Base::String(slash == nullptr ? path : slash + 1, false);
}

// Closes the file in hand and removes it: a flat file without its tail would read as a shorter one.
void discardFlatFile(Kestrelle::Session& session, std::FILE** file, const std::wstring& path)
{
    // Without an open file nothing is removed. This matters for a duplicate name: that exception
    // is thrown before the file is created, and an unlink here would delete what an earlier
    // bricklet wrote under the same name.
    if (*file == nullptr) {
        return;
    }
    session.closeOutputFile(file);
    const std::string native = Base::String(Kestrelle::locateOutputFile(path).path).getString(false);
    ::unlink(native.c_str());
}

}  // namespace

const wchar_t* const Duduvarur::overwriteKey = L"Main.PlugIns.OverwriteExportFiles";

Duduvarur::Duduvarur() : m_name("Duduvarur", true), m_version("v142101", true), m_producer("Tavora", true)
{
}

void Duduvarur::getInfo(std::wstring* name, std::wstring* version, std::wstring* producer)
{
    *name = m_name;
    *version = m_version;
    *producer = m_producer;
}

bool Duduvarur::runExport(Kestrelle::Session* session, std::wstring outputFolder, void* selection)
{
    if (session == nullptr) {
        // Thrown ahead of the try block and of any member change, so it reaches the caller and
        // leaves the state of a previous run as it was.
        throw Base::Exception(L"Empty pointer to session object. - line " + std::to_wstring(__LINE__) + L" in " +
                              flatUnitName(__FILE__));
    }
    m_session = session;
    m_overwrite = Base::Configuration::getInstance().getBoolValue(overwriteKey, true);
    m_running = true;
    m_totalItems = 0;
    m_handledItems = 0;
    m_lastPercentage = 0;
    session->clearMessages();
    session->showWorkInProgress(0);

    void* context = nullptr;
    bool loadFailure = false;
    bool outputError = false;
    try {
        while (void* bricklet = session->getNextBricklet(&context, selection)) {
            m_totalItems += std::max(session->getBrickletDataItemCount(bricklet), 0);
        }
        // Giving the context back ends the counting walk, so that the next call starts again at
        // the front of the selection.
        session->releaseBrickletContext(&context);

        m_writtenPaths.clear();
        void* bricklet = session->getNextBricklet(&context, selection);
        while (bricklet != nullptr && m_running && !outputError) {
            switch (exportBricklet(bricklet, outputFolder)) {
            case FileResult::Written: break;
            case FileResult::LoadFailure: loadFailure = true; break;
            case FileResult::OutputError: outputError = true; break;
            }
            bricklet = session->getNextBricklet(&context, selection);
        }
    } catch (...) {
        session->addMessage(L"Unknown error when exporting data!");
        outputError = true;
    }
    // A run that stopped early leaves its walk open.
    session->releaseBrickletContext(&context);
    m_writtenPaths.clear();
    return !outputError && !loadFailure;
}

Duduvarur::FileResult Duduvarur::exportBricklet(void* bricklet, const std::wstring& targetFolder)
{
    Kestrelle::Session& session = *m_session;
    const int* data = nullptr;
    int count = 0;
    session.loadBrickletContents(bricklet, &data, &count);
    FileResult result = FileResult::Written;
    if (data == nullptr) {
        session.addMessage(L"Unable to load raw data for Bricklet " + session.getChannelGroupName(bricklet) + L" (" +
                           std::to_wstring(session.getRunCycleCount(bricklet)) + L", " +
                           std::to_wstring(session.getScanCycleCount(bricklet)) + L") of result set >" +
                           session.getParentResultFileSpec(bricklet) + L"<");
        result = FileResult::LoadFailure;
    } else {
        // Starts as the folder so that the messages below have a path to name even when
        // makeFileName throws.
        std::wstring path = targetFolder;
        std::FILE* file = nullptr;
        try {
            path = session.makePath(targetFolder, FlatFile::makeFileName(session, bricklet));
            // A file of this run is never replaced by a later bricklet of the same name.
            const std::wstring located = Kestrelle::locateOutputFile(path).path;
            if (m_writtenPaths.count(located) != 0) {
                throw Kestrelle::IOException(Kestrelle::IOException::FileAlreadyExists);
            }
            // The producer text passed on is the plug-in's name and version, not m_producer.
            FlatFile flat(m_name + L" " + m_version);
            flat.compose(session, bricklet, count);
            if (!session.createOutputFile(path, true, m_overwrite, &file, true) || file == nullptr) {
                throw Kestrelle::IOException(Kestrelle::IOException::CannotCreate);
            }
            if (flat.write(file, data, count)) {
                session.closeOutputFile(&file);
                m_writtenPaths.insert(located);
                // Only written bricklets count, so a run that skips a failed load with items ends
                // below 100 percent.
                m_handledItems += std::max(count, 0);
                reportProgress();
            } else {
                discardFlatFile(session, &file, path);
                session.addMessage(L"Failed to write output file >" + path + L"< ");
                result = FileResult::OutputError;
            }
        } catch (const Kestrelle::IOException& exception) {
            discardFlatFile(session, &file, path);
            session.addMessage(L"Unable to create output file >" + path + L"<: " + exception.getMessageText());
            result = FileResult::OutputError;
        } catch (...) {
            discardFlatFile(session, &file, path);
            session.addMessage(L"Unknown error when exporting data!");
            result = FileResult::OutputError;
        }
    }
    // The session counts a use also for a load that found no data: every load has its unload.
    session.unloadBrickletContents(bricklet);
    return result;
}

void Duduvarur::reportProgress()
{
    // A selection without items would otherwise divide by zero.
    if (m_totalItems <= 0) {
        return;
    }
    // The detour through float matters because the int cast truncates: 29 of 100 items give
    // 28.999999999999996 as a double, which would show as 28, while float rounds it to 29. The cap
    // covers loads that return more items than the counting walk added up.
    const int percentage = std::min(100,
                                    static_cast<int>(static_cast<float>(static_cast<double>(m_handledItems) /
                                                                        static_cast<double>(m_totalItems) * 100.0)));
    // Reported only when the whole number rises, so even a run of many small bricklets makes at
    // most 100 calls after the initial 0.
    if (percentage > m_lastPercentage) {
        m_lastPercentage = percentage;
        m_session->showWorkInProgress(percentage);
    }
}

}  // namespace PlugIn
