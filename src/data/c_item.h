#pragma once

// One item of the PC game with the statistics that game shows for it, computed from the item's row
// and level.

#include <array>
#include <cstdint>

#include "data/zyr_online_data_table.h"

namespace quor {

enum eITEM_STATE : int { eITEM_STATE_SETITEM = 0, eITEM_STATE_SUPERIOR = 1, eITEM_STATE_PERIOD_ITEM = 2 };
// Item kinds (`ItemKindB`); only the ones the statistics name.
enum eITEM_TYPE_EX : int { eITEM_TYPE_SCEPTER = 6, eITEM_TYPE_TALISMAN = 43 };
// Item categories (`ItemCategory`); only the ones the statistics name.
enum eITEM_CATEGORY : int { eITEM_CATEGORY_FORTUNE = 4, eITEM_CATEGORY_RIFT = 7 };
// Item groups (`ItemKindA`).
enum eITEM_GROUP : int {};
enum eSUPER_OPTION_GROUP : std::uint8_t {
    eSUPER_OPTION_GROUP_NONE = 0,
    eSUPER_OPTION_GROUP_COMMON = 1,
    eSUPER_OPTION_GROUP_WING = 2,
};
enum eSUPER_OPTION_TYPE : std::uint8_t {
    eSUPER_OPTION_TYPE_NONE = 0,
    eSUPER_OPTION_TYPE_ATTACK = 1,
    eSUPER_OPTION_TYPE_DEFENCE = 2,
};

class CItem {
public:
    using ItemRow = ZyrOnlineDataTable::Item::Param;

    // Item numbers above this are outside the PC game's items: no state, kind or bonus applies.
    static constexpr int kLastClassicItemNum = 9216;

    std::uint16_t RequireStrength = 0, RequireDexterity = 0, RequireEnergy = 0, RequireVitality = 0,
                  RequireCharisma = 0, RequireLevel = 0;
    std::int32_t Type = -1;  // item number; -1 = none
    std::int32_t Level = 0;  // packed level: the item level is bits 3..6
    std::uint8_t Part = 0;
    std::uint8_t Class = 0;
    bool TwoHand = false;
    std::uint16_t DamageMin = 0, DamageMax = 0;
    std::uint8_t SuccessfulBlocking = 0;
    std::uint16_t Defense = 0, MagicDefense = 0;
    std::int32_t MagicPower = 0;
    std::uint8_t WeaponSpeed = 0;
    std::uint16_t WalkSpeed = 0;
    std::uint8_t Durability = 0, m_byMaxDurability = 0;
    std::uint8_t Option1 = 0, ExtOption = 0, SpecialNum = 0;
    std::array<std::uint16_t, 8> Special{};
    std::array<std::uint8_t, 8> SpecialValue{};
    std::uint16_t wWeaponSkill = 0;
    std::int32_t Key = 0;
    std::uint8_t bySelectedSlotIndex = 0;
    std::uint16_t Refine_Option = 0, Refine_OptionLevel = 0;
    bool m_bIs350Item = false;
    std::array<std::uint8_t, 5> bySocketOption{};
    std::uint8_t SocketCount = 0;
    std::array<std::uint8_t, 5> SocketGlyphID{};
    std::array<std::uint8_t, 5> SocketPrismLv{};
    std::uint8_t SocketGlyphSetOption = 0;
    std::int32_t m_iElementalAttribute = -1, m_iActiveRank = -1;
    std::int32_t Number = 0;
    std::uint8_t Color = 0, byColorState = 0;
    bool bPeriodItem = false, bExpiredPeriod = false;
    std::int64_t lExpireTime = 0;
    bool bSuperiorItem = false;
    std::array<std::uint8_t, 9> bySuperOption{255, 255, 255, 255, 255, 255, 255, 255, 255};
    std::array<std::uint8_t, 10> m_byRequireClass{};
    std::uint8_t bySuperOptionGroup = eSUPER_OPTION_GROUP_NONE;
    std::uint8_t bySuperOptionType = eSUPER_OPTION_TYPE_NONE;
    bool bIsFamiliarOptionActive = false;
    std::int32_t iFamiliarOptionConditionCount = 0;
    const ItemRow* m_pItemScriptData = nullptr;

    // `items` is the item table the model reads its row from (may be none: then no row is found).
    explicit CItem(const ZyrOnlineDataTable* items = nullptr) : items_(items) {}

    // Resets every field but m_byRequireClass.
    void Init();
    // Type := type x 512 + index, finds the row and copies the base values. False (fields reset,
    // Type kept) when the item table has no row for it.
    bool SetData(int itemType, int itemIndex);
    // m_pItemScriptData := the first row of Type / 512 and Type % 512, or none.
    void SetScriptData();
    const ItemRow* GetScriptData() const { return m_pItemScriptData; }
    // The displayed statistics; false (nothing changed) without a row.
    bool SetItemInfo();
    // m_byMaxDurability; false (nothing changed) without a row.
    bool CalcMaxDurability();

    bool IsItemState(eITEM_STATE state) const;
    bool IsItemType(eITEM_TYPE_EX kind) const;
    bool IsItemCategory(eITEM_CATEGORY category) const;
    bool IsItemGroup(eITEM_GROUP group) const;

    std::int32_t GetOptionValueAddOffense() const { return OptionValue(0); }
    std::int32_t GetOptionValueAddMagic() const { return OptionValue(1); }
    std::int32_t GetOptionValueAddBlocking() const { return OptionValue(3); }
    std::int32_t GetOptionValueAddDefense() const { return OptionValue(4); }
    std::int32_t GetGlyphCategory() const { return (Type >= 6204 && Type <= 6209) ? Type - 6203 : -1; }
    std::int32_t GetPrismGrade() const { return (Type >= 6214 && Type <= 6218) ? Type - 6213 : -1; }
    void SetItemOption(std::uint8_t, std::uint8_t, std::uint8_t) {}

    // The item level: bits 3..6 of Level.
    int ItemLevel() const { return (Level >> 3) & 15; }

    void SetRequireStrength(std::uint16_t v) { RequireStrength = v; }
    void SetRequireDexterity(std::uint16_t v) { RequireDexterity = v; }
    void SetRequireEnergy(std::uint16_t v) { RequireEnergy = v; }
    void SetRequireVitality(std::uint16_t v) { RequireVitality = v; }
    void SetRequireCharisma(std::uint16_t v) { RequireCharisma = v; }
    void SetRequireLevel(std::uint16_t v) { RequireLevel = v; }
    std::uint16_t GetRequireStrength() const { return RequireStrength; }
    std::uint16_t GetRequireDexterity() const { return RequireDexterity; }
    std::uint16_t GetRequireEnergy() const { return RequireEnergy; }
    std::uint16_t GetRequireVitality() const { return RequireVitality; }
    std::uint16_t GetRequireCharisma() const { return RequireCharisma; }
    std::uint16_t GetRequireLevel() const { return RequireLevel; }

    // The level bonuses: 3 (or 2) per level up to 9, plus L - 6 for the levels 10 to 15.
    static int LevelBonus3(int level);
    static int LevelBonus2(int level);

private:
    std::int32_t OptionValue(std::uint16_t code) const;
    bool Classic() const { return Type <= kLastClassicItemNum; }

    const ZyrOnlineDataTable* items_ = nullptr;
};

}  // namespace quor
