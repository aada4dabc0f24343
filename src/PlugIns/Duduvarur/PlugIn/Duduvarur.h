#ifndef DUDUVARUR_DUDUVARUR_H
#define DUDUVARUR_DUDUVARUR_H

// The export plug-in that writes every bricklet of an export selection, whatever its kind, as one flat
// file with the raw items exactly as the session hands them out. It carries none of the plug-in
// library: it walks the selection itself and reads everything through the session. The session runs
// its export on the export thread, one at a time; `cancel` comes from another thread and only clears
// the running flag, which the run reads before each bricklet.

#include "Base/Core/String.h"
#include "Foundation/PlugIns/PlugInBase.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <string>

namespace PlugIn {

class Duduvarur : public virtual PlugInBase {
public:
    static const wchar_t* const overwriteKey;

    Duduvarur();

    void getInfo(std::wstring* name, std::wstring* version, std::wstring* producer) override;
    int getTypeCode() override { return 0; }
    void initialize() override { }
    void finalize() override { }
    // Counts the selection's items, then writes one flat file per bricklet while the run is not
    // cancelled and no output error happened. True when no bricklet failed to load and no file
    // failed, also after a cancel.
    bool runExport(Kestrelle::Session* session, std::wstring outputFolder, void* selection) override;
    void cancel() override { m_running = false; }

    bool isRunning() const { return m_running; }
    bool isOverwriteEnabled() const { return m_overwrite; }
    int64_t getTotalItemCount() const { return m_totalItems; }
    int64_t getHandledItemCount() const { return m_handledItems; }
    const Base::String& getDisplayName() const { return m_name; }
    const Base::String& getVersion() const { return m_version; }
    const Base::String& getProducer() const { return m_producer; }

private:
    enum class FileResult { Written, OutputError, LoadFailure };

    FileResult exportBricklet(void* bricklet, const std::wstring& targetFolder);
    void reportProgress();

    std::atomic<bool> m_running{false};
    bool m_overwrite = true;
    // 64-bit: a selection may hold more than 2^31 items.
    int64_t m_totalItems = 0;
    int64_t m_handledItems = 0;
    int m_lastPercentage = 0;
    // The files of the current run, as the system names them.
    std::set<std::wstring> m_writtenPaths;
    Kestrelle::Session* m_session = nullptr;
    Base::String m_name;
    Base::String m_version;
    Base::String m_producer;
};

}  // namespace PlugIn

#endif
