/*
 * Works out an item's values from its script row. SetData packs type and index into Type, finds
 * the row and copies the base values; SetItemInfo and CalcMaxDurability then add what the item's
 * level, set bits and superior flag bring. Both read m_pItemScriptData, so the row must be looked
 * up first; without one they return false and change nothing. The state, kind, category and group
 * queries answer false whenever Classic() does.
 */
#include "data/c_item.h"

#include <algorithm>

#include "data/item_support.h"

namespace quor {

namespace {

// Levels up to 9 count in full, and levels 10 to 15 add 4 to 9 on top. With 3 per level, level 9
// gives 27, level 10 gives 31 and level 15 gives 36.
int LevelBonus(int perLevel, int level) {
    int bonus = perLevel * std::min(9, level);
    if (level >= 10 && level <= 15) bonus += level - 6;
    return bonus;
}

// Integer division truncating toward zero; by zero gives 0.
int Div(int a, int b) { return b == 0 ? 0 : a / b; }

}  // namespace

int CItem::LevelBonus3(int level) { return LevelBonus(3, level); }
int CItem::LevelBonus2(int level) { return LevelBonus(2, level); }

// Resets the item to its constructed state but keeps the item table and the class requirements.
void CItem::Init() {
    const auto requireClass = m_byRequireClass;
    const auto* items = items_;
    *this = CItem(items);
    m_byRequireClass = requireClass;
}

void CItem::SetScriptData() {
    m_pItemScriptData = items_ ? items_->FindItem(Type / 512, Type % 512) : nullptr;
}

bool CItem::SetData(int itemType, int itemIndex) {
    Type = itemType * 512 + itemIndex;
    SetScriptData();
    const ItemRow* row = m_pItemScriptData;
    if (!row) {
        // Init clears Type as well, so it is saved and restored: an unknown item keeps its number
        // without any row data.
        const int type = Type;
        Init();
        Type = type;
        return false;
    }
    Level = row->level;
    // DamMin feeds both DamageMin and Defense, and DamMax both DamageMax and MagicDefense;
    // SetItemInfo starts from the same pairs.
    DamageMin = static_cast<std::uint16_t>(row->DamMin);
    Defense = static_cast<std::uint16_t>(row->DamMin);
    DamageMax = static_cast<std::uint16_t>(row->DamMax);
    MagicDefense = static_cast<std::uint16_t>(row->DamMax);
    MagicPower = static_cast<std::uint16_t>(row->MagicPW);
    Durability = static_cast<std::uint8_t>(row->Dur);
    // A starting value only; CalcMaxDurability replaces it.
    m_byMaxDurability = static_cast<std::uint8_t>(row->MagicDur);
    Option1 = static_cast<std::uint8_t>(row->option);
    RequireLevel = static_cast<std::uint16_t>(row->NLvl);
    const auto classes = ClassColumnsOf(*row);
    for (std::size_t i = 0; i < classes.size(); ++i)
        m_byRequireClass[i] = static_cast<std::uint8_t>(classes[i]);
    TwoHand = false;
    SuccessfulBlocking = 0;
    WeaponSpeed = 0;
    WalkSpeed = 0;
    // The set bits and special options are wiped here, so they must be filled in after SetData and
    // before the calculations. bSuperiorItem is not touched.
    ExtOption = 0;
    SpecialNum = 0;
    RequireStrength = RequireDexterity = RequireEnergy = RequireVitality = RequireCharisma = 0;
    return true;
}

// Sums are kept in int and narrowed only when stored. Each starts again from the row, so a
// repeated call does not pile up bonuses.
bool CItem::SetItemInfo() {
    const ItemRow* row = m_pItemScriptData;
    if (!row) return false;
    const int L = ItemLevel();
    const int R = row->level;
    const int B = static_cast<std::uint16_t>(R + 30);
    const bool classic = Classic();
    const bool X = classic && bSuperiorItem;
    // The same mask decides eITEM_STATE_SETITEM in IsItemState.
    const bool S = classic && (ExtOption & 0x33) != 0;
    int A = 0;
    // Three rift items, type 2 index 6, type 4 index 6 and type 5 index 7, get a fixed addition in
    // place of the formula in superiorAdd.
    if (classic && row->ItemCategory == eITEM_CATEGORY_RIFT) {
        if (Type == 1030)
            A = 15;
        else if (Type == 2054)
            A = 30;
        else if (Type == 2567)
            A = 25;
    }
    const int P3 = LevelBonus3(L);

    int damMin = row->DamMin;
    int damMax = row->DamMax;
    int defense = row->DamMin;
    int magicDefense = row->DamMax;
    int magic = row->MagicPW;
    WalkSpeed = static_cast<std::uint16_t>(row->Speed);
    // Replaces only the base; the bonuses below still apply.
    if (Type == 6686) defense = 15;

    // With base 40 and row level 80 this adds 1000 / 80 + 5 = 17.
    const auto superiorAdd = [&](int base) { return A != 0 ? A : Div(base * 25, R) + 5; };
    if (row->DamMin >= 1) {
        if ((X || S) && R >= 1) damMin += superiorAdd(row->DamMin);
        if (S) damMin += Div(B, 40) + 5;
        damMin += P3;
    }
    if (row->DamMax >= 1) {
        // Uses DamMin as above, so when both columns are at least 1 the two ends rise equally and
        // the damage spread stays the same.
        if ((X || S) && R >= 1) damMax += superiorAdd(row->DamMin);
        if (S) damMax += Div(B, 40) + 5;
        damMax += P3;
    }
    if (row->MagicPW >= 1) {
        if ((X || S) && R >= 1) magic += superiorAdd(row->MagicPW);
        if (S) magic += Div(B, 60) + 2;
        magic += P3;
        // Halved after the other bonuses but before the level term. A base of 40 at level 9
        // without set or superior gives 67 / 2 = 33, then 51 with the 18 added; a classic scepter
        // stays at 33.
        magic /= 2;
        if (!(row->ItemKindB == eITEM_TYPE_SCEPTER && classic)) magic += 2 * L;
    }
    if (defense != 0) {
        if (row->ItemKindB == 15 && classic) {
            defense += L;
            if (S) defense += Div(20 * defense, B) + 2;
        } else {
            // Order matters, as the set line reads the defense already raised here. For defense 30
            // and row level 60, this line adds 6 + 12 + 4 to give 52, and the set line adds 3 + 1
            // + 2 to give 58.
            if ((X || S) && R >= 1) defense += Div(12 * defense, R) + R / 5 + 4;
            if (S) defense += Div(B, 30) + Div(3 * defense, B) + 2;
            if (classic && (row->ItemKindB == 24 || row->ItemKindB == 26 || row->ItemKindB == 27))
                defense += LevelBonus2(L);
        }
    }
    if (row->MagicPW >= 1) magicDefense += P3;

    DamageMin = static_cast<std::uint16_t>(damMin);
    DamageMax = static_cast<std::uint16_t>(damMax);
    Defense = static_cast<std::uint16_t>(defense);
    MagicDefense = static_cast<std::uint16_t>(magicDefense);
    MagicPower = magic;
    Part = static_cast<std::uint8_t>(row->ItemSlot);
    return true;
}

bool CItem::CalcMaxDurability() {
    const ItemRow* row = m_pItemScriptData;
    if (!row) return false;
    const bool classic = Classic();
    // Talismans take the row's durability as it is, with no level, set or superior bonus.
    if (classic && row->ItemKindB == eITEM_TYPE_TALISMAN) {
        m_byMaxDurability = static_cast<std::uint8_t>(row->Dur);
        return true;
    }
    int d = (classic && row->ItemKindB >= 12 && row->ItemKindB <= 14) ? row->MagicDur : row->Dur;
    const int L = ItemLevel();
    // Level 4 adds 4, level 5 adds 6, level 9 adds 14, level 10 adds 17 and level 15 adds 47;
    // level 0 adds nothing.
    if (L >= 1 && L <= 4)
        d += L;
    else if (L >= 5 && L <= 9)
        d += 2 * L - 4;
    else if (L >= 10)
        d += 2 * L + (L - 8) * (L - 9) / 2 - 4;
    const bool special = Type == 6660 || Type == 6661;
    if (special) d = 255;
    if (classic || special) {
        // A set item that is also superior gains 20, not 35.
        if ((ExtOption & 0x33) != 0)
            d += 20;
        else if (bSuperiorItem)
            d += 15;
    }
    // Capped before the narrowing to 8 bits, where 275 would wrap to 19.
    const bool fortune = classic && row->ItemCategory == eITEM_CATEGORY_FORTUNE;
    m_byMaxDurability = static_cast<std::uint8_t>((fortune || d >= 256) ? 255 : d);
    return true;
}

bool CItem::IsItemState(eITEM_STATE state) const {
    if (!Classic()) return false;
    switch (state) {
        case eITEM_STATE_SETITEM:
            return (ExtOption & 0x33) != 0;
        case eITEM_STATE_SUPERIOR:
            return bSuperiorItem;
        case eITEM_STATE_PERIOD_ITEM:
            return bPeriodItem;
        default:
            return false;
    }
}

bool CItem::IsItemType(eITEM_TYPE_EX kind) const {
    return Classic() && m_pItemScriptData && m_pItemScriptData->ItemKindB == kind;
}

bool CItem::IsItemCategory(eITEM_CATEGORY category) const {
    return Classic() && m_pItemScriptData && m_pItemScriptData->ItemCategory == category;
}

bool CItem::IsItemGroup(eITEM_GROUP group) const {
    return Classic() && m_pItemScriptData && m_pItemScriptData->ItemKindA == group;
}

// The first matching code wins. The count is limited to the array's size, and 0 is returned both
// for a missing code and for a stored 0.
std::int32_t CItem::OptionValue(std::uint16_t code) const {
    const std::size_t n = std::min<std::size_t>(SpecialNum, Special.size());
    for (std::size_t i = 0; i < n; ++i)
        if (Special[i] == code) return SpecialValue[i];
    return 0;
}

}  // namespace quor
