#pragma once

// The current character: classes, levels, statistics with the running battle buffs, the parts it
// shows (with the class's default look), its inventory, dungeon tickets and coins.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/class_type.h"
#include "data/dungeon_ticket_data.h"
#include "data/item_types.h"
#include "data/part_data.h"

namespace quor {

class GameTable;
class MobileItemData;
class ZyrOnlineDataTable;

enum class eBuffType : int {
    Buff_PowerUp = 0,
    Buff_DefenseUp = 1,
    Buff_PowerUp_Percentage = 2,
    Buff_DefenseUp_Percentage = 3,
};

class CharData {
public:
    using ItemPtr = std::shared_ptr<MobileItemData>;
    using ItemList = std::vector<ItemPtr>;
    // The HUD's buff indicator as the record sees it: set while a battle shows one, and answering
    // whether it is running.
    using BuffIndicator = std::function<bool()>;

    static constexpr int kStageCount = 45;
    static constexpr int kBodyPartCount = static_cast<int>(eBODYPART::MAX);
    static constexpr int kAttachPartCount = static_cast<int>(eATTACHPART::MAX);

    std::int64_t UID = 0;
    std::int32_t nUUID = 0;
    eCLASS_TYPE BaseClass = eCLASS_TYPE::CLASS_Sorcerer;
    eCLASS_TYPE Class = eCLASS_TYPE::CLASS_Sorcerer;
    int Level = 0;
    int MobileLevel = 0, MobileExp = 0, NextLevelUpMobileExp = 0, MobilePoint = 0;
    std::string HanName;
    int Strengrh = 0, Dexterity = 0, Vitality = 0, Energy = 0, LeaderShip = 0;
    int Life = 0, Mana = 0;
    int btKind = 0;

    BuffIndicator attackBuffUnit_;
    BuffIndicator defenseBuffUnit_;
    int AddAttackDamageMin = 0, AddAttackDamageMax = 0, AddDefense = 0;

    int AttackDamageMin = 0, AttackDamageMax = 0, MagicDamageMin = 0, MagicDamageMax = 0, CurseDamageMin = 0,
        CurseDamageMax = 0;
    int AddSkillDamage = 0, AttackSpeed = 0, MagicSpeed = 0, AttackRating = 0, SuccessfulBlocking = 0,
        SuperiorDamage = 0, SuperiorDamageRate = 0, CriticalDamage = 0, CriticalDamageRate = 0,
        DoubleDamageRate = 0, IgnoreDefenseDamageRate = 0, DamageMinus = 0, Defense = 0, WingDamageIncPer = 0,
        WingDamageDecPer = 0, WingDamageAbsPer = 0;

    std::array<PartData, kBodyPartCount> BodyPart{};
    std::array<PartData, kAttachPartCount> AttachPart{};
    std::array<PartData, kBodyPartCount> BasicBodyPart{};
    std::array<PartData, kAttachPartCount> BasicAttachPart{};

    ItemList Inven;

    std::vector<DungeonTicketData> DungeonTicket;
    int DungeonTicketCount_Free = 0, DungeonTicketCount_Pay = 0;

    std::array<int, kStageCount> StageEntranceTickets{};
    int MaxClearStage = 0;
    std::vector<int> StageResultList, RaidResultList, HideResultList;
    int TicketRaid = 0, CoinStage = 0, CoinRaid = 0, ReadyCoinStage = 0, ReadyCoinRaid = 0;
    int TotemDamagePer = 0, WideAreaDamagePer = 0, ChastisementDamagePer = 0, RageDamagePer = 0;

    CharData() = default;
    CharData(std::int64_t id, eCLASS_TYPE type, int level, std::string hanName);

    // The tables the item rules read: item rows (slot, stack size, class use) and equipment rows
    // (grade of new records). Without an item table no item can be added or worn.
    void SetTables(std::shared_ptr<const GameTable> game, std::shared_ptr<const ZyrOnlineDataTable> items);

    // --- statistics ---
    int ATTACK_DAMAGE_MIN() const { return AttackDamageMin; }
    int ATTACK_DAMAGE_MAX() const { return AttackDamageMax; }
    int MAGIC_DAMAGE_MIN() const { return MagicDamageMin; }
    int MAGIC_DAMAGE_MAX() const { return MagicDamageMax; }
    int CURSE_DAMAGE_MIN() const { return CurseDamageMin; }
    int CURSE_DAMAGE_MAX() const { return CurseDamageMax; }
    int DEFENSE() const { return Defense; }
    void ATTACK_DAMAGE_MIN(int v) { AttackDamageMin = v; }
    void ATTACK_DAMAGE_MAX(int v) { AttackDamageMax = v; }
    void MAGIC_DAMAGE_MIN(int v) { MagicDamageMin = v; }
    void MAGIC_DAMAGE_MAX(int v) { MagicDamageMax = v; }
    void CURSE_DAMAGE_MIN(int v) { CurseDamageMin = v; }
    void CURSE_DAMAGE_MAX(int v) { CurseDamageMax = v; }
    void DEFENSE(int v) { Defense = v; }

    // The plain values plus the running buffs' additions (only while the indicator runs).
    int TOTAL_ATTACK_DAMAGE_MIN() const { return AttackDamageMin + AttackMinBonus(); }
    int TOTAL_ATTACK_DAMAGE_MAX() const { return AttackDamageMax + AttackMaxBonus(); }
    int TOTAL_MAGIC_DAMAGE_MIN() const { return MagicDamageMin + AttackMinBonus(); }
    int TOTAL_MAGIC_DAMAGE_MAX() const { return MagicDamageMax + AttackMaxBonus(); }
    int TOTAL_CURSE_DAMAGE_MIN() const { return CurseDamageMin + AttackMinBonus(); }
    int TOTAL_CURSE_DAMAGE_MAX() const { return CurseDamageMax + AttackMaxBonus(); }
    int TOTAL_DEFENSE() const { return Defense + (Running(defenseBuffUnit_) ? AddDefense : 0); }

    void AddBuff(eBuffType type);
    void DelBuff(eBuffType type);

    // --- equipment ---
    void SetBodyPart(eBODYPART e, int type, int index, int level);
    void SetAttachPart(eATTACHPART e, int type, int index, int level);
    void SetBodyDefaultPart(eBODYPART e);
    void SetAttachDefaultPart(eATTACHPART e);
    void ClearAllEquipment();
    bool IsDefaultAttached(eATTACHPART e) const;
    PartData& Body(eBODYPART e) { return BodyPart[static_cast<int>(e)]; }
    PartData& Attach(eATTACHPART e) { return AttachPart[static_cast<int>(e)]; }
    const PartData& Body(eBODYPART e) const { return BodyPart[static_cast<int>(e)]; }
    const PartData& Attach(eATTACHPART e) const { return AttachPart[static_cast<int>(e)]; }

    // Wears a record; false when it has no item row or its type has no place.
    bool SetParts(const ItemPtr& record);
    // Wears every record whose Use is non-zero, in list order; true when one was worn.
    bool SetEquipmentByInventory();
    // Takes off a record that is no longer worn (Use not 1): the first part showing it returns to
    // its default look. False for a worn record or when no part shows it.
    bool DefaultPartsDataEquipmented(const ItemPtr& record);
    // The worn record in the place the item would take; none without one.
    ItemPtr GetMobileItemDataParts(const ItemPtr& record) const;

    // --- inventory ---
    void AddInventory(int slotIndex, int itemnum, int level, int itemcount, int use);
    void AddInven(int itemnum, int level);
    void AddInven(int itemnum, int level, int cnt);
    void RemoveInventory(const ItemPtr& record);
    void RemoveItem(const ItemPtr& record);
    int RemoveItemCount(int itemnum, int cnt);
    void ClearAllInven() { Inven.clear(); }
    void ReSortInven();
    ItemList GetItemDatasInven(int type, int index) const;
    ItemList GetItemDatasInven(eConsumeItem item) const;
    int GetMobileDatasInvenItemCount(eConsumeItem item) const;
    static int GetNumList(const ItemList& list);
    int GetNumInven(const MobileItemData& record) const;
    int GetNumInvenAll(const MobileItemData& record) const;

    // --- tickets ---
    // Usable keys first, soonest expiry first; the others equal among themselves.
    static int CompareUseDungeonTicket(const DungeonTicketData& a, const DungeonTicketData& b);
    // Later expiry first.
    static int CompareDungeonTicket(const DungeonTicketData& a, const DungeonTicketData& b);
    // Earlier date first.
    static int CompareTicket(const engine::DateTime& a, const engine::DateTime& b);
    // True when the first ticket has time left (zero included).
    bool IsDungeonTicket() const;

    const ZyrOnlineDataTable* ItemTable() const { return items_.get(); }

private:
    // Where an item goes; `lookup` selects the rules of GetMobileItemDataParts.
    struct Place {
        bool body = false;
        int slot = -1;  // -1: no place
    };
    Place PlaceOf(int type, int index, int itemSlot, bool brawlerOnly, bool lookup) const;
    PartData& PartAt(const Place& p) { return p.body ? BodyPart[p.slot] : AttachPart[p.slot]; }
    const PartData& PartAt(const Place& p) const { return p.body ? BodyPart[p.slot] : AttachPart[p.slot]; }

    ItemPtr NewRecord(int slot, int itemnum, int level, int count, int overlab, int use) const;
    void AddUnits(int slotIndex, int itemnum, int level, int itemcount, int use, bool local);

    static bool Running(const BuffIndicator& b) { return b && b(); }
    int AttackMinBonus() const { return Running(attackBuffUnit_) ? AddAttackDamageMin : 0; }
    int AttackMaxBonus() const { return Running(attackBuffUnit_) ? AddAttackDamageMax : 0; }

    std::shared_ptr<const GameTable> game_;
    std::shared_ptr<const ZyrOnlineDataTable> items_;
};

}  // namespace quor
