/*
 * Holds what the export routines share: the run's settings, the naming of files and waves, the
 * note text and the writing of a wave file. The names and notes depend on the session, target
 * folder and flags, so those must be set before an export routine asks for them. writeWaveFile
 * ties the file steps together: it fills the headers, opens the file through createWaveFile,
 * writes, and ends in closeWaveFile, which decides whether the file stays.
 */
#include "PlugIns/IgorOut/PlugIn/IgorOut.h"

#include "Base/Config/Configuration.h"
#include "Base/Values/Integer.h"
#include "Foundation/Output/IOException.h"
#include "Foundation/Output/OutputFiles.h"
#include "Foundation/Output/OutputLocation.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/IgorOut/WaveFile/IgorWaveFile.h"

#include <unistd.h>

#include <memory>
#include <new>

namespace PlugIn {

const wchar_t* const IgorOut::overwriteKey = L"Main.PlugIns.OverwriteExportFiles";
const wchar_t* const IgorOut::rawExportKey = L"Debug.PlugIns.IgorOut.RawExport";
const wchar_t* const IgorOut::spsAverageKey = L"Debug.PlugIns.IgorOut.SPSAverage";
const wchar_t* const IgorOut::sotConcatenateKey = L"Debug.PlugIns.IgorOut.SOTConcatenate";
const wchar_t* const IgorOut::suppressCreatorInfoKey = L"Debug.PlugIns.IgorOut.SuppressCreatorInfo";

IgorOut::IgorOut() : m_displayName("IgorOut", true), m_version("v142101", true), m_producer("Tavora", true)
{
}

void IgorOut::getInfo(std::wstring* name, std::wstring* version, std::wstring* producer)
{
    *name = m_displayName;
    *version = m_version;
    *producer = m_producer;
}

// The second arguments repeat the initial values of the members in the class, so the two places
// should be changed together.
void IgorOut::readConfiguration()
{
    Base::Configuration& configuration = Base::Configuration::getInstance();
    m_overwrite = configuration.getBoolValue(overwriteKey, true);
    m_rawExport = configuration.getBoolValue(rawExportKey, false);
    m_spsAverage = configuration.getBoolValue(spsAverageKey, false);
    m_sotConcatenate = configuration.getBoolValue(sotConcatenateKey, true);
    m_suppressCreatorInfo = configuration.getBoolValue(suppressCreatorInfoKey, false);
}

// With channel group "Z", a data file "scan.par" gives the stem "scan-Z". Data held in the chain
// file "run_0001.mtrx" at run 2, scan 3 gives "run--2_3-Z"; there the cycle numbers tell apart
// bricklets that share one file name.
Base::String IgorOut::makeFileStem(void* bricklet) const
{
    const std::wstring parentFile = m_session->getParentResultFileSpec(bricklet);
    const std::wstring dataFile =
        Kestrelle::getExportNameSource(m_session->getResultDataFileSpec(bricklet), parentFile);
    const std::vector<std::wstring> parts = m_session->splitPath(dataFile);
    std::wstring name = parts.empty() ? std::wstring() : parts.back();
    // Cuts at the first dot, so "a.b.c" becomes "a"; a name without a dot is kept whole.
    name = name.substr(0, name.find(L'.'));
    if (dataFile == parentFile) {
        // The chain file's "_0001" goes, whatever the last five characters are; a shorter name goes whole.
        name.resize(name.size() > 5 ? name.size() - 5 : 0);
        name += L"--" + Base::Integer(m_session->getRunCycleCount(bricklet)).toString() + L"_" +
            Base::Integer(m_session->getScanCycleCount(bricklet)).toString();
    }
    name += L"-" + m_session->getChannelGroupName(bricklet);
    return m_session->makePath(m_targetFolder, name);
}

Base::String IgorOut::makeWaveBaseName(void* bricklet) const
{
    return m_session->getChannelGroupName(bricklet) + L" " +
        Base::Integer(m_session->getRunCycleCount(bricklet)).toString() + L"-" +
        Base::Integer(m_session->getScanCycleCount(bricklet)).toString();
}

// A null raw-mode line means the writer has none to add. Both lines can be absent, and the result
// is then empty.
std::string IgorOut::makeNoteTrailer(const char* rawModeLine) const
{
    std::string lines;
    if (!m_suppressCreatorInfo) {
        lines += "Export created by " + m_displayName.getString(true) + " " + m_version.getString(true) + "\r";
    }
    if (m_rawExport && rawModeLine != nullptr) {
        lines += std::string(rawModeLine) + "\r";
    }
    return lines;
}

std::string IgorOut::makeWaveNote(const Base::String& waveName, const std::string& objectNote,
                                  const std::string& writerLines, const char* rawModeLine) const
{
    return Kestrelle::unicodeToAnsi(waveName) + "\r" + objectNote + writerLines + makeNoteTrailer(rawModeLine);
}

IgorOut::WaveFileResult IgorOut::writeWaveFile(const Base::String& path, IgorWaveFile& wave,
                                               const std::function<int(IgorWaveFile&, FILE*)>& writeData)
{
    // Done before the file is created, so a layout that the headers cannot describe leaves the
    // disk untouched.
    if (!wave.fillHeaders()) {
        return WaveRefused;
    }
    FILE* file = nullptr;
    bool thrown = false;
    if (!createWaveFile(path, &file, &thrown) || file == nullptr) {
        // The flag separates a refusal that createWaveFile has already reported from one the
        // caller still has to report.
        return thrown ? WaveNotCreated : WaveCreateRefused;
    }
    // Rows handed over one at a time reach the file in large writes: here a write call per row costs
    // several times the copying. The buffer outlives the stream, which is closed below on every path.
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[streamBufferSize]);
    // If the allocation failed, the stream keeps its default buffer and the export is merely
    // slower. setvbuf has to come before the first write to the stream.
    if (buffer != nullptr) {
        std::setvbuf(file, buffer.get(), _IOFBF, streamBufferSize);
    }
    int result = 0;
    try {
        result = wave.writeHeaders(file);
        // Each step runs only if the one before returned 0, so the first error code is kept and
        // nothing is written after it.
        if (result == 0) {
            result = writeData(wave, file);
        }
        if (result == 0) {
            result = wave.writeTrailer(file);
        }
    } catch (...) {
        // Closes and removes the partial file before the exception goes on to the caller.
        closeWaveFile(path, &file, false);
        throw;
    }
    // A flush that fails inside closeWaveFile still turns a run without write errors into
    // WaveWriteFailed.
    return closeWaveFile(path, &file, result == 0) ? WaveWritten : WaveWriteFailed;
}

// Only an IOException becomes a message; other exceptions pass to the caller.
bool IgorOut::createWaveFile(const Base::String& path, FILE** file, bool* thrown)
{
    try {
        return m_session->createOutputFile(path, true, m_overwrite, file, true);
    } catch (const Kestrelle::IOException& exception) {
        // The pointer is optional and may be null, for callers that need only success or failure.
        if (thrown != nullptr) {
            *thrown = true;
        }
        m_session->addMessage(L"Unable to create output file >" + path + L"<: " + exception.getMessageText());
        return false;
    }
}

bool IgorOut::closeWaveFile(const Base::String& path, FILE** file, bool written)
{
    if (*file == nullptr) {
        return false;
    }
    // A write error of the buffer shows only when it is flushed.
    if (written && (std::fflush(*file) != 0 || std::ferror(*file) != 0)) {
        // ferror also catches an earlier failed write that a later successful flush would hide.
        written = false;
    }
    // The flush result has to be taken before this call, since the stream must not be used once it
    // is closed.
    m_session->closeOutputFile(file);
    if (!written) {
        // Removal needs the file's located path as a narrow string, because unlink bypasses the
        // session.
        const std::string native = Base::String(Kestrelle::locateOutputFile(path).path).getString(false);
        ::unlink(native.c_str());
    }
    return written;
}

}  // namespace PlugIn
