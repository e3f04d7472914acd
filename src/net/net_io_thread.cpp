/*
 * Runs one asio context on a thread of its own, from construction until Stop, which the destructor
 * also calls. A work guard keeps run() from returning while nothing is pending.
 */
#include "net/net_io_thread.h"

#include <asio.hpp>
#include <optional>
#include <thread>

namespace quor {

struct NetIoThread::Impl {
    asio::io_context context;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;
    std::thread::id id;
};

NetIoThread::NetIoThread() : impl_(std::make_unique<Impl>()) {
    impl_->work.emplace(impl_->context.get_executor());
    impl_->thread = std::thread([impl = impl_.get()] {
        for (;;) {
            try {
                // After a handler throws, run() may be entered again without a restart; a normal
                // return ends the loop.
                impl->context.run();
                break;
            } catch (...) {
                // A handler must not end the I/O thread; its connection shows the failure.
            }
        }
    });
    impl_->id = impl_->thread.get_id();
}

NetIoThread::~NetIoThread() { Stop(); }

asio::io_context& NetIoThread::Context() { return impl_->context; }

bool NetIoThread::OnThread() const { return std::this_thread::get_id() == impl_->id; }

void NetIoThread::Stop() {
    if (!impl_->thread.joinable()) return;
    impl_->work.reset();
    impl_->context.stop();
    // A thread cannot join itself, so a Stop made from a handler detaches it instead.
    if (OnThread()) {
        impl_->thread.detach();
    } else {
        impl_->thread.join();
    }
}

}  // namespace quor
