#ifndef BASE_SOCKETSTREAM_H
#define BASE_SOCKETSTREAM_H

#include "Base/Threads/Mutex.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sys/types.h>

class ACE_SOCK_Stream;

namespace Base {

// One TCP connection. Every operation holds the stream's lock for its whole run, blocking
// ones included. Time-outs are whole seconds; a null time-out waits DefaultTimeOutSeconds,
// never without limit, so that a silent peer cannot hold the stream (and its lock) forever.
// Results are those of ACE: bytes moved, 0 when the peer has closed, -1 on error or
// time-out. Transfers never throw; a failure leaves a trace line.
class SocketStream {
public:
    static constexpr int32_t DefaultTimeOutSeconds = 60;

    SocketStream();
    // Does not close the connection: connections end with close().
    ~SocketStream();

    SocketStream(const SocketStream&) = delete;
    SocketStream& operator=(const SocketStream&) = delete;

    ssize_t recv(void* buffer, size_t length, int flags, const int32_t* timeOut) const;
    ssize_t recv(void* buffer, size_t length, const int32_t* timeOut) const;
    // `transferred` (may be null) receives the bytes moved before the call ended.
    ssize_t recv_n(void* buffer, size_t length, int flags, const int32_t* timeOut, uint32_t* transferred) const;
    ssize_t recv_n(void* buffer, size_t length, const int32_t* timeOut, uint32_t* transferred) const;
    ssize_t send(const void* buffer, size_t length, int flags, const int32_t* timeOut) const;
    ssize_t send(const void* buffer, size_t length, const int32_t* timeOut) const;
    ssize_t send_n(const void* buffer, size_t length, int flags, const int32_t* timeOut, uint32_t* transferred) const;
    ssize_t send_n(const void* buffer, size_t length, const int32_t* timeOut, uint32_t* transferred) const;
    ssize_t send_urg(const void* buffer, size_t length, const int32_t* timeOut) const;
    ssize_t recv_urg(void* buffer, size_t length, const int32_t* timeOut) const;

    int close_reader();
    int close_writer();
    int close();
    void dump() const;

    ACE_SOCK_Stream& getStream();
    // Switches Nagle's algorithm off on the connection.
    void setNoDelay();

private:
    template <class Operation> ssize_t transfer(const char* name, int callSite, Operation operation) const;

    std::unique_ptr<ACE_SOCK_Stream> m_stream;
    mutable Mutex m_mutex{true};
};

}  // namespace Base

#endif
