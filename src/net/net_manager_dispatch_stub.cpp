// Default dispatchers until the answer handling is linked in: they only log what arrives.
#include "core/qlog.h"
#include "net/net_manager.h"

namespace quor {

__attribute__((weak)) bool NetManager::TranslateMainProtocol(const NetFrame& frame) {
    if (!frame) {
        Disconnect(false);
        return true;
    }
    auto code = NetUtil::ReadCode(*frame);
    QLOG(Level2, "main frame code:{} size:{}", code ? code->Code : -1, frame->size());
    return true;
}

__attribute__((weak)) bool NetManager::TranslateGameProtocol(const NetFrame& frame) {
    if (!frame) {
        Disconnect(false);
        return true;
    }
    auto code = NetUtil::ReadCode(*frame);
    QLOG(Level2, "game frame code:{} size:{}", code ? code->Code : -1, frame->size());
    return true;
}

}  // namespace quor
