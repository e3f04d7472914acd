#pragma once

#include <memory>

namespace asio {
class io_context;
}

namespace quor {

// One I/O thread running an Asio context, for the sockets of one connection manager. Every
// socket operation and completion runs on it. Stop() (and the destructor) ends the thread after
// the handlers already queued have run.
class NetIoThread {
public:
    NetIoThread();
    ~NetIoThread();
    NetIoThread(const NetIoThread&) = delete;
    NetIoThread& operator=(const NetIoThread&) = delete;

    asio::io_context& Context();
    // True on the I/O thread itself.
    bool OnThread() const;
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quor
