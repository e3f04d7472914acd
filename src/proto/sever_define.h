#pragma once

#include <cstdint>

namespace quor {

// Protocol constants shared with the servers.
struct SeverDefine {
    static constexpr int MAX_LOGIN_ID_SIZE = 10;
    static constexpr int MAX_PASSWORD_SIZE = 20;
    static constexpr int SIZE_PROTOCOLVERSION = 5;
    static constexpr int SIZE_PROTOCOLSERIAL = 16;
    // Equipment records that follow the character answer.
    static constexpr int EQUIPMENT_LENGTH = 12;
    // World index sent with the character-list request unless the configuration picks the server.
    static constexpr std::uint16_t TEST_WOLRD = 1;
};

}  // namespace quor
