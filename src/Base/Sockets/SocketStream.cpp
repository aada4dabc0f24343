#include "Base/Sockets/SocketStream.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

#include <ace/OS_NS_string.h>
#include <ace/SOCK_Stream.h>
#include <ace/Time_Value.h>

#include <netinet/in.h>
#include <netinet/tcp.h>

#include <cerrno>
#include <climits>

namespace Base {

namespace {

ACE_Time_Value toTimeValue(const int32_t* timeOut)
{
    const int32_t seconds = timeOut ? *timeOut : SocketStream::DefaultTimeOutSeconds;
    return ACE_Time_Value(seconds > 0 ? seconds : 0);
}

void storeTransferred(uint32_t* transferred, size_t count)
{
    if (transferred) {
        *transferred = count > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(count);
    }
}

}  // namespace

SocketStream::SocketStream() : m_stream(std::make_unique<ACE_SOCK_Stream>())
{
}

SocketStream::~SocketStream() = default;

template <class Operation> ssize_t SocketStream::transfer(const char* name, int callSite, Operation operation) const
{
    MutexWrapper lock(m_mutex);
    const ssize_t result = operation();
    if (result < 0) {
        const int error = errno;
        BASE_TRACE(getPackageName(), Error,
                   L"Socket operation (Base::SocketStream::" << String(name, false) << L"/" << callSite
                                                             << L") failed with hint code >"
                                                             << String(ACE_OS::strerror(error), false) << L"<");
    }
    return result;
}

ssize_t SocketStream::recv(void* buffer, size_t length, int flags, const int32_t* timeOut) const
{
    const ACE_Time_Value limit = toTimeValue(timeOut);
    return transfer("recv", 61, [&] { return m_stream->recv(buffer, length, flags, &limit); });
}

ssize_t SocketStream::recv(void* buffer, size_t length, const int32_t* timeOut) const
{
    const ACE_Time_Value limit = toTimeValue(timeOut);
    return transfer("recv", 84, [&] { return m_stream->recv(buffer, length, &limit); });
}

ssize_t SocketStream::recv_n(void* buffer, size_t length, int flags, const int32_t* timeOut,
                             uint32_t* transferred) const
{
    const ACE_Time_Value limit = toTimeValue(timeOut);
    size_t moved = 0;
    const ssize_t result =
        transfer("recv_n", 108, [&] { return m_stream->recv_n(buffer, length, flags, &limit, &moved); });
    storeTransferred(transferred, moved);
    return result;
}

ssize_t SocketStream::recv_n(void* buffer, size_t length, const int32_t* timeOut, uint32_t* transferred) const
{
    const ACE_Time_Value limit = toTimeValue(timeOut);
    size_t moved = 0;
    const ssize_t result = transfer("recv_n", 131, [&] { return m_stream->recv_n(buffer, length, &limit, &moved); });
    storeTransferred(transferred, moved);
    return result;
}

ssize_t SocketStream::send(const void* buffer, size_t length, int flags, const int32_t* timeOut) const
{
    const ACE_Time_Value limit = toTimeValue(timeOut);
    return transfer("send", 154, [&] { return m_stream->send(buffer, length, flags | MSG_NOSIGNAL, &limit); });
}

ssize_t SocketStream::send(const void* buffer, size_t length, const int32_t* timeOut) const
{
    const ACE_Time_Value limit = toTimeValue(timeOut);
    return transfer("send", 177, [&] { return m_stream->send(buffer, length, MSG_NOSIGNAL, &limit); });
}

ssize_t SocketStream::send_n(const void* buffer, size_t length, int flags, const int32_t* timeOut,
                             uint32_t* transferred) const
{
    const ACE_Time_Value limit = toTimeValue(timeOut);
    size_t moved = 0;
    const ssize_t result =
        transfer("send_n", 201, [&] { return m_stream->send_n(buffer, length, flags | MSG_NOSIGNAL, &limit, &moved); });
    storeTransferred(transferred, moved);
    return result;
}

ssize_t SocketStream::send_n(const void* buffer, size_t length, const int32_t* timeOut, uint32_t* transferred) const
{
    const ACE_Time_Value limit = toTimeValue(timeOut);
    size_t moved = 0;
    const ssize_t result =
        transfer("send_n", 225, [&] { return m_stream->send_n(buffer, length, MSG_NOSIGNAL, &limit, &moved); });
    storeTransferred(transferred, moved);
    return result;
}

ssize_t SocketStream::send_urg(const void* buffer, size_t length, const int32_t* timeOut) const
{
    const ACE_Time_Value limit = toTimeValue(timeOut);
    return transfer("send_urg", 248, [&] { return m_stream->send_urg(buffer, length, &limit); });
}

ssize_t SocketStream::recv_urg(void* buffer, size_t length, const int32_t* timeOut) const
{
    const ACE_Time_Value limit = toTimeValue(timeOut);
    return transfer("recv_urg", 271, [&] { return m_stream->recv_urg(buffer, length, &limit); });
}

int SocketStream::close_reader()
{
    MutexWrapper lock(m_mutex);
    return m_stream->close_reader();
}

int SocketStream::close_writer()
{
    MutexWrapper lock(m_mutex);
    return m_stream->close_writer();
}

int SocketStream::close()
{
    MutexWrapper lock(m_mutex);
    return m_stream->close();
}

void SocketStream::dump() const
{
    MutexWrapper lock(m_mutex);
    m_stream->dump();
}

ACE_SOCK_Stream& SocketStream::getStream()
{
    return *m_stream;
}

void SocketStream::setNoDelay()
{
    MutexWrapper lock(m_mutex);
    int on = 1;
    m_stream->set_option(IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace Base
