#pragma once

// Message records to and from whole frames, for tests that script or read a peer's traffic.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "proto/net_util.h"

namespace testsupport {

// A message record's whole frame (record and runs), Size set.
template <class T, class... Runs>
std::vector<std::uint8_t> FrameOf(const T& record, const Runs&... runs) {
    auto f = quor::NetUtil::BuildFrame(record, runs...);
    EXPECT_TRUE(f.has_value());
    return f.value_or(std::vector<std::uint8_t>{});
}
// A fresh message record with its header filled in.
template <class T>
T Msg() {
    return quor::NetUtil::NewMessage<T>();
}
// The record at the head of a frame (a failed test and a default record if it does not fit).
template <class T>
T Read(const std::vector<std::uint8_t>& frame) {
    auto r = quor::NetUtil::PtrToStructure<T>(frame);
    EXPECT_TRUE(r.has_value());
    return r.value_or(T{});
}

}  // namespace testsupport
