/*
 * Keeps a character's shown parts, inventory records, buff additions and ticket order consistent.
 * Wearing starts from a record: its item row is looked up, PlaceOf picks a body or attach slot
 * from the item and from what is already shown, and SetParts writes a part that shares the record.
 * Taking off goes back to the look held in the Basic arrays. Adding and removing work on the stack
 * counts inside the shared records of Inven, so a worn part sees those changes too. SetTables has
 * to run before items can be added or worn, and the default looks have to be set before a reset
 * can restore them.
 */
#include "data/char_data.h"

#include <algorithm>

#include "data/game_table.h"
#include "data/item_support.h"
#include "data/mobile_item_data.h"
#include "data/zyr_online_data_table.h"

namespace quor {
namespace {

constexpr int A(eATTACHPART e) { return static_cast<int>(e); }

// Copies just the three fields that define a look. ItemSlot, ExtOption and data are not touched,
// so a caller resetting a part has to deal with those separately.
void CopyLook(PartData& to, const PartData& from) {
    to.ItemType = from.ItemType;
    to.ItemIndex = from.ItemIndex;
    to.Level = from.Level;
}

bool SameLook(const PartData& a, const PartData& b) {
    return a.ItemType == b.ItemType && a.ItemIndex == b.ItemIndex && a.Level == b.Level;
}

}  // namespace

// Sets BaseClass but not Class, which keeps its initial value until assigned. The placing rules
// below read BaseClass.
CharData::CharData(std::int64_t id, eCLASS_TYPE type, int level, std::string hanName)
    : UID(id), BaseClass(type), Level(level), HanName(std::move(hanName)) {}

// The character shares ownership, so both tables stay alive as long as it does. Records already in
// Inven are not rebuilt when the tables change.
void CharData::SetTables(std::shared_ptr<const GameTable> game,
                         std::shared_ptr<const ZyrOnlineDataTable> items) {
    game_ = std::move(game);
    items_ = std::move(items);
}

// ---------------------------------------------------------------------------------------------
// Buffs

void CharData::AddBuff(eBuffType type) {
    // Each case assigns rather than adds, so buffs of one kind do not pile up: a second attack
    // buff replaces the first, flat or percentage. The totals read these values only while the
    // matching indicator runs.
    switch (type) {
        case eBuffType::Buff_PowerUp:
            AddAttackDamageMin = 500;
            AddAttackDamageMax = 500;
            break;
        case eBuffType::Buff_DefenseUp:
            AddDefense = 500;
            break;
        case eBuffType::Buff_PowerUp_Percentage:
            // The percentage is taken from the plain value at this moment and does not follow
            // later changes of it. The cast drops the fraction: a minimum of 333 gives 49.95,
            // stored as 49.
            AddAttackDamageMin = static_cast<int>(static_cast<float>(AttackDamageMin) * 0.15f);
            AddAttackDamageMax = static_cast<int>(static_cast<float>(AttackDamageMax) * 0.15f);
            break;
        case eBuffType::Buff_DefenseUp_Percentage:
            AddDefense = static_cast<int>(static_cast<float>(Defense) * 0.15f);
            break;
    }
}

void CharData::DelBuff(eBuffType type) {
    // The flat and percentage forms share the same fields, so ending either one clears the
    // addition whichever of the two set it.
    switch (type) {
        case eBuffType::Buff_DefenseUp:
        case eBuffType::Buff_DefenseUp_Percentage:
            AddDefense = 0;
            break;
        case eBuffType::Buff_PowerUp:
        case eBuffType::Buff_PowerUp_Percentage:
            AddAttackDamageMin = 0;
            AddAttackDamageMax = 0;
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Default look and parts

void CharData::SetBodyPart(eBODYPART e, int type, int index, int level) {
    // Writes the shown part and the stored default together, so a later SetBodyDefaultPart returns
    // to this look. A record already attached to the shown part is not removed here.
    for (PartData* p : {&Body(e), &BasicBodyPart[static_cast<int>(e)]}) {
        p->ItemType = type;
        p->ItemIndex = index;
        p->Level = level;
    }
}

void CharData::SetAttachPart(eATTACHPART e, int type, int index, int level) {
    // Same double write as SetBodyPart; IsDefaultAttached also compares against the default stored
    // here.
    for (PartData* p : {&Attach(e), &BasicAttachPart[A(e)]}) {
        p->ItemType = type;
        p->ItemIndex = index;
        p->Level = level;
    }
}

void CharData::SetBodyDefaultPart(eBODYPART e) {
    // Rest() has to come before the copy: CopyLook writes only type, index and level, and a reset
    // afterwards would undo them.
    Body(e).Rest();
    CopyLook(Body(e), BasicBodyPart[static_cast<int>(e)]);
}

void CharData::SetAttachDefaultPart(eATTACHPART e) {
    Attach(e).Rest();
    CopyLook(Attach(e), BasicAttachPart[A(e)]);
}

void CharData::ClearAllEquipment() {
    for (int i = 0; i < kBodyPartCount; ++i) SetBodyDefaultPart(static_cast<eBODYPART>(i));
    for (int i = 0; i < kAttachPartCount; ++i) SetAttachDefaultPart(static_cast<eATTACHPART>(i));
}

// A place whose default has index -1 has no default look and counts as default whatever it shows.
// Otherwise type, index and level must all match, so the same item at another level is not the
// default.
bool CharData::IsDefaultAttached(eATTACHPART e) const {
    const PartData& def = BasicAttachPart[A(e)];
    return def.ItemIndex == -1 || SameLook(Attach(e), def);
}

// Chooses the slot without changing anything. The answer depends on the parts shown now, so the
// same item can get a different place after another one was worn. Types 0 to 5 are the hand-held
// ones and are settled first; the rest depend on the type, and for a helper on its index. A
// default Place, with slot -1, means the type cannot be worn.
CharData::Place CharData::PlaceOf(int type, int index, int itemSlot, bool brawlerOnly, bool lookup) const {
    auto attach = [](eATTACHPART e) { return Place{false, A(e)}; };
    if (type >= 0 && type <= 5) {
        // Tested before the hand rules, so a bow with slot 1 goes to TEMP01 for every class and
        // never takes the left hand.
        if (type == static_cast<int>(ITEM_TYPE::BOW) && itemSlot == 1) return attach(eATTACHPART::TEMP01);
        eATTACHPART hand = itemSlot == 1 ? eATTACHPART::WEAPON_L : eATTACHPART::WEAPON_R;
        // Looking up uses a narrower rule than wearing: for a Spellblade or Reaver with a filled
        // right hand and a free left one, wearing picks WEAPON_L while the lookup still answers
        // WEAPON_R.
        const bool dualWielder =
            lookup ? BaseClass == eCLASS_TYPE::CLASS_Warrior
                   : (BaseClass == eCLASS_TYPE::CLASS_Warrior || BaseClass == eCLASS_TYPE::CLASS_Spellblade ||
                      BaseClass == eCLASS_TYPE::CLASS_Reaver);
        // A second right-hand weapon moves to the left when the right hand holds a worn record and
        // neither the left hand nor the shield shows an item. Testing data rather than ItemIndex
        // matters: a default look in the right hand has no record and does not push the new weapon
        // aside. Example: a Warrior's first weapon goes to WEAPON_R, the second to WEAPON_L, and a
        // third to WEAPON_R again, replacing the first.
        if (dualWielder && hand == eATTACHPART::WEAPON_R && Attach(eATTACHPART::WEAPON_R).data &&
            Attach(eATTACHPART::WEAPON_L).ItemIndex == -1 && Attach(eATTACHPART::SHIELD).ItemIndex == -1)
            hand = eATTACHPART::WEAPON_L;
        // Brawler-only weapons have their own pair of places. One with slot 1 goes left; another
        // goes right, unless the right already holds a record and the left still shows its
        // default. Weapons other classes can use as well take the ordinary hand chosen above.
        if (BaseClass == eCLASS_TYPE::CLASS_Brawler && brawlerOnly) {
            if (itemSlot == 1) return attach(eATTACHPART::BR_WEAPON_L);
            if (Attach(eATTACHPART::BR_WEAPON_R).data && IsDefaultAttached(eATTACHPART::BR_WEAPON_L))
                return attach(eATTACHPART::BR_WEAPON_L);
            return attach(eATTACHPART::BR_WEAPON_R);
        }
        return attach(hand);
    }
    switch (static_cast<ITEM_TYPE>(type)) {
        case ITEM_TYPE::SHIELD:
            return attach(eATTACHPART::SHIELD);
        case ITEM_TYPE::HELPER:
            // Index 30 is worn in the wing place, but the lookup searches the helper place for it.
            return attach(index == 30 && !lookup ? eATTACHPART::WING : eATTACHPART::HELPER);
        case ITEM_TYPE::WING:
            return attach(eATTACHPART::WING);
        case ITEM_TYPE::HELM:
        case ITEM_TYPE::ARMOR:
        case ITEM_TYPE::PANTS:
        case ITEM_TYPE::GLOVES:
        case ITEM_TYPE::BOOTS:
            // The subtraction turns the item type into a body slot, so these five item types and
            // the eBODYPART values must keep the same order.
            return Place{true, type - 6};
        default:
            return Place{};
    }
}

// All checks come before the first write, so a false result leaves every part as it was. Use of
// the record is neither read nor changed here.
bool CharData::SetParts(const ItemPtr& record) {
    if (!record || !items_) return false;
    const int type = record->ItemType();
    const int index = record->ItemIndex();
    if (type < 0) return false;
    const auto* row = items_->FindItem(type, index);
    if (!row) return false;
    const bool brawlerOnly = ItemSupport::IsClassOnlyItem(eCLASS_TYPE::CLASS_Brawler, *row);
    const Place place = PlaceOf(type, index, row->ItemSlot, brawlerOnly, false);
    // PartAt indexes the arrays without a range check, so a missing place has to be turned away
    // first.
    if (place.slot < 0) return false;

    PartData part;
    part.ItemType = type;
    part.ItemIndex = index;
    part.ItemSlot = row->ItemSlot;
    part.Level = record->ItemLevel;
    part.data = record;

    // A shield and a left-hand weapon exclude each other: wearing the shield returns WEAPON_L to
    // its default look. The other direction is covered in PlaceOf, which does not move a weapon to
    // the left while a shield is shown.
    if (type == static_cast<int>(ITEM_TYPE::SHIELD)) SetAttachDefaultPart(eATTACHPART::WEAPON_L);
    const bool brawlerPlace = !place.body && (place.slot == A(eATTACHPART::BR_WEAPON_L) ||
                                              place.slot == A(eATTACHPART::BR_WEAPON_R));
    PartData& target = PartAt(place);
    // ExtOption belongs to the place and not to the record, so it is carried over before the whole
    // part is overwritten.
    part.ExtOption = target.ExtOption;
    target = std::move(part);
    // With a weapon in the Brawler places the ordinary hands are emptied, without bringing back
    // their default look.
    if (brawlerPlace) {
        Attach(eATTACHPART::WEAPON_L).Rest();
        Attach(eATTACHPART::WEAPON_R).Rest();
    }
    return true;
}

// List order matters, because each worn record influences the place of the next: of two one-handed
// Warrior weapons the earlier goes right and the later left. Nothing is reset beforehand, so parts
// worn earlier stay unless a record replaces them; ClearAllEquipment gives a clean start.
bool CharData::SetEquipmentByInventory() {
    bool any = false;
    // Copy: wearing never changes the list, but keep the walk independent of it.
    const ItemList list = Inven;
    for (const auto& r : list)
        if (r && r->Use != 0 && SetParts(r)) any = true;
    return any;
}

bool CharData::DefaultPartsDataEquipmented(const ItemPtr& record) {
    if (!record || record->Use == 1) return false;
    const int type = record->ItemType();
    const int index = record->ItemIndex();
    // InvenNum is compared as well as type and index, so of two equal items only the one from this
    // inventory slot is taken off. A part showing its default look has no record and never
    // matches.
    auto shows = [&](const PartData& p) {
        return p.ItemType == type && p.ItemIndex == index && p.data && p.data->InvenNum == record->InvenNum;
    };
    for (int i = 0; i < kBodyPartCount; ++i)
        if (shows(BodyPart[i])) {
            SetBodyDefaultPart(static_cast<eBODYPART>(i));
            return true;
        }
    for (int i = 0; i < kAttachPartCount; ++i)
        if (shows(AttachPart[i])) {
            SetAttachDefaultPart(static_cast<eATTACHPART>(i));
            return true;
        }
    return false;
}

// Runs the same steps as SetParts but with the lookup rules, and changes nothing. None can mean a
// missing row, no place for the type, or a place without a worn record.
CharData::ItemPtr CharData::GetMobileItemDataParts(const ItemPtr& record) const {
    if (!record || !items_) return nullptr;
    const int type = record->ItemType();
    const int index = record->ItemIndex();
    if (type < 0) return nullptr;
    const auto* row = items_->FindItem(type, index);
    if (!row) return nullptr;
    const bool brawlerOnly = ItemSupport::IsClassOnlyItem(eCLASS_TYPE::CLASS_Brawler, *row);
    const Place place = PlaceOf(type, index, row->ItemSlot, brawlerOnly, true);
    if (place.slot < 0) return nullptr;
    return PartAt(place).data;
}

// ---------------------------------------------------------------------------------------------
// Inventory

CharData::ItemPtr CharData::NewRecord(int slot, int itemnum, int level, int count, int overlab,
                                      int use) const {
    // The table pointer is null when no equipment table was set.
    return std::make_shared<MobileItemData>(slot, itemnum, level, count, overlab, use, game_.get());
}

// Shared by both counted ways of adding. With `local` a unit may join any stack of the item and a
// new record is numbered by the list size; otherwise only stacks in slotIndex are filled and new
// records get that number. Example with a stack size of 20 and one stack of 15: adding 50 fills it
// with 5 single units, then appends records of 20, 20 and 5.
void CharData::AddUnits(int slotIndex, int itemnum, int level, int itemcount, int use, bool local) {
    if (!items_) return;
    const auto* row = items_->FindItem(GetItemType(itemnum), GetItemIndex(itemnum));
    if (!row) return;
    itemcount = std::max(itemcount, 0);
    const int overlap = row->Overlap;
    int added = 0;
    do {
        // Worked out again on each pass, since the list grows with every appended record.
        const int slot = local ? static_cast<int>(Inven.size()) : slotIndex;
        // A row without a stack size gives one record per unit. The `continue` jumps to the loop
        // condition, so the count is still checked.
        if (overlap <= 0) {
            Inven.push_back(NewRecord(slot, itemnum, level, 1, 0, use));
            added += 1;
            continue;
        }
        // Stacks are matched by item number and not by level, so a joining unit takes on the level
        // of the stack it enters.
        auto room = std::find_if(Inven.begin(), Inven.end(), [&](const ItemPtr& r) {
            return r->ItemNum == itemnum && (local || r->InvenNum == slotIndex) &&
                   r->ItemCount + 1 <= overlap;
        });
        if (room != Inven.end()) {
            (*room)->ItemCount += 1;
            added += 1;
        } else {
            // The rest that is still to be added is cut to one full stack; the next pass handles
            // what remains.
            const int units = std::min(itemcount - added, overlap);
            Inven.push_back(NewRecord(slot, itemnum, level, units, overlap, use));
            added += units;
        }
    } while (added < itemcount);
}

void CharData::AddInventory(int slotIndex, int itemnum, int level, int itemcount, int use) {
    AddUnits(slotIndex, itemnum, level, itemcount, use, false);
}

void CharData::AddInven(int itemnum, int level) {
    if (!items_) return;
    const auto* row = items_->FindItem(GetItemType(itemnum), GetItemIndex(itemnum));
    if (!row) return;
    // One unit joins the first stack with room; without one, or for an item that does not stack,
    // it becomes a new record with Use 0.
    if (row->Overlap > 0) {
        auto room = std::find_if(Inven.begin(), Inven.end(), [&](const ItemPtr& r) {
            return r->ItemNum == itemnum && r->ItemCount + 1 <= row->Overlap;
        });
        if (room != Inven.end()) {
            (*room)->ItemCount += 1;
            return;
        }
    }
    Inven.push_back(NewRecord(static_cast<int>(Inven.size()), itemnum, level, 1, 0, 0));
}

void CharData::AddInven(int itemnum, int level, int cnt) { AddUnits(0, itemnum, level, cnt, 0, true); }

void CharData::RemoveInventory(const ItemPtr& record) {
    // Compares pointers, not contents: an equal record held in another object removes nothing.
    auto it = std::find(Inven.begin(), Inven.end(), record);
    if (it != Inven.end()) Inven.erase(it);
}

void CharData::RemoveItem(const ItemPtr& record) {
    if (!record) return;
    // The stack is found by InvenNum alone, and with two or more units it just loses one. The last
    // unit sets the count to 0, which other holders of the record can see, and then the record
    // leaves the list.
    auto it = std::find_if(Inven.begin(), Inven.end(),
                           [&](const ItemPtr& r) { return r->InvenNum == record->InvenNum; });
    if (it != Inven.end() && (*it)->ItemCount >= 2) {
        (*it)->ItemCount -= 1;
        return;
    }
    if (it != Inven.end() && (*it)->ItemCount == 1) (*it)->ItemCount = 0;
    RemoveInventory(record);
}

// Takes units from the records in list order and returns how many it got, which is less than cnt
// when there are too few. Example: stacks of 3 and 5 with cnt 4 give 3 and 1; the first record is
// removed and the second keeps 4.
int CharData::RemoveItemCount(int itemnum, int cnt) {
    if (cnt <= 0) return 0;  // nothing wanted: no record gives anything
    int taken = 0;
    int wanted = cnt;
    bool found = false;
    for (const auto& r : Inven) {
        if (r->ItemNum != itemnum) continue;
        found = true;
        int given;
        if (r->ItemCount >= 1) {
            given = std::min(r->ItemCount, wanted);
            r->ItemCount -= given;
            // -1 marks a used-up record for removal after the loop, as erasing here would
            // invalidate the iteration. Zero cannot be the mark, because a record with count 0
            // still stands for one unit, as the branch below shows.
            if (r->ItemCount == 0) r->ItemCount = -1;
        } else {
            given = 1;
            r->ItemCount = -1;
        }
        taken += given;
        wanted -= given;
        if (wanted <= 0) break;
    }
    if (!found) return 0;
    std::erase_if(Inven, [](const ItemPtr& r) { return r->ItemCount == -1; });
    return taken;
}

// Makes InvenNum equal to the list position again. Removing records does not renumber the others,
// so gaps remain until this is called.
void CharData::ReSortInven() {
    for (std::size_t i = 0; i < Inven.size(); ++i) Inven[i]->InvenNum = static_cast<int>(i);
}

// The result shares its records with Inven, so changing a count through it changes the inventory.
CharData::ItemList CharData::GetItemDatasInven(int type, int index) const {
    const int num = GetItemNum(type, index);
    ItemList out;
    for (const auto& r : Inven)
        if (r->ItemNum == num) out.push_back(r);
    return out;
}

CharData::ItemList CharData::GetItemDatasInven(eConsumeItem item) const {
    return GetItemDatasInven(static_cast<int>(ITEM_TYPE::QUOR), ConsumeItemIndex(item));
}

int CharData::GetMobileDatasInvenItemCount(eConsumeItem item) const {
    return GetNumList(GetItemDatasInven(item));
}

int CharData::GetNumList(const ItemList& list) {
    int n = 0;
    // A record with a count of zero or less stands for one unit, the same rule as in
    // RemoveItemCount.
    for (const auto& r : list)
        if (r) n += r->ItemCount > 0 ? r->ItemCount : 1;
    return n;
}

// Counts the first record matching both item number and slot, and gives 0 when none does;
// GetNumInvenAll sums over every slot.
int CharData::GetNumInven(const MobileItemData& record) const {
    for (const auto& r : Inven)
        if (r->ItemNum == record.ItemNum && r->InvenNum == record.InvenNum) return std::max(r->ItemCount, 1);
    return 0;
}

int CharData::GetNumInvenAll(const MobileItemData& record) const {
    int n = 0;
    for (const auto& r : Inven)
        if (r->ItemNum == record.ItemNum) n += std::max(r->ItemCount, 1);
    return n;
}

// ---------------------------------------------------------------------------------------------
// Tickets

int CharData::CompareUseDungeonTicket(const DungeonTicketData& a, const DungeonTicketData& b) {
    // Tickets in another state all compare equal and sort behind the usable ones, so their expiry
    // must not be looked at; mixing it in would break that grouping.
    const bool au = a.ticket_state == eDungeonTicketState::Use;
    const bool bu = b.ticket_state == eDungeonTicketState::Use;
    if (au != bu) return au ? -1 : 1;
    if (!au) return 0;
    if (a.get_expire_time_startup < b.get_expire_time_startup) return -1;
    return a.get_expire_time_startup > b.get_expire_time_startup ? 1 : 0;
}

int CharData::CompareDungeonTicket(const DungeonTicketData& a, const DungeonTicketData& b) {
    if (a.get_expire_time_startup > b.get_expire_time_startup) return -1;
    return a.get_expire_time_startup < b.get_expire_time_startup ? 1 : 0;
}

int CharData::CompareTicket(const engine::DateTime& a, const engine::DateTime& b) {
    // Both dates are reduced to milliseconds, so two dates within the same second are still
    // ordered.
    const auto ka = a.ToEpochSeconds() * 1000 + a.millisecond;
    const auto kb = b.ToEpochSeconds() * 1000 + b.millisecond;
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

bool CharData::IsDungeonTicket() const {
    // The empty check has to come first, because front() on an empty list is undefined.
    return !DungeonTicket.empty() && DungeonTicket.front().GetRemainDiffTime() >= 0.0;
}

}  // namespace quor
