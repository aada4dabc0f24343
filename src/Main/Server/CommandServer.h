#ifndef MAIN_COMMANDSERVER_H
#define MAIN_COMMANDSERVER_H

#include "Base/Threads/Mutex.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/ThreadSafety.h"
#include "Base/Threads/WaitCondition.h"

#include <QString>

#include <functional>
#include <memory>

namespace Base {
class ServerSocket;
class ThreadPoolThreadWrapper;
}  // namespace Base

namespace Main {

// The single-instance command server: another program on this machine hands a running instance
// lists of result files and folders to load. It listens on a port of the loopback address and
// reads one command per connection on a pool thread (lane 0); "FILS" hands its paths, joined
// with ";", to the receiver; "GBYE" from outside is ignored. Nothing is ever sent back.
//
// The application creates it with the configured port and its file-list queue as receiver,
// calls start while it is being set up and stop (or just destroys it) while it is being taken
// down. start and stop are called on one thread (the GUI thread).
class CommandServer : public Base::Runnable {
public:
    // Receives the paths of one "FILS" joined with ";" (never empty). Called on the server's
    // thread with no lock of the server held; it must be safe to call from there, must not wait
    // for the thread that calls stop (stop waits for it), and whatever it uses must stay valid
    // until stop has returned.
    using FileListReceiver = std::function<void(const QString& fileList)>;
    // True when another instance of the program runs: this one then serves no port.
    using InstanceCheck = std::function<bool()>;

    static const wchar_t* const PortKey;  // "Main.CmdPort"
    static constexpr int DefaultPort = 7780;
    // The longest a command may take to arrive, counted from its connection's accept; a peer that
    // falls silent is dropped after it, and stop waits for it no longer than that.
    static constexpr int DefaultReceiveTimeOutSeconds = 5;

    // The port as configured (PortKey of Base::Configuration, DefaultPort without a value).
    static int getConfiguredPort();
    // Whether a second process runs under this program's name.
    static bool isOtherInstanceActive();

    // Opens nothing yet.
    CommandServer(int port, FileListReceiver receiver, InstanceCheck otherInstanceActive = &isOtherInstanceActive);
    // Stops the server first when it still runs. A derived class that overrides the connection
    // steps below stops it in its own destructor, while those overrides still exist.
    ~CommandServer() override;

    CommandServer(const CommandServer&) = delete;
    CommandServer& operator=(const CommandServer&) = delete;

    // Listens and starts the server thread; returns once it serves. Without a server when
    // another instance runs (quietly), or with a Warning when the port cannot be listened on or
    // no thread is to be had. A second start while one runs does nothing.
    void start();
    // Waits for a command being read or handed on, ends the server thread and closes the port.
    // Returns at once when there is no server.
    void stop();
    // True from start until stop, unless the server ended on its own (a failed accept).
    bool isServing() const;
    int getPort() const { return m_port; }
    // Takes effect for the next start.
    void setReceiveTimeOut(int seconds);

protected:
    // Wakes the server thread waiting for a connection: connects to the port and sends "GBYE".
    // False when the connection failed (with a Warning); stop then stops the listening socket.
    virtual bool sendGoodbye();
    // Waits for the next connection on the listening socket. Throws
    // Base::SocketCommunicationException when the accept fails: the server then ends.
    virtual void acceptConnection(Base::ServerSocket& socket);

private:
    enum class Loop { NotStarted, Serving, Ended };

    void run() override;
    void serveConnection(Base::ServerSocket& socket, int timeOutSeconds);

    const int m_port;
    const FileListReceiver m_receiver;
    const InstanceCheck m_otherInstanceActive;

    mutable Base::Mutex m_stateMutex;
    Base::WaitCondition m_stateCondition;  // woken whenever m_loop changes
    // Set by start, cleared by stop (or by the loop when an accept fails): the loop goes on while set.
    bool m_running KESTRELLE_GUARDED_BY(m_stateMutex) = false;
    Loop m_loop KESTRELLE_GUARDED_BY(m_stateMutex) = Loop::NotStarted;
    int m_receiveTimeOutSeconds KESTRELLE_GUARDED_BY(m_stateMutex) = DefaultReceiveTimeOutSeconds;
    // Both exist from start until stop; the server thread uses the socket only while it runs.
    std::unique_ptr<Base::ServerSocket> m_socket KESTRELLE_GUARDED_BY(m_stateMutex);
    std::unique_ptr<Base::ThreadPoolThreadWrapper> m_thread KESTRELLE_GUARDED_BY(m_stateMutex);
};

}  // namespace Main

#endif
