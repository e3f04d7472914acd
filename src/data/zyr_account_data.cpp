/*
 * Fills and empties an account slot, setting the texts together with their wire forms and deriving
 * both class fields from the server's class byte.
 */
#include "data/zyr_account_data.h"

#include "data/zyr_data_convert.h"

namespace quor {

void ZyrAccountData::Reset() {
    AccountID.clear();
    MainCharName.clear();
    AccountIDWire.Clear();
    MainCharNameWire.Clear();
    MainCharWorldIdx = 0;
    MainCharLevel = 0;
    // Zero is a valid class value, so an emptied slot needs -1.
    MainCharSvrClass = -1;
    MainCharBaseClass = -1;
    MainCharCharClass = -1;
}

void ZyrAccountData::SetData(const std::string& id, const std::string& charName, std::uint16_t world,
                             int level, int svrClass, const std::string&, int, int ticketState) {
    AccountID = id;
    MainCharName = charName;
    // A text that does not fit its field leaves the field unwritable: no request can carry it.
    (void)AccountIDWire.Set(id);
    (void)MainCharNameWire.Set(charName);
    MainCharWorldIdx = world;
    MainCharLevel = level;
    MainCharSvrClass = svrClass;
    MainCharTicketState = ticketState;
    // Only the low eight bits are converted. 0x13 has base 1 and step 3, giving base class 1 and
    // full class 18.
    const auto code = static_cast<std::uint8_t>(svrClass);
    MainCharBaseClass = static_cast<int>(ZyrDataConvert::ClassConvertBase(code));
    MainCharCharClass = static_cast<int>(ZyrDataConvert::ClassConvert(code));
}

}  // namespace quor
