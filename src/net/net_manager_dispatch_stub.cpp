// Defaults until the answer handling and the request builders are linked in: the dispatchers only
// log what arrives (and treat the empty entry as a loss).
#include "core/qlog.h"
#include "net/msg_catalogue.h"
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

__attribute__((weak)) bool NetManager::Send_E_C_REQ_CHARACTER(const std::string& straccountname,
                                                             const std::string& strcharname) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_CHARACTER>();
    if (!msg.Key.Set(keyId()) || !msg.accountname.Set(straccountname) || !msg.charName.Set(strcharname)) return false;
    return SendRecord(SERVER::Game, msg);
}

}  // namespace quor
