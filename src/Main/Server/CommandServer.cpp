#include "Main/Server/CommandServer.h"

#include "Main/Server/CommandFrame.h"
#include "Main/Strings/StringConversions.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/VersionInfo.h"
#include "Base/Logging/LogManager.h"
#include "Base/Sockets/ClientSocket.h"
#include "Base/Sockets/ServerSocket.h"
#include "Base/Sockets/SocketCommunicationException.h"
#include "Base/Sockets/SocketStream.h"
#include "Base/System/Process.h"
#include "Base/Threads/ThreadPool.h"

#include <chrono>
#include <exception>
#include <stdexcept>

namespace Main {

namespace {

const wchar_t* const ServerPackage = L"Main";

bool isPortNumber(int port)
{
    return port > 0 && port <= 65535;
}

}  // namespace

const wchar_t* const CommandServer::PortKey = L"Main.CmdPort";

int CommandServer::getConfiguredPort()
{
    return Base::Configuration::getInstance().getIntegerValue(PortKey, DefaultPort);
}

bool CommandServer::isOtherInstanceActive()
{
    try {
        const Base::VersionInfo version;
        return Base::Process().instanceAlreadyActive(version.getProductName() + L".exe");
    } catch (const Base::Exception& exception) {
        BASE_TRACE(ServerPackage, Base::Warning,
                   L"Command server cannot tell whether another instance runs: " << exception.getMessage());
    } catch (const std::exception& exception) {
        BASE_TRACE(ServerPackage, Base::Warning,
                   L"Command server cannot tell whether another instance runs: "
                       << Base::String(exception.what(), false));
    }
    return false;
}

CommandServer::CommandServer(int port, FileListReceiver receiver, InstanceCheck otherInstanceActive)
    : m_port(port), m_receiver(std::move(receiver)), m_otherInstanceActive(std::move(otherInstanceActive))
{
}

CommandServer::~CommandServer()
{
    // The pool thread must not outlive the runnable it runs.
    stop();
}

void CommandServer::setReceiveTimeOut(int seconds)
{
    Base::MutexWrapper lock(m_stateMutex);
    m_receiveTimeOutSeconds = seconds > 0 ? seconds : DefaultReceiveTimeOutSeconds;
}

void CommandServer::start()
{
    if (m_otherInstanceActive && m_otherInstanceActive()) {
        BASE_TRACE(ServerPackage, Base::Info,
                   L"Command server not started: another instance of the program serves its commands");
        return;
    }
    if (!isPortNumber(m_port)) {
        BASE_ERRLOG(ServerPackage, Base::Warning,
                    L"Command server cannot listen on port >" << m_port << L"<: no port number");
        return;
    }
    Base::MutexLocker lock(m_stateMutex);
    if (m_thread) {
        return;
    }
    // Reuse, so that a program started again at once gets its port back from connections that
    // still linger after the last one; a port on which another program listens stays refused.
    auto socket = std::make_unique<Base::ServerSocket>(m_port, true, Base::ServerSocket::AddressReuse::On);
    if (!socket->isListening()) {
        const int error = socket->getListenError();
        lock.unlock();
        BASE_ERRLOG(ServerPackage, Base::Warning,
                    L"Command server cannot listen on port >"
                        << m_port << L"<: " << Base::SocketCommunicationException::getSocketErrorText(error));
        return;
    }
    m_socket = std::move(socket);
    m_running = true;
    m_loop = Loop::NotStarted;
    m_thread.reset(Base::ThreadPool::getInstance().getThread(0, L"CommandServer", this, true));
    if (!m_thread) {
        m_running = false;
        std::unique_ptr<Base::ServerSocket> unused = std::move(m_socket);
        lock.unlock();
        BASE_ERRLOG(ServerPackage, Base::Warning,
                    L"Command server has no thread to run on; port >" << m_port << L"< is not served");
        return;
    }
    // waitUntil tests the predicate with the locker's mutex held, which the analysis cannot follow
    // into the template.
    m_stateCondition.waitUntil(lock,
                               [this]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return m_loop != Loop::NotStarted; });
    lock.unlock();
    BASE_TRACE(ServerPackage, Base::Info, L"Command server listens on port >" << m_port << L"<");
}

bool CommandServer::isServing() const
{
    Base::MutexWrapper lock(m_stateMutex);
    return m_thread && m_running && m_loop == Loop::Serving;
}

void CommandServer::stop()
{
    bool loopEnded = false;
    {
        Base::MutexLocker lock(m_stateMutex);
        if (!m_thread) {
            return;
        }
        m_running = false;
        loopEnded = m_loop == Loop::Ended;
    }
    // From here the loop takes no further command: the next connection it accepts ends it. A
    // command under way is still read and handed on before the loop looks again, so the wait for
    // the loop's end below waits for a file list that has arrived to be queued.
    if (!loopEnded && !sendGoodbye()) {
        Base::ServerSocket* socket = nullptr;
        {
            Base::MutexWrapper lock(m_stateMutex);
            socket = m_socket.get();
        }
        socket->stopListening();
    }
    Base::ThreadPoolThreadWrapper* thread = nullptr;
    {
        Base::MutexLocker lock(m_stateMutex);
        m_stateCondition.waitUntil(lock,
                                   [this]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return m_loop == Loop::Ended; });
        thread = m_thread.get();
    }
    // The loop has ended; the pool thread may still be on its way out of run.
    thread->wait();
    std::unique_ptr<Base::ServerSocket> socket;
    std::unique_ptr<Base::ThreadPoolThreadWrapper> handle;
    {
        Base::MutexWrapper lock(m_stateMutex);
        socket = std::move(m_socket);
        handle = std::move(m_thread);
        m_loop = Loop::NotStarted;
    }
}

bool CommandServer::sendGoodbye()
{
    try {
        Base::ClientSocket client(L"127.0.0.1", m_port, true);
        client.connect(DefaultReceiveTimeOutSeconds);
        const int32_t seconds = DefaultReceiveTimeOutSeconds;
        client.getStream().send_n("GBYE", 4, &seconds, nullptr);
        client.close();
        return true;
    } catch (const Base::Exception& exception) {
        BASE_ERRLOG(ServerPackage, Base::Warning,
                    L"Command server on port >" << m_port << L"< could not be reached to stop it: "
                                                << exception.getMessage());
        return false;
    }
}

void CommandServer::acceptConnection(Base::ServerSocket& socket)
{
    socket.acceptConnection();
}

void CommandServer::run()
{
    Base::ServerSocket* socket = nullptr;
    int timeOutSeconds = DefaultReceiveTimeOutSeconds;
    {
        Base::MutexWrapper lock(m_stateMutex);
        socket = m_socket.get();
        timeOutSeconds = m_receiveTimeOutSeconds;
        m_loop = Loop::Serving;
        m_stateCondition.wakeAll();
    }
    for (;;) {
        Base::String failure;
        try {
            acceptConnection(*socket);
        } catch (const Base::Exception& exception) {
            failure = exception.getMessage();
            if (failure.empty()) {
                failure = L"accept failed";
            }
        }
        bool serve = false;
        bool failed = false;
        {
            Base::MutexWrapper lock(m_stateMutex);
            if (m_running && failure.empty()) {
                serve = true;
            } else if (m_running) {
                // Ended for good: accepting again would most likely fail the same way, at once.
                m_running = false;
                failed = true;
            }
        }
        if (failed) {
            BASE_ERRLOG(ServerPackage, Base::Warning,
                        L"Command server on port >" << m_port << L"< has stopped: " << failure);
        }
        if (serve) {
            serveConnection(*socket, timeOutSeconds);
        }
        if (failure.empty()) {
            try {
                socket->close();
            } catch (const Base::Exception&) {
                // The socket layer has logged it; the connection is gone either way.
            }
        }
        if (!serve) {
            break;
        }
    }
    Base::MutexWrapper lock(m_stateMutex);
    m_loop = Loop::Ended;
    m_stateCondition.wakeAll();
}

void CommandServer::serveConnection(Base::ServerSocket& socket, int timeOutSeconds)
{
    // One deadline for the whole command, so that a peer that trickles its bytes cannot hold the
    // server (and a stop waiting for it) any longer than a silent one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeOutSeconds);
    Base::SocketStream& stream = socket.getStream();
    const CommandFrame frame = readCommandFrame([&](char* buffer, size_t length) -> std::ptrdiff_t {
        const auto left = std::chrono::ceil<std::chrono::seconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            return -1;
        }
        const int32_t seconds = static_cast<int32_t>(left);
        return stream.recv(buffer, length, &seconds);
    });
    const QString fileList = handleCommandFrame(frame);
    if (fileList.isEmpty() || !m_receiver) {
        return;
    }
    try {
        m_receiver(fileList);
    } catch (const Base::Exception& exception) {
        BASE_ERRLOG(ServerPackage, Base::Error,
                    L"Command server could not queue >" << toBaseString(fileList) << L"<: " << exception.getMessage());
    } catch (const std::exception& exception) {
        BASE_ERRLOG(ServerPackage, Base::Error,
                    L"Command server could not queue >" << toBaseString(fileList) << L"<: "
                                                        << Base::String(exception.what(), false));
    }
}

}  // namespace Main
