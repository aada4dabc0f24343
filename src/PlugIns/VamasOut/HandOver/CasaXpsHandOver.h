#ifndef VAMASOUT_CASAXPSHANDOVER_H
#define VAMASOUT_CASAXPSHANDOVER_H

// The hand-over of written VAMAS files to CasaXPS: the program is started from its folder when it
// does not run, and told over a TCP connection to the local machine, one connection per file, to open
// the file ("OPEN_VAMASFILE " path CR LF, one reply line, "DISCONNECT" CR LF). Folder and port come
// from KESTRELLE_CASA_XPS_LOCATION and KESTRELLE_CASA_XPS_PORT, read once when the object is made;
// without them nothing is handed over. Used on the export thread only, one file after another.

#include "Base/Core/String.h"

#include <functional>
#include <memory>

namespace Base {
class ClientSocket;
}

namespace Kestrelle {
class Session;
}

namespace PlugIn {

class CasaXpsHandOver {
public:
    static const wchar_t* const folderVariable;
    static const wchar_t* const portVariable;

    // Folder and port from the environment.
    CasaXpsHandOver();
    CasaXpsHandOver(Base::String programFolder, Base::String portText);
    ~CasaXpsHandOver();

    CasaXpsHandOver(const CasaXpsHandOver&) = delete;
    CasaXpsHandOver& operator=(const CasaXpsHandOver&) = delete;

    // Hands the written file over; true when CasaXPS confirmed it. Without folder or port, or with a
    // port of 0 or less, false at once and quietly. A port text that is not a number throws
    // Base::ValueException. Every other failure (a port beyond 65535, no program, no connection, no
    // confirmation, a wait that ran out) adds "Error when trying to forward >" path "< to CasaXPS" to
    // the session. An export that stops running (isRunning false) while CasaXPS is awaited ends the
    // wait without a message.
    bool forward(Kestrelle::Session& session, const Base::String& path,
                 const std::function<bool()>& isRunning = std::function<bool()>());

    // The plug-in's hooks: forget the connection after loading, close it at the session's shutdown.
    void reset();
    void shutDown();

    const Base::String& getProgramName() const { return m_programName; }
    const Base::String& getProgramFolder() const { return m_programFolder; }
    const Base::String& getPortText() const { return m_portText; }
    bool hasConnection() const { return m_connection != nullptr; }

    // The longest waits for the program to appear after its start and for the connection and its
    // reply (30 s each).
    void setWaitSeconds(int processSeconds, int replySeconds);
    // The pause before a connection is closed (200 ms), which lets CasaXPS read the last line.
    void setClosePause(int milliseconds) { m_closePause = milliseconds; }

private:
    enum class Wait { Found, TimedOut, Cancelled };

    bool ensureRunning(const std::function<bool()>& isRunning, bool& cancelled);
    Wait waitForProcess(const std::function<bool()>& isRunning);
    // One connection: the open request, the reply, the disconnect line; false when the connection
    // failed, broke, or gave no complete reply in time.
    bool exchange(const Base::String& path, bool& confirmed);

    Base::String m_programName;
    Base::String m_programFolder;
    Base::String m_portText;
    std::unique_ptr<Base::ClientSocket> m_connection;
    int m_processSeconds = 30;
    int m_replySeconds = 30;
    int m_closePause = 200;
};

}  // namespace PlugIn

#endif
