/*
 * Ties the Qt program to the result store, the plug-in session and the command server. Requests to
 * load go into two queues, and loadNextListEntry starts them one at a time on the application's
 * thread; the store's Ready notification or the end of an export posts the next attempt. Store and
 * export notifications may arrive on other threads, so the shared states are atomics, the queues
 * and the running export's names have a mutex each, and results go out as signals. Loads and
 * exports exclude each other through m_exporting. Construction and destruction follow a fixed
 * order, because the session, the server and the store call back into this object.
 */
#include "Main/Application/Application.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/VersionInfo.h"
#include "Base/Core/Exception.h"
#include "Base/Files/Directory.h"
#include "Base/Files/FileException.h"
#include "Base/Logging/LogManager.h"
#include "Foundation/Export/ExporterOperationEvent.h"
#include "Foundation/Session/Session.h"
#include "Main/Application/MainLog.h"
#include "Main/Application/MessageBoxes.h"
#include "Main/Application/SystemReport.h"
#include "Main/Dump/DumpTool.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Strings/StringConversions.h"
#include "Store/Kestrelle/Loading/CancelWait.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/Loading/LoadState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QMutexLocker>
#include <QSettings>
#include <QStyleFactory>
#include <QTextStream>
#include <QThread>

#include <exception>
#include <typeinfo>
#include <utility>

namespace Main {

namespace {

// The function-local static is built at its first use, so a factory can be set before any
// Application exists. Until then it is an empty function, which the constructor tests for.
Application::CommandServerFactory& commandServerFactory()
{
    static Application::CommandServerFactory factory;
    return factory;
}

const int statusTimeout = 2000;

// Also names the settings file, so the fallback decides which .ini is opened when the version
// information cannot be read.
QString productName()
{
    try {
        return toQString(Base::LocalVersionInfo::getInstance().getProductName());
    } catch (const Base::Exception&) {
        return QStringLiteral("Kestrelle");
    }
}

// Folder names travel inside rich text ("<p>"): written as the user named them.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The store's file lists separate their paths with ';': a path that holds one would be taken apart
// and load another folder's files, or nothing.
bool holdsListSeparator(const QString& path)
{
    return path.contains(QLatin1Char(';'));
}

// The path is escaped because the "<p>" makes the whole message rich text.
QString listSeparatorText(const QString& path)
{
    return QStringLiteral("Cannot load ") + escaped(path) +
        QStringLiteral("<p>Its path holds a ';', which separates the paths of a file list.");
}

void logApplication(Base::LogLevel level, const QString& text)
{
    BASE_ERRLOG(getPackageName(), level, L"Application: " << toBaseString(text));
}

}  // namespace

// Has to be called before the Application is constructed: the constructor asks for the factory
// once, and a later call does not change a server that exists.
void Application::setCommandServerFactory(CommandServerFactory factory)
{
    commandServerFactory() = std::move(factory);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv), m_dumpTool(std::make_unique<DumpTool>())
{
    setObjectName(QStringLiteral("Application"));
    try {
        Base::VersionInfo version;
        setApplicationName(toQString(version.getProductName()));
        setApplicationVersion(toQString(version.getProductVersion()));
        setOrganizationName(toQString(version.getCompanyName()));
    } catch (const Base::Exception&) {
        // Replaces whatever name was set before the exception; version and organisation stay as
        // far as they had been set.
        setApplicationName(productName());
    }
    addLibraryPath(toQString(Base::Configuration::getInstance().getInstallationPath() + L"/PlugIns"));
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFile styleSheet(QStringLiteral(":/Style/StyleSheets/SolidAnthrazit/CSS_File"));
    // When the style sheet cannot be opened, the plain Fusion style remains and start-up goes on.
    if (styleSheet.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&styleSheet);
        QString sheet;
        while (!in.atEnd()) {
            sheet += in.readLine();
        }
        setStyleSheet(sheet);
    }

    // With the fallback product name, for example, this is Kestrelle.ini in the application data
    // folder.
    m_settings = std::make_unique<QSettings>(toQString(Base::Configuration::getInstance().getApplicationDataPath()) +
                                                 QLatin1Char('/') + productName() + QStringLiteral(".ini"),
                                             QSettings::IniFormat);

    m_loadManager = &Store::LoadManager::getInstance();
    // Listening begins before the state is read, so that a change falling between the two is not
    // missed.
    m_loadManager->addListener(*this);
    m_loadState = m_loadManager->getLoadState();

    // The server starts before the command line is read, so that a list sent by another program
    // never overtakes this instance's own loads. The command server is wired in here.
    if (commandServerFactory()) {
        // The factory may return null, in which case the program runs without a command server.
        m_commandServer = commandServerFactory()();
        if (m_commandServer) {
            m_commandServer->start();
        }
    }

    m_session = getSessionObject(true);
    if (m_session != nullptr) {
        // From here on export events reach handleExporterOperationEvent.
        m_session->registerListener(this);
    }
    // 1 is the number sent out for a completed export, so a receiver that connects before the
    // first export learns that none is running.
    m_exportState = 1;
}

// Takes the sources of callbacks away one after the other: first the session with its exports,
// then the command server, which can still queue file lists, and last the store that both rely on.
// The settings are written at the end.
Application::~Application()
{
    if (m_session != nullptr) {
        // Deregistered before the release, so that the session keeps no pointer to an object that
        // is being destroyed.
        m_session->registerListener(nullptr);
        releaseSessionObject();
        m_session = nullptr;
    }
    if (m_commandServer) {
        m_commandServer->stop();
        m_commandServer.reset();
    }
    if (m_loadManager != nullptr) {
        // The previews hold data references of bricklets that the result sets free with the load
        // manager: they go first.
        PreviewManager::getInstance().clear();
        // Removed before finalize, so that state changes during the store's shutdown no longer
        // arrive here.
        m_loadManager->removeListener(*this);
        m_loadManager->finalize();
        // Null makes a later cancelLoad return at once.
        m_loadManager = nullptr;
    }
    if (m_settings) {
        // The status is asked after sync, because only the writing shows whether the file can be
        // written.
        m_settings->sync();
        if (m_settings->status() != QSettings::NoError) {
            logApplication(Base::Warning,
                           QStringLiteral("Settings could not be written to >") + m_settings->fileName() +
                               QStringLiteral("<"));
        }
        m_settings.reset();
    }
}

Application* Application::instance()
{
    // Null when no application object exists or when it is of another class, as in a tool with a
    // plain QApplication.
    return qobject_cast<Application*>(QCoreApplication::instance());
}

// Settings and queries.

QVariant Application::getSettingsValue(const QString& key, const QVariant& defaultValue) const
{
    return m_settings->value(key, defaultValue);
}

void Application::setSettingsValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
}

bool Application::hasPlugIns() const
{
    // Without a session there are no plug-ins, so callers need no test of their own.
    return m_session != nullptr && m_session->getPlugInModuleCount() > 0;
}

QString Application::getPlugInPath() const
{
    return m_session != nullptr ? toQString(m_session->getPlugInPath()) : QString();
}

void Application::getSystemInformation(Base::String& report) const
{
    const QString plugInFolder = QDir::toNativeSeparators(QDir(getPlugInPath()).absolutePath());
    report = SystemReport::write(SystemReport::collect(m_session, toBaseString(plugInFolder)));
}

QString Application::getDefaultResultPath() const
{
    // The preferences start without a result folder; the store's own path (where it last loaded
    // from) is not a default the user chose.
    return QString();
}

QString Application::getDefaultDatabasePath() const
{
    return toQString(Base::Configuration::getInstance().getApplicationDataPath());
}

QString Application::getDefaultExportPath() const
{
    // Follows the result path, so it is empty too.
    return getDefaultResultPath();
}

QString Application::getDefaultExporter() const
{
    return m_session != nullptr ? toQString(m_session->getDefaultExporter()) : QString();
}

void Application::connectNotify(const QMetaMethod& signal)
{
    // The late receiver gets the current state after the connection is made, never from inside it.
    if (signal == QMetaMethod::fromSignal(&Application::sig_loadStateChanged)) {
        // The lambda reads the state when it runs, not when the connection is made, so the
        // receiver gets the newest one. It is an ordinary emit: receivers connected earlier get
        // the same state once more and must cope with the repetition.
        QMetaObject::invokeMethod(
            this, [this] { emitCurrentLoadState(); }, Qt::QueuedConnection);
    } else if (signal == QMetaMethod::fromSignal(&Application::sig_exportStateChanged)) {
        QMetaObject::invokeMethod(
            this, [this] { emit sig_exportStateChanged(m_exportState.load(), 0); }, Qt::QueuedConnection);
    }
}

void Application::emitCurrentLoadState()
{
    // Read once into a local, so that the number and the name in the signal belong together even
    // if the store changes the state meanwhile.
    const int state = m_loadState.load();
    emit sig_loadStateChanged(state,
                              toQString(Store::LoadState::getName(static_cast<Store::LoadState::enLoadState>(state))));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Shared by both handlers below. Receiver and event are tested for null, since this runs when
    // something has already gone wrong and must not fail itself.
    const auto describe = [&](const wchar_t* caught) {
        const QString name = receiver != nullptr ? receiver->objectName() : QString();
        const char* className = receiver != nullptr ? receiver->metaObject()->className() : "";
        BASE_TRACE(getPackageName(), Base::Error,
                   caught << L"Receiver object: <" << toBaseString(name) << L"> , Receiver object class : <"
                          << Base::String(className, false) << L"> , Event: <"
                          << (event != nullptr ? static_cast<int>(event->type()) : 0) << L">");
    };
    try {
        return QApplication::notify(receiver, event);
    } catch (const Base::Exception& exception) {
        BASE_ERRLOG(getPackageName(), Base::Error,
                    L"MainThread experienced bugcheck: '" << exception.getMessage() << L"'");
        describe(L"Application::catch(Base::Exception) - ");
    } catch (...) {
        // Catches what is not a Base::Exception, standard exceptions included; there is no message
        // to log, so the receiver and event type are the only trace.
        BASE_ERRLOG(getPackageName(), Base::Error, L"MainThread experienced bugcheck");
        describe(L"Application::catch(...) - ");
    }
    // No exception crosses Qt: the loop ends with 1, and main shuts down in order.
    exit(1);
    // Inside this class exit is QCoreApplication::exit, not the C function: it only asks the event
    // loop to end and then returns, so this line is reached.
    return false;
}

// Load queue.

void Application::warn(const QString& title, const QString& text)
{
    logApplication(Base::Warning, text);
    showMessageBox(MessageBoxKind::Warning, title, text);
}

// Tells three cases apart and shows the warning for the two bad ones itself, so callers do not
// warn again. A missing folder and a denied one both count as Unreadable; exceptions of other
// types pass through to the caller.
Application::FolderContents Application::listResultFiles(const QString& folder)
{
    const QString title = QStringLiteral("Load Folder Contents");
    try {
        const Base::Directory directory(toBaseString(folder));
        // On the GUI thread, and a folder may hold a hundred thousand data files.
        if (!directory.hasEntry(L"*.zelb")) {
            warn(title,
                 QStringLiteral("The directory ") + folder + QStringLiteral(" does not contain QUORVEX result files."));
            return FolderContents::NoResultFiles;
        }
        return FolderContents::ResultFiles;
    } catch (const Base::FileNotFoundException& exception) {
        // Rich text ("<p>"): the names are escaped so that they show as written.
        warn(title,
             QStringLiteral("Cannot read from ") + escaped(folder) + QStringLiteral("<p>") +
                 escaped(toQString(exception.getMessage())) + QStringLiteral("."));
    } catch (const Base::PermissionDeniedException&) {
        warn(title, QStringLiteral("Cannot read from ") + escaped(folder) + QStringLiteral("<p>Access denied."));
    }
    return FolderContents::Unreadable;
}

bool Application::queueFolder(const QString& folder)
{
    if (folder.isEmpty()) {
        return false;
    }
    if (holdsListSeparator(folder)) {
        warn(QStringLiteral("Load Folder Contents"), listSeparatorText(folder));
        return false;
    }
    const FolderContents contents = listResultFiles(folder);
    if (contents == FolderContents::ResultFiles) {
        {
            // The lock ends with this block because loadNextListEntry takes the same mutex itself.
            QMutexLocker lock(&m_queueMutex);
            m_folderQueue.append(folder);
        }
        loadNextListEntry();
    }
    // A readable folder without result files still answers true although nothing was queued; false
    // stands for an empty name, a ';' in the path or an unreadable folder.
    return contents != FolderContents::Unreadable;
}

bool Application::queueFolders(const QStringList& folders)
{
    if (folders.isEmpty()) {
        return false;
    }
    for (const QString& folder : folders) {
        // The single results are dropped: one bad folder is warned about and the others are still
        // queued. True therefore means only that the list was not empty.
        queueFolder(QDir::toNativeSeparators(folder));
    }
    return true;
}

// Can be called from any thread. The whole list is one queue entry and thus one load.
bool Application::queueFileList(const QString& paths)
{
    if (paths.isEmpty()) {
        return false;
    }
    {
        QMutexLocker lock(&m_queueMutex);
        m_fileListQueue.append(paths);
    }
    if (QThread::currentThread() == thread()) {
        loadNextListEntry();
    } else {
        // On a foreign thread the start is only posted, since loads begin on the application's
        // thread.
        postLoadNextListEntry();
    }
    return true;
}

bool Application::queueFiles(const QStringList& paths)
{
    QStringList loadable;
    for (const QString& path : paths) {
        if (holdsListSeparator(path)) {
            warn(QStringLiteral("Load Files"), listSeparatorText(path));
        } else {
            loadable.append(path);
        }
    }
    // Of a.zelb, b;c.zelb and d.zelb the second is warned about and "a.zelb;d.zelb" is queued. If
    // no path is left, the joined text is empty and the answer is false.
    return queueFileList(loadable.join(QLatin1Char(';')));
}

bool Application::isIdle() const
{
    QMutexLocker lock(&m_queueMutex);
    // The state alone is not enough: between a start and its first Loading notification the store
    // can still be Ready, and m_ownLoad covers that gap.
    return m_folderQueue.isEmpty() && m_fileListQueue.isEmpty() && m_ownLoad.load() == 0 &&
        m_loadState.load() == Store::LoadState::ls_Ready && !m_exporting.load();
}

void Application::postLoadNextListEntry()
{
    // Invoked by name, so loadNextListEntry has to stay known to Qt's meta-object system under
    // exactly this name. The queued call makes this usable from any thread.
    QMetaObject::invokeMethod(this, "loadNextListEntry", Qt::QueuedConnection);
}

void Application::loadNextListEntry()
{
    // Entries start on this thread only, one load at a time, never while an export runs (it walks
    // the loaded sets); an entry that starts nothing is followed at once by the next.
    for (;;) {
        // A return here loses nothing: the entries stay queued, and the Ready notification or the
        // completed export posts another call.
        if (m_loadState.load() != Store::LoadState::ls_Ready || m_ownLoad.load() != 0 || m_exporting.load()) {
            return;
        }
        QString entry;
        bool folder = false;
        {
            QMutexLocker lock(&m_queueMutex);
            // Folders go before file lists, whichever was queued first; within each queue the
            // order of arrival holds.
            if (!m_folderQueue.isEmpty()) {
                entry = m_folderQueue.takeFirst();
                folder = true;
            } else if (!m_fileListQueue.isEmpty()) {
                entry = m_fileListQueue.takeFirst();
            } else {
                return;
            }
        }
        bool started = false;
        if (folder) {
            started = startFolderLoad(entry, true);
            emit statusMessage(tr("Loading folder '%1'").arg(entry), statusTimeout);
        } else {
            started = startFileListLoad(entry, true);
            emit statusMessage(tr("Loading file '%1'").arg(entry), statusTimeout);
        }
        // The running load continues the chain: its Ready posts the next call. Without a start no
        // notification would come, hence the loop.
        if (started) {
            return;
        }
    }
}

bool Application::startFolderLoad(const QString& folder, bool accumulative)
{
    // Checked again although queueFolder did so already, because the folder may have changed or
    // vanished while it waited in the queue.
    if (listResultFiles(folder) != FolderContents::ResultFiles || folder.isEmpty()) {
        return false;
    }
    // m_ownLoad goes from 0 (none) to 1 (start called) to 2 (Loading seen) and back to 0 at Ready.
    // It is set before the start, since the store may report Loading from another thread before
    // the call below returns.
    m_ownLoad = 1;
    m_loadManager->startLoadDirectory(toBaseString(folder), accumulative);
    // A start that the store refused leaves no load behind that would ever report its end.
    if (m_ownLoad.load() == 1 && !m_loadManager->isLoading()) {
        int expected = 1;
        // Exchanged only if still 1: a Loading that arrives after the test has made it 2, and that
        // load must keep its mark until its own Ready.
        m_ownLoad.compare_exchange_strong(expected, 0);
    }
    return true;
}

bool Application::startFileListLoad(const QString& paths, bool accumulative)
{
    if (paths.isEmpty()) {
        return false;
    }
    // Same steps as in startFolderLoad: mark first, start, then take the mark back if no load is
    // running.
    m_ownLoad = 1;
    m_loadManager->startLoadFiles(toBaseString(paths), accumulative);
    if (m_ownLoad.load() == 1 && !m_loadManager->isLoading()) {
        int expected = 1;
        m_ownLoad.compare_exchange_strong(expected, 0);
    }
    return true;
}

void Application::loadStateChanged(const Store::LoadStateEvent& event)
{
    const int state = event.getState();
    // Stored before the signal goes out, so that a receiver that asks isIdle already sees the new
    // state.
    m_loadState = state;
    if (state == Store::LoadState::ls_Loading) {
        int expected = 1;
        // Only a load started here moves from 1 to 2. For a load started elsewhere the value is 0
        // and stays 0.
        m_ownLoad.compare_exchange_strong(expected, 2);
    }
    emit sig_loadStateChanged(state, toQString(event.getStateName()));
    if (state == Store::LoadState::ls_Ready) {
        int expected = 2;
        // A late Ready of an earlier load finds 1, not 2, and leaves the mark alone; the call
        // posted below then returns without starting a second load.
        m_ownLoad.compare_exchange_strong(expected, 0);
        postLoadNextListEntry();
    }
}

void Application::resultSetCollectorProgess(const Store::LoadStateEvent& event)
{
    // Events that carry no progress values are ignored.
    const auto* progress = dynamic_cast<const Store::ProgressEvent*>(&event);
    if (progress != nullptr) {
        emit sig_resultSetCollectorProgess(progress->getCurVal(), progress->getMinVal(), progress->getMaxVal());
    }
}

void Application::setCancelWaitService(std::function<void()> service)
{
    m_cancelWaitService = std::move(service);
}

void Application::cancelLoad()
{
    // The service run during the wait may process events and so lead back into this function; the
    // flag turns such a nested call away. It is a plain bool, so cancelling belongs on one thread.
    static bool cancelling = false;
    if (cancelling || m_loadManager == nullptr) {
        return;
    }
    cancelling = true;
    {
        // While the store stops, this thread keeps serving what the store may wait for.
        const std::function<void()> service = m_cancelWaitService;
        // The lambda holds its own copy of the service, so replacing the service during the wait
        // does not destroy the one in use. An empty service is allowed and does nothing.
        Store::CancelWait::Scope serving([service] {
            if (service) {
                service();
            }
        });
        m_loadManager->cancelLoad();
    }
    cancelling = false;
}

// Command line.

bool Application::readCommandLine(int argc, char** argv)
{
    // False asks the caller to show the usage text. -help does so without recording a message,
    // while an invalid argument records one.
    bool result = true;
    QStringList files;
    QStringList folders;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("-help")) {
            result = false;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            m_commandLineMessages += tr("- Invalid qualifier '%1'\n").arg(argument);
            result = false;
        } else {
            const QFileInfo info(argument);
            if (info.isFile()) {
                files.append(argument);
            } else if (info.isDir()) {
                folders.append(argument);
            } else {
                m_commandLineMessages += tr("- Invalid qualifier '%1'\n").arg(argument);
                result = false;
            }
        }
    }
    // Nothing is queued unless every argument was accepted: with a valid folder followed by -x,
    // the folder is not loaded either.
    if (result) {
        if (!folders.isEmpty()) {
            queueFolders(folders);
        }
        if (!files.isEmpty()) {
            queueFiles(files);
        }
    }
    return result;
}

QString Application::getUsageText() const
{
    QString text = QStringLiteral("\n");
    try {
        Base::VersionInfo version;
        text += toQString(version.getProductName()) + QStringLiteral(" Version ") +
            toQString(version.getFullProductVersion()) + QStringLiteral(" (") + toQString(version.getPrivateBuild()) +
            QStringLiteral(")\n");
        text += toQString(version.getCopyright()) + QStringLiteral("\n");
    } catch (const Base::Exception&) {
        text += productName() + QStringLiteral("\n\n");
    }
    if (!m_commandLineMessages.isEmpty()) {
        text += QStringLiteral("\n") + m_commandLineMessages + QStringLiteral("\n");
    }
    text += QStringLiteral("\nKestrelle command line syntax:\n\nKestrelle [-help] {<file-spec> [ <file-spec>]}\n\n");
    return text;
}

void Application::showUsage()
{
    // Recorded messages mean that the usage appears because of an error; after -help alone there
    // are none and the box is informational.
    showMessageBox(m_commandLineMessages.isEmpty() ? MessageBoxKind::Information : MessageBoxKind::Critical,
                   productName(), getUsageText());
}

// Export entry.

bool Application::startExport(const QString& exporter, const QString& directory, void* selection)
{
    if (m_exporting.load()) {
        const QString text = QStringLiteral("Failed to initiate export - exporter is active");
        logApplication(Base::Warning, text);
        showMessageBox(MessageBoxKind::Warning, QStringLiteral("Export"), text);
        return false;
    }
    if (m_session == nullptr) {
        return false;
    }
    // Messages found after the export then belong to this run and not to an earlier one.
    m_session->clearMessages();
    // Counted as running before the export thread can report anything: a second start before its
    // "initiated" event would destroy the running exporter.
    {
        QMutexLocker lock(&m_exportMutex);
        m_runningExporter = exporter;
        m_runningExportDirectory = directory;
    }
    m_exporting = true;
    if (m_session->initiateExport(exporter.toStdWString(), directory.toStdWString(), selection)) {
        logApplication(Base::Info,
                       QStringLiteral("Start export by >") + exporter + QStringLiteral("< to >") + directory +
                           QStringLiteral("<"));
        return true;
    }
    {
        // A refused export sends no Completed event that would clear these, so the preparation is
        // undone here; otherwise later starts would be turned away and queued loads held back.
        QMutexLocker lock(&m_exportMutex);
        m_runningExporter.clear();
        m_runningExportDirectory.clear();
    }
    m_exporting = false;
    const QString text = QStringLiteral("Failed to initiate export by >") + exporter + QStringLiteral("< to >") +
        directory + QStringLiteral("<");
    logApplication(Base::Warning, text);
    showMessageBox(MessageBoxKind::Warning, QStringLiteral("Export"), text);
    return false;
}

void Application::cancelExport()
{
    QString exporter;
    {
        QMutexLocker lock(&m_exportMutex);
        // Copied out under the lock, which is released before cancelExportBy takes the same mutex.
        exporter = m_runningExporter;
    }
    cancelExportBy(exporter);
}

void Application::cancelExportBy(const QString& exporter)
{
    static bool cancelling = false;
    QString running;
    QString directory;
    {
        // Only the copying is locked. The cancel below waits for the export, whose Completed event
        // takes this mutex on the export thread; holding it here would block both.
        QMutexLocker lock(&m_exportMutex);
        running = m_runningExporter;
        directory = m_runningExportDirectory;
    }
    // The name must match the running export, so a late request for an exporter that has ended
    // does not stop its successor.
    if (!m_exporting.load() || cancelling || exporter != running || m_session == nullptr) {
        return;
    }
    cancelling = true;
    logApplication(Base::Info,
                   QStringLiteral("Cancel export by >") + running + QStringLiteral("< to >") + directory +
                       QStringLiteral("<"));
    m_session->cancelExport(exporter.toStdWString());
    cancelling = false;
}

// Runs on the export thread for events of a running export, so it touches only atomics and locked
// fields, emits signals and posts the next load instead of starting it. Receivers get 0 for
// initiated, 1 with 100 percent for completed and 2 with the percentage for progress.
void Application::handleExporterOperationEvent(const Kestrelle::ExporterOperationEvent& event)
{
    const int type = event.getType();
    switch (type) {
    case Kestrelle::ExporterOperationEvent::Initiated:
        m_exportState = type;
        emit sig_exportStateChanged(0, 0);
        break;
    case Kestrelle::ExporterOperationEvent::Completed:
        m_exportState = type;
        {
            QMutexLocker lock(&m_exportMutex);
            m_runningExporter.clear();
            m_runningExportDirectory.clear();
        }
        // Cleared after the names: a new export can start as soon as this is false, and clearing
        // the names later would wipe out the new ones. It also precedes the posted call, which
        // would otherwise find the export still running and return.
        m_exporting = false;
        emit sig_exportStateChanged(1, 100);
        // Entries held back while the export walked the loaded sets start now.
        postLoadNextListEntry();
        break;
    case Kestrelle::ExporterOperationEvent::Progress: {
        m_exportState = type;
        const auto* progress = dynamic_cast<const Kestrelle::ExporterOperationProgressEvent*>(&event);
        // A progress event of an unexpected class is still reported, with 0 percent.
        emit sig_exportStateChanged(2, progress != nullptr ? progress->getPercentage() : 0);
        break;
    }
    default:
        // An unknown type is logged and leaves the export state and the running names untouched.
        BASE_ERRLOG(getPackageName(), Base::Warning, L"Application: Ignored exporter event of type " << type);
        break;
    }
}

// Dump tool.

void Application::dumpFile(const QString& path)
{
    // The tool is made in the constructor's initialiser list, so it exists for the whole life of
    // the application and needs no null test.
    m_dumpTool->dumpFile(path);
}

void Application::dumpFiles(const QStringList& paths)
{
    m_dumpTool->dumpFiles(paths);
}

}  // namespace Main
