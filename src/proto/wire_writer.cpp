/*
 * Closes a frame and records failures for the writer's Write calls. A failure clears ok_ and
 * leaves pos_ alone, so size() in the message is the offset where the refused value would have
 * begun.
 */
#include "proto/wire_writer.h"

#include <fmt/format.h>

#include <cstring>

namespace quor {

namespace {
constexpr std::size_t kFrameHeaderBytes = 8;  // Size and Code
}

// The size counts the whole frame, the header included, and overwrites the first four bytes.
std::size_t WireWriter::FinishFrame() {
    if (!ok_) return 0;
    const std::size_t n = size();
    if (n < kFrameHeaderBytes) {
        Fail("frame header", kFrameHeaderBytes);
        return 0;
    }
    wire::Store(static_cast<std::int32_t>(n), begin_);
    return n;
}

bool WireWriter::Fail(std::string_view what, std::size_t need) {
    ok_ = false;
    error_ = fmt::format("{} of {} bytes does not fit at offset {} of a {}-byte buffer", what, need, size(),
                         static_cast<std::size_t>(end_ - begin_));
    return false;
}

bool WireWriter::FailText(std::string_view what, std::size_t units) {
    ok_ = false;
    error_ = fmt::format("{} holds a text that does not fit its field ({} UTF-16 units, or not UTF-8)", what,
                         units);
    return false;
}

}  // namespace quor
