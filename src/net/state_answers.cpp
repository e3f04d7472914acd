/*
 * Turns raw answer frames into typed structs. A reader takes the head first, because its result or
 * count decides which records follow, then reads those through the same WireReader. It hands the
 * reader and the struct to FinishRead, which settles success or failure for the whole frame; that
 * is why the outcome of a run is mostly not tested on the spot.
 */
#include "net/state_answers.h"

#include "proto/wire_reader.h"

namespace quor {

std::optional<RegisteredSlotsAnswer> ReadRegisteredSlotsAnswer(std::span<const std::uint8_t> frame,
                                                               std::string* error) {
    WireReader r(frame);
    RegisteredSlotsAnswer a;
    // btResult is looked at only once the head was read. With any result but 1 no slot is read and
    // all 20 keep their initial values; the array's size sets the length of the run.
    if (r.Read(a.head) && a.head.btResult == 1)
        r.ReadRun(std::span<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA>(a.slots));
    return FinishRead(r, std::move(a), error);
}

std::optional<RegCharacterAnswer> ReadRegCharacterAnswer(std::span<const std::uint8_t> frame,
                                                         std::string* error) {
    WireReader r(frame);
    RegCharacterAnswer a;
    if (r.Read(a.head) && a.head.btResult == 1) r.Read(a.slot);
    return FinishRead(r, std::move(a), error);
}

std::optional<CharacterListAnswer> ReadCharacterListAnswer(std::span<const std::uint8_t> frame,
                                                           std::string* error) {
    WireReader r(frame);
    CharacterListAnswer a;
    // The count comes from the head just read: a btCharacterCount of 3 asks for three records.
    if (r.Read(a.head) && a.head.btResult == 1) r.ReadRun(a.characters, a.head.btCharacterCount);
    return FinishRead(r, std::move(a), error);
}

std::optional<CharacterAnswer> ReadCharacterAnswer(std::span<const std::uint8_t> frame, std::string* error) {
    WireReader r(frame);
    CharacterAnswer a;
    if (r.Read(a.head) && a.head.btResult == 1) r.ReadRun(std::span<EQUIITEMDATA>(a.equipment));
    return FinishRead(r, std::move(a), error);
}

std::optional<MobileItemInfoAnswer> ReadMobileItemInfoAnswer(std::span<const std::uint8_t> frame,
                                                             eGameType gameType, std::string* error) {
    WireReader r(frame);
    MobileItemInfoAnswer a;
    if (r.Read(a.head) && a.head.btResult == 1) {
        if (gameType == eGameType::DivazudeDevud) {
            // The count from the frame is overwritten so that head and tickets agree: a frame that
            // says 7 still has 50 tickets read, and the head then reports 50.
            a.head.btArrayCount = 50;
            std::uint8_t last = 0;
            // lastTowerFail is set only when both the run and the byte after it were read.
            if (r.ReadRun(a.tickets, 50) && r.Read(last)) a.lastTowerFail = last;
        } else {
            r.ReadRun(a.tickets, a.head.btArrayCount);
        }
    }
    return FinishRead(r, std::move(a), error);
}

std::optional<InventoryAllAnswer> ReadInventoryAllAnswer(std::span<const std::uint8_t> frame,
                                                         std::string* error) {
    WireReader r(frame);
    InventoryAllAnswer a;
    // This head's result is not tested: the records are read after any complete head.
    if (r.Read(a.head)) r.ReadRun(a.records, a.head.wMobileItemCount);
    return FinishRead(r, std::move(a), error);
}

}  // namespace quor
