#ifndef MAIN_APPLICATION_H
#define MAIN_APPLICATION_H

#include "Base/Core/String.h"
#include "Foundation/Export/ExporterOperationEventListener.h"
#include "Store/Kestrelle/Loading/LoadStateListener.h"

#include <QApplication>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QSettings;

namespace Kestrelle {
class Session;
}

namespace Store {
class LoadManager;
}

namespace Main {

class DumpTool;

// What the application needs of the single-instance command server: started while the application
// is constructed (after the load manager is set up, before the command line is read), stopped while
// it is destroyed (after the session has been released). The server hands file lists to
// Application::queueFileList from its own thread.
class CommandServerControl {
public:
    virtual ~CommandServerControl() = default;
    // Returns once the server listens, or at once when it will not listen (another instance runs,
    // the port cannot be bound).
    virtual void start() = 0;
    // Returns once the server has ended; does nothing when it never listened.
    virtual void stop() = 0;
};

// The program's QApplication and the one place where it meets the result store and the session:
// the load queue and its state, the export entry and its events, the dump tool, the settings file
// and the command server's life.
class Application : public QApplication,
                    public Store::LoadStateListener,
                    public Kestrelle::ExporterOperationEventListener {
    Q_OBJECT

public:
    using CommandServerFactory = std::function<std::unique_ptr<CommandServerControl>()>;
    // The command server the next application creates; none when no factory is set. Set by main
    // before the application is constructed.
    static void setCommandServerFactory(CommandServerFactory factory);

    // argc must outlive the object (QApplication keeps a reference to it).
    Application(int& argc, char** argv);
    ~Application() override;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* instance();

    // Settings file "<product>.ini" in the application data folder.
    QVariant getSettingsValue(const QString& key, const QVariant& defaultValue = QVariant()) const;
    void setSettingsValue(const QString& key, const QVariant& value);
    QSettings* getSettings() const { return m_settings.get(); }

    int getLoadState() const { return m_loadState.load(); }
    // True from a successful startExport until the export's "completed" event.
    bool isExporting() const { return m_exporting.load(); }
    int getExportState() const { return m_exportState.load(); }
    Kestrelle::Session* getSession() const { return m_session; }
    bool hasPlugIns() const;
    QString getPlugInPath() const;
    // The HTML report of the installation, built anew (see SystemReport).
    void getSystemInformation(Base::String& report) const;
    QString getDefaultResultPath() const;
    QString getDefaultDatabasePath() const;
    QString getDefaultDatabaseName() const { return QString(); }
    QString getDefaultExportPath() const;
    QString getDefaultExporter() const;

    // Load queue. Folders always load before file lists; entries load one after another.
    bool queueFolder(const QString& folder);
    bool queueFolders(const QStringList& folders);
    // Any thread: the entry is started on the application's thread.
    bool queueFileList(const QString& paths);
    bool queueFiles(const QStringList& paths);
    // True when nothing is queued, no load of the queue runs, the store is idle and no export runs.
    bool isIdle() const;

    // Command line (after Qt took its own options out): true when the main window is to be shown.
    bool readCommandLine(int argc, char** argv);
    QString getUsageText() const;
    void showUsage();

    // Export entry (application's thread).
    bool startExport(const QString& exporter, const QString& directory, void* selection);
    void cancelExportBy(const QString& exporter);

    // Dump tool.
    void dumpFile(const QString& path);
    void dumpFiles(const QStringList& paths);

    // What the application's thread runs while cancelLoad waits for the store, so that a store that
    // waits in turn for this thread (a removal hint) is served; registered by the store-event
    // bridge. Empty: nothing to serve.
    void setCancelWaitService(std::function<void()> service);

    bool notify(QObject* receiver, QEvent* event) override;

    // Store::LoadStateListener, on the store's threads.
    void loadStateChanged(const Store::LoadStateEvent& event) override;
    void resultSetCollectorProgess(const Store::LoadStateEvent& event) override;
    // Kestrelle::ExporterOperationEventListener, on the export thread.
    void handleExporterOperationEvent(const Kestrelle::ExporterOperationEvent& event) override;

public slots:
    void cancelLoad();
    void cancelExport();

signals:
    void statusMessage(const QString& message, int timeout = 0);
    void sig_loadStateChanged(int state, const QString& stateName);
    void sig_resultSetCollectorProgess(qint64 curVal, qint64 minVal, qint64 maxVal);
    void sig_exportStateChanged(int type, int percent);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private slots:
    void loadNextListEntry();

private:
    // Whether the entry started a load.
    bool startFolderLoad(const QString& folder, bool accumulative);
    bool startFileListLoad(const QString& paths, bool accumulative);
    void postLoadNextListEntry();
    enum class FolderContents { ResultFiles, NoResultFiles, Unreadable };
    // Warns about a folder without result files or one that cannot be read.
    FolderContents listResultFiles(const QString& folder);
    void warn(const QString& title, const QString& text);
    void emitCurrentLoadState();

    QString m_commandLineMessages;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<CommandServerControl> m_commandServer;
    Store::LoadManager* m_loadManager = nullptr;
    std::atomic<int> m_loadState{0};

    mutable QMutex m_queueMutex;
    QStringList m_folderQueue;
    QStringList m_fileListQueue;
    // A load that the queue started: 0 none, 1 started and not yet seen loading, 2 seen loading.
    // The next entry waits until that load has returned to "LoadManager ready".
    std::atomic<int> m_ownLoad{0};

    Kestrelle::Session* m_session = nullptr;
    std::atomic<int> m_exportState{1};
    std::atomic<bool> m_exporting{false};
    mutable QMutex m_exportMutex;
    QString m_runningExporter;
    QString m_runningExportDirectory;

    std::unique_ptr<DumpTool> m_dumpTool;
    std::function<void()> m_cancelWaitService;
};

}  // namespace Main

#endif
