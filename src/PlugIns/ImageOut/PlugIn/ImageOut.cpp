// The image export plug-ins: one source, built once per image format, each build a module of its own
// whose compile definitions name the class (IMAGEOUT_CLASS: TiffOut, PngOut, BmpOut, JpegOut), its
// display name (IMAGEOUT_NAME), Qt's format word (IMAGEOUT_FORMAT: "tiff", "png", "bmp", "jpg") and the
// source unit its null-session text names (IMAGEOUT_UNIT). The plug-in tests that Qt can write the
// format, then hands the selection to the plug-in library's image export, which groups, renders and
// saves; it adds the overwrite setting, the running flag for cancel and the reporting of errors.
// The session runs its export on the export thread; `cancel` comes from another thread and only
// clears the running flag, which the library's walk reads.
#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Foundation/PlugIns/PlugInBase.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Export/ExportUtilities.h"

#include <QByteArray>
#include <QImageWriter>
#include <QList>

#include <atomic>
#include <new>
#include <string>

#if !defined(IMAGEOUT_CLASS) || !defined(IMAGEOUT_NAME) || !defined(IMAGEOUT_FORMAT) || !defined(IMAGEOUT_UNIT)
#error "a build of the image plug-in names IMAGEOUT_CLASS, IMAGEOUT_NAME, IMAGEOUT_FORMAT and IMAGEOUT_UNIT"
#endif

namespace PlugIn {

class IMAGEOUT_CLASS : public virtual PlugInBase {
public:
    IMAGEOUT_CLASS() : m_name(IMAGEOUT_NAME, true), m_version("v132801", true), m_producer("Tavora", true) { }

    void getInfo(std::wstring* name, std::wstring* version, std::wstring* producer) override
    {
        *name = m_name;
        *version = m_version;
        *producer = m_producer;
    }
    int getTypeCode() override { return 0; }
    void initialize() override { }
    void finalize() override { }
    bool runExport(Kestrelle::Session* session, std::wstring outputFolder, void* selection) override;
    void cancel() override { m_running = false; }

private:
    Base::String m_name;
    Base::String m_version;
    Base::String m_producer;
    std::atomic<bool> m_running{false};
    bool m_overwrite = true;
};

bool IMAGEOUT_CLASS::runExport(Kestrelle::Session* session, std::wstring outputFolder, void* selection)
{
    if (session == nullptr) {
        const std::wstring text =
            L"Empty pointer to session object. - line " + std::to_wstring(__LINE__) + L" in " + IMAGEOUT_UNIT;
        BASE_ERRLOG(::getPackageName(), Base::Error, text);
        throw Base::Exception(text);
    }
    bool result = false;
    const QByteArray format(IMAGEOUT_FORMAT);
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        session->addMessage(L"Installation Error: The '" + Base::String(IMAGEOUT_FORMAT, true) +
                            L"' image format is not on the list of the supported image formats.");
        return false;
    }
    m_running = true;
    m_overwrite = Base::Configuration::getInstance().getBoolValue(L"Main.PlugIns.OverwriteExportFiles", true);
    try {
        exportBrickletImages(session, selection, Base::String(IMAGEOUT_FORMAT, true), Base::String(outputFolder),
                             m_overwrite, &m_running);
        result = true;
    } catch (const Base::Exception& exception) {
        session->addMessage(exception.getMessage());
    } catch (...) {
        session->addMessage(L"Unknown error when exporting data!");
    }
    m_running = false;
    return result;
}

}  // namespace PlugIn

KESTRELLE_PLUGIN_FACTORY
{
    return new (std::nothrow) PlugIn::IMAGEOUT_CLASS();
}
