#pragma once

// Shared preamble of the message records: Header, Code and the record's PacketType.

#include <cstdint>

#include "proto/msg_header.h"
#include "proto/packet_type.h"
#include "proto/wire_traits.h"

// Header and Code of a record with a code of its own; Code starts at that value.
#define QUOR_MSG_PREAMBLE(code)                                           \
    static constexpr ::quor::PacketType kCode = ::quor::PacketType::code; \
    ::quor::MSG_HEADER Header;                                            \
    std::int32_t Code = static_cast<std::int32_t>(kCode);

// Header and Code of a record without a code of its own (declared, or read under other codes).
#define QUOR_MSG_PREAMBLE_NO_CODE \
    ::quor::MSG_HEADER Header;    \
    std::int32_t Code = 0;
