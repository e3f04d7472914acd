/*
 * The non-template part of WireReader: skipping bytes, and recording a failure that makes later
 * reads fail as well.
 */
#include "proto/wire_reader.h"

#include <fmt/format.h>

namespace quor {

bool WireReader::Skip(std::size_t bytes) {
    // Returning early keeps the first error's text.
    if (!ok_) return false;
    if (remaining() < bytes) return Fail("skipped bytes", bytes);
    pos_ += bytes;
    return true;
}

bool WireReader::Fail(std::string_view what, std::size_t need) {
    // pos_ stays put, so offset() below reports where the value that did not fit begins.
    ok_ = false;
    error_ = fmt::format("{} of {} bytes at offset {} runs past the end of a {}-byte frame", what, need,
                         offset(), length());
    return false;
}

bool WireReader::FailRun(std::string_view what, std::size_t each, std::size_t count) {
    ok_ = false;
    error_ = fmt::format("{} x {} ({} bytes each) at offset {} runs past the end of a {}-byte frame", count,
                         what, each, offset(), length());
    return false;
}

}  // namespace quor
