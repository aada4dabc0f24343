#include "PlugIns/VamasOut/HandOver/CasaXpsHandOver.h"

#include "Base/Core/Exception.h"
#include "Base/Sockets/ClientSocket.h"
#include "Base/Sockets/SocketCommunicationException.h"
#include "Base/Sockets/SocketStream.h"
#include "Base/System/Launcher.h"
#include "Base/System/Process.h"
#include "Base/Threads/Thread.h"
#include "Base/Values/Integer.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/VamasOut/HandOver/CasaReply.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace PlugIn {

namespace {

Base::String environmentText(const wchar_t* name)
{
    const char* value = std::getenv(Base::String(name).getString(false).c_str());
    return value == nullptr ? Base::String() : Base::String(value, false);
}

constexpr int maxPort = 65535;

using CasaClock = std::chrono::steady_clock;

// Whole seconds left until the deadline, at least one while any time is left; 0 when none is.
int32_t secondsLeft(CasaClock::time_point deadline)
{
    const auto left = deadline - CasaClock::now();
    if (left <= CasaClock::duration::zero()) {
        return 0;
    }
    return static_cast<int32_t>(std::max<long long>(
        1, std::chrono::duration_cast<std::chrono::seconds>(left + std::chrono::milliseconds(999)).count()));
}

bool sendLine(Base::SocketStream& stream, const std::string& line, int32_t seconds)
{
    return stream.send_n(line.data(), line.size(), &seconds, nullptr) == static_cast<ssize_t>(line.size());
}

}  // namespace

const wchar_t* const CasaXpsHandOver::folderVariable = L"KESTRELLE_CASA_XPS_LOCATION";
const wchar_t* const CasaXpsHandOver::portVariable = L"KESTRELLE_CASA_XPS_PORT";

CasaXpsHandOver::CasaXpsHandOver() : CasaXpsHandOver(environmentText(folderVariable), environmentText(portVariable))
{
}

CasaXpsHandOver::CasaXpsHandOver(Base::String programFolder, Base::String portText)
    : m_programName("CasaXPS", true), m_programFolder(std::move(programFolder)), m_portText(std::move(portText))
{
}

CasaXpsHandOver::~CasaXpsHandOver() = default;

void CasaXpsHandOver::setWaitSeconds(int processSeconds, int replySeconds)
{
    m_processSeconds = processSeconds;
    m_replySeconds = replySeconds;
}

void CasaXpsHandOver::reset()
{
    m_connection.reset();
}

void CasaXpsHandOver::shutDown()
{
    if (m_connection == nullptr) {
        return;
    }
    try {
        m_connection->close();
    } catch (const Base::SocketCommunicationException&) {
        // Closed already after the last file: nothing is left open.
    }
    m_connection.reset();
}

bool CasaXpsHandOver::forward(Kestrelle::Session& session, const Base::String& path,
                              const std::function<bool()>& isRunning)
{
    if (m_programFolder.empty() || m_portText.empty()) {
        return false;
    }
    // A text that is no number throws: the exporter reports it with the file it was about to hand over.
    const int port = Base::Integer(m_portText).toInt();
    if (port <= 0) {
        return false;
    }
    // A TCP port has 16 bits: a larger number would be cut down to another port, where some other
    // program may listen. The path ends its request line: one that breaks the line would send lines of
    // its own.
    if (port > maxPort || path.find_first_of(L"\r\n") != Base::String::npos) {
        session.addMessage(L"Error when trying to forward >" + path + L"< to CasaXPS");
        return false;
    }
    bool cancelled = false;
    bool confirmed = false;
    bool exchanged = false;
    if (ensureRunning(isRunning, cancelled)) {
        if (m_connection == nullptr) {
            // The loopback address: CasaXPS runs on this machine, and no other host is asked.
            m_connection = std::make_unique<Base::ClientSocket>(L"127.0.0.1", port, true);
        }
        exchanged = exchange(path, confirmed);
    }
    if (!cancelled && (!exchanged || !confirmed)) {
        session.addMessage(L"Error when trying to forward >" + path + L"< to CasaXPS");
    }
    return confirmed;
}

bool CasaXpsHandOver::ensureRunning(const std::function<bool()>& isRunning, bool& cancelled)
{
    const Base::String processName = m_programName + L".exe";
    if (Base::Process().isActiveProcess(processName)) {
        return true;
    }
    try {
        // Started directly, without a shell: the folder's text never becomes a command.
        Base::Launcher launcher(m_programFolder + L"/" + m_programName, std::vector<Base::String>());
        launcher.launch(false);
    } catch (const Base::Exception&) {
        return false;
    }
    switch (waitForProcess(isRunning)) {
    case Wait::Found: return true;
    case Wait::Cancelled: cancelled = true; return false;
    case Wait::TimedOut: return false;
    }
    return false;
}

CasaXpsHandOver::Wait CasaXpsHandOver::waitForProcess(const std::function<bool()>& isRunning)
{
    const Base::String processName = m_programName + L".exe";
    const CasaClock::time_point deadline = CasaClock::now() + std::chrono::seconds(m_processSeconds);
    for (;;) {
        if (Base::Process().isActiveProcess(processName)) {
            return Wait::Found;
        }
        // A second between the tests, in slices short enough to see a cancel at once.
        for (int slice = 0; slice < 10; ++slice) {
            if (isRunning && !isRunning()) {
                return Wait::Cancelled;
            }
            if (CasaClock::now() >= deadline) {
                return Wait::TimedOut;
            }
            Base::Thread::usleep(100);
        }
    }
}

bool CasaXpsHandOver::exchange(const Base::String& path, bool& confirmed)
{
    try {
        // The reply wait covers the connect too: a peer that listens but never takes the connection
        // would otherwise hold every file for the socket's much longer default.
        const CasaClock::time_point deadline = CasaClock::now() + std::chrono::seconds(m_replySeconds);
        m_connection->connect(std::max<int32_t>(1, secondsLeft(deadline)));
        Base::SocketStream& stream = m_connection->getStream();
        bool healthy = sendLine(stream, Base::String(L"OPEN_VAMASFILE " + path + L"\r\n").getString(true),
                                std::max<int32_t>(1, secondsLeft(deadline)));
        CasaReply reply;
        while (healthy && reply.getState() == CasaReply::Reading) {
            int32_t seconds = secondsLeft(deadline);
            if (seconds == 0) {
                healthy = false;
                break;
            }
            char buffer[512];
            const ssize_t received = stream.recv(buffer, sizeof buffer, &seconds);
            if (received <= 0) {
                // Closed by the peer, failed, or nothing within the time left.
                healthy = false;
            } else {
                reply.add(buffer, static_cast<size_t>(received));
            }
        }
        confirmed = reply.isConfirmed();
        if (healthy) {
            sendLine(stream, "DISCONNECT\r\n", std::max<int32_t>(1, secondsLeft(deadline)));
        }
        Base::Thread::usleep(static_cast<unsigned long>(m_closePause));
        m_connection->close();
        return healthy;
    } catch (const Base::SocketCommunicationException&) {
        return false;
    }
}

}  // namespace PlugIn
