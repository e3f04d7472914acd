// The offline and free-mode fixtures of GameInfo: built-in accounts, the test character and the
// trial character. The data is fixed here; nothing is read from files.

#include <array>
#include <string>
#include <vector>

#include "core/app_mgr.h"
#include "core/qlog.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "engine/date_time.h"

namespace quor {
namespace {

// The speeds, rates and wing and totem figures both built-in characters share.
void SetFixtureRates(CharData& c) {
    // TestAccountCharData and FreeModeAccountCharData call this after writing their own base
    // figures. None of the fields set here is among those, so the order of the two steps does not
    // matter.
    c.AddSkillDamage = 50;
    c.AttackSpeed = 50;
    c.MagicSpeed = 50;
    c.SuperiorDamage = 10;
    c.SuperiorDamageRate = 50;
    c.CriticalDamage = 10;
    c.CriticalDamageRate = 50;
    c.DoubleDamageRate = 50;
    c.IgnoreDefenseDamageRate = 50;
    c.DamageMinus = 10;
    c.WingDamageIncPer = 60;
    c.WingDamageDecPer = 2;
    c.WingDamageAbsPer = 60;
    // The chained assignment runs from right to left and gives all four rates the same 5.
    c.TotemDamagePer = c.WideAreaDamagePer = c.ChastisementDamagePer = c.RageDamagePer = 5;
}

// The position is the class number: TestData gives slot k the name at k and the base class k, so a
// reordering would mislabel the built-in accounts.
constexpr std::array<const char*, 10> kClassNames = {"마도사", "전사",   "궁수",   "마법검사", "군주",
                                                     "주술사", "격투가", "창술사", "룬술사",   "처단자"};
// Indexed by the slot's base class, so its ten entries are what limits TestAccountCharData to
// classes 0..9.
constexpr std::array<const char*, 10> kTestCharNames = {"id마도사", "id전사",   "id궁수",   "id마법검사",
                                                        "id군주",   "id주술사", "id격투가", "창술사",
                                                        "룬술사",   "처단자"};
constexpr const char* kTestServerName = "Test Server";
constexpr const char* kTestAccountName = "testaccount";

// One group of the test item table: armour sets (one item per listed armour type and set index,
// set by set) or single items of one type.
struct ItemGroup {
    // Picks the loop that expands the group in TestAccountCharData: true pairs each set index with
    // every type, false pairs each item index with the first type alone.
    bool armour;
    std::vector<int> types;    // armour: the armour types of each set; items: one type
    std::vector<int> indexes;  // armour: the set indexes; items: the item indexes
};

// Armour type lists for Sets. With this one, set index 7 stands for five items: types 7, 8, 9, 10
// and 11, each with item index 7.
const std::vector<int> kFullSet = {7, 8, 9, 10, 11};
// Leaves out type 7, so a set index yields four items.
const std::vector<int> kNoHelm = {8, 9, 10, 11};
// Leaves out type 10, again four items for a set index.
const std::vector<int> kNoGloves = {7, 8, 9, 11};

// Copies the type list, because the lists above are shared by several classes, and takes over the
// set indexes.
ItemGroup Sets(const std::vector<int>& types, std::vector<int> sets) {
    return {true, types, std::move(sets)};
}
ItemGroup Items(int type, std::vector<int> indexes) { return {false, {type}, std::move(indexes)}; }

// The item groups of one class, expanded in the order they are listed.
struct ClassItems {
    eCLASS_TYPE cls;
    std::vector<ItemGroup> groups;
};

// Built on the first call and then shared by reference. It has no row for CLASS_Reaver, whose
// items TestAccountCharData takes from the game table instead.
const std::vector<ClassItems>& TestItemTable() {
    using C = eCLASS_TYPE;
    // Counting example: the Sorcerer row gives 8 sets of 5 types, 40 items, and then 8, 3 and 6
    // single items, 57 in all.
    static const std::vector<ClassItems> table = {
        {C::CLASS_Sorcerer,
         {Sets(kFullSet, {7, 3, 22, 52, 55, 99, 139, 151}), Items(5, {0, 5, 12, 31, 35, 41, 51, 10}),
          Items(6, {14, 20, 24}), Items(12, {133, 1, 37, 266, 267, 4})}},
        {C::CLASS_Warrior,
         {Sets(kFullSet, {6, 1, 21, 45, 54, 98, 138, 150}), Items(0, {13, 14, 22, 26, 36, 42, 54, 19}),
          Items(12, {134, 2, 36, 266, 267, 5})}},
        {C::CLASS_Archer,
         {Sets(kFullSet, {11, 14, 24, 50, 75, 100, 140, 152}),
          Items(4, {5, 17, 21, 23, 25, 28, 31, 18, 33, 34, 35}), Items(12, {132, 0, 38, 266, 267, 3})}},
        {C::CLASS_Spellblade,
         {Sets(kNoHelm, {6, 1, 20, 47, 57, 102, 142, 154}), Items(0, {13, 14, 16, 28, 30, 44, 55, 19}),
          Items(12, {134, 2, 39, 266}), Sets(kNoHelm, {7, 3, 71, 48, 76, 102, 142, 154}),
          Items(5, {0, 5, 11, 30, 37, 41, 51, 10}), Items(6, {14, 18, 25}),
          Items(12, {133, 1, 39, 266, 267, 6})}},
        {C::CLASS_Warlord,
         {Sets(kFullSet, {6, 26, 28, 51, 58, 103, 143, 155}), Items(2, {10, 12, 14, 17, 19, 22, 26, 13}),
          Items(6, {21, 21, 26}), Items(12, {130}), Items(13, {30}), Items(12, {40, 266, 267})}},
        {C::CLASS_Conjurer,
         {Sets(kFullSet, {39, 40, 42, 44, 53, 101, 141, 153}),
          Items(5, {16, 18, 19, 20, 32, 43, 52, 36, 21, 22, 23}), Items(12, {131, 41, 43, 266, 267, 42})}},
        {C::CLASS_Brawler,
         {Sets(kNoGloves, {6, 60, 61, 146, 147, 104, 144, 156}), Items(0, {32, 33, 35, 52, 53, 46, 56, 56}),
          Items(12, {135, 49, 50, 266, 267})}},
        {C::CLASS_Lancer,
         {Sets(kFullSet, {91, 93, 95, 148, 149, 105, 145, 157}), Items(3, {13, 14, 15, 22, 23, 19, 24, 24}),
          Items(6, {30, 40, 41}), Items(12, {278, 269, 270, 266, 267})}},
        {C::CLASS_Runecaster,
         {Sets(kFullSet, {116, 117, 118, 119, 120, 121, 122, 123}), Items(0, {0}),
          Items(2, {28, 29, 30, 31, 32, 33, 34}), Items(6, {19, 23, 42}),
          Items(12, {133, 1, 467, 266, 267, 4})}},
    };
    return table;
}

// The hook is a function that may be empty; the value is then dropped, so the fixtures also run
// without a parameter store.
void SetParam(const std::string& key, int value) {
    if (const auto& set = AppMgr::hooks().setParam) set(key, value);
}

}  // namespace

// Overwrites the first ten slots, or fewer when the slot list is shorter, and then adds one
// browsed character for each class. TestAccountCharData relies on that second list to recognise
// the class it was asked for.
void GameInfo::TestData() {
    serverName_ = kTestServerName;
    for (int k = 0; k < 10 && k < static_cast<int>(ZyrAccountList.size()); ++k) {
        ZyrAccountData& slot = ZyrAccountList[static_cast<std::size_t>(k)];
        // Pads to two digits: k = 0 gives "test01", k = 8 gives "test09" and k = 9 gives "test10".
        const std::string login = "test" + std::string(k < 9 ? "0" : "") + std::to_string(k + 1);
        slot.AccountID = login;
        (void)slot.AccountIDWire.Set(login);
        slot.MainCharName = kClassNames[static_cast<std::size_t>(k)];
        (void)slot.MainCharNameWire.Set(slot.MainCharName);
        slot.MainCharLevel = 10;
        slot.MainCharBaseClass = k;
        slot.MainCharCharClass = k;
        slot.MainCharSvrClass = k;
        // Slots 0..4 get the worlds 1..5; slots 5..9 keep the world they already had.
        if (k <= 4) slot.MainCharWorldIdx = static_cast<std::uint16_t>(k == 0 ? 1 : k + 1);
    }
    // The server class goes in as 16 times the class number, so class 9 becomes 144, which still
    // fits the 8-bit argument.
    for (int k = 0; k < 10; ++k)
        AddZyrAccontCharData(kTestAccountName, std::string(kClassNames[static_cast<std::size_t>(k)]), 1,
                             static_cast<std::uint8_t>(16 * k), 1, 1);
    EnableAccountCount = 9;
}

// A given class reseeds the accounts and selects slot 0, while CLASS_NONE keeps the slots and the
// selection as they are. From there on both routes read the class from the selected slot, not from
// `cls`.
bool GameInfo::TestAccountCharData(eCLASS_TYPE cls) {
    if (cls != eCLASS_TYPE::CLASS_NONE) {
        TestData();
        ZyrAccountIndex = 0;
        // Slot 0 takes the class only if the browsed list has a character of it; otherwise it
        // keeps class 0 from TestData. The slot's name, level and server class are not touched
        // here.
        for (const auto& e : ZyrAccountCharList)
            if (e.BaseClass == static_cast<int>(cls)) {
                ZyrAccountList[0].MainCharBaseClass = static_cast<int>(cls);
                ZyrAccountList[0].MainCharCharClass = static_cast<int>(cls);
                break;
            }
    }
    ZyrAccountData* slot = GetZyrAccountData();
    // Covers both a selection that yields no slot and an empty slot. With CLASS_NONE nothing has
    // been changed up to here.
    if (!slot || !slot->Occupied()) {
        QLOG(Level1, "TestAccountCharData : no occupied slot selected");
        return false;
    }
    const int b = slot->MainCharBaseClass;
    // The value indexes the ten names of kTestCharNames below, so it has to be checked before
    // that.
    if (b < 0 || b > 9) return false;
    const auto base = static_cast<eCLASS_TYPE>(b);

    // The character ID is the class number plus one: class 0 gets ID 1, class 9 gets ID 10.
    auto c = NewCharData(b + 1, base, 10, kTestCharNames[static_cast<std::size_t>(b)]);
    c->Class = base;
    SetBaseCharEquipment(*c, base);

    c->MobileLevel = 100;
    c->MobileExp = 2000;
    c->NextLevelUpMobileExp = 3000;
    c->TicketRaid = 1;
    c->CoinStage = 100;
    c->CoinRaid = 100;
    c->Strengrh = c->Dexterity = c->Vitality = c->Energy = c->LeaderShip = 1000;
    c->Life = 2000;
    c->Mana = 2000;
    c->AttackDamageMin = c->MagicDamageMin = c->CurseDamageMin = 500;
    c->AttackDamageMax = c->MagicDamageMax = c->CurseDamageMax = 700;
    c->AttackRating = 2000;
    c->SuccessfulBlocking = 1000;
    c->Defense = 500;
    SetFixtureRates(*c);

    // Formatted once, so all twelve tickets below carry the same time text.
    const std::string now = engine::FormatDateTime(engine::LocalNow(), "yyyy.MM.dd  hh:mmtt");
    c->DungeonTicket.emplace_back(now, 300000, eDungeonTicketState::Use);
    c->DungeonTicket.emplace_back(now, 500000, eDungeonTicketState::Use);
    for (int i = 0; i < 10; ++i) c->DungeonTicket.emplace_back(now, 100, eDungeonTicketState::Use);

    // SetTicketFreeOrPay takes no character, so the new one is made current first, with its
    // tickets already in place. `c` still shares the object, and the inventory added below lands
    // in the current character.
    CharData = c;
    SetTicketFreeOrPay();

    // The bound is inclusive: indexes 0..32 make 33 calls.
    for (int i = 0; i <= 32; ++i) c->AddInven(GetItemNum(ITEM_TYPE::QUOR, i), 0, 50);

    // The list is static and outlives a single build; without the clear, a second call would add
    // all items again.
    itemsList.clear();
    for (const auto& ci : TestItemTable())
        for (const auto& g : ci.groups) {
            if (g.armour) {
                // Set by set: all types of the first set index come before the second set index.
                for (int set : g.indexes)
                    for (int t : g.types) itemsList.emplace_back(ci.cls, GetItemNum(t, set));
            } else {
                for (int i : g.indexes) itemsList.emplace_back(ci.cls, GetItemNum(g.types.front(), i));
            }
        }
    // Without a game table the list simply has no Reaver items. The item number is the type times
    // kItemIndexCount plus the index within the type; the remainder drops any multiple of
    // kItemIndexCount already contained in ItemIndex.
    if (gameTable_)
        for (const auto& r : gameTable_->MobileEquipmentInfos)
            if (r.Reaver == 1 && r.Itemlevel == 15)
                itemsList.emplace_back(eCLASS_TYPE::CLASS_Reaver,
                                       r.Type * kItemIndexCount + r.ItemIndex % kItemIndexCount);

    // The list holds the items of every class, but the inventory takes only those of the slot's
    // class, each at level 15 and at level 8. For the Sorcerer, 57 items make 114 calls.
    for (const auto& e : itemsList)
        if (static_cast<int>(e.class_) == slot->MainCharBaseClass) {
            c->AddInven(e.itemnum_, 15, 1);
            c->AddInven(e.itemnum_, 8, 1);
        }

    // ZyrQira2 starts with every stage cleared and one ticket for each, as the second fill
    // overrides the first. DivazudeDevud resets the two stored stage choices to 0. Other game
    // types change nothing here.
    switch (CurrentGameType()) {
        case eGameType::ZyrQira2:
            c->StageEntranceTickets.fill(0);
            c->MaxClearStage = quor::CharData::kStageCount;
            c->StageEntranceTickets.fill(1);
            break;
        case eGameType::DivazudeDevud:
            SetParam("Before_Select_StageLevel", 0);
            SetParam("Select_StageLevel", 0);
            break;
    }
    return true;
}

// Reuses slot 0 for the trial character and selects it. Unlike the test character it adds no
// dungeon tickets and no inventory, and it leaves the other slots alone. Without slots it returns
// before changing anything.
void GameInfo::FreeModeAccountCharData(eCLASS_TYPE cls) {
    if (ZyrAccountList.empty()) return;
    ZyrAccountData& slot = ZyrAccountList[0];
    // The text and its wire form are emptied together, so that they keep naming the same account.
    slot.AccountID.clear();
    slot.AccountIDWire.Clear();
    slot.MainCharWorldIdx = 1;
    slot.MainCharName = "전사";
    (void)slot.MainCharNameWire.Set(slot.MainCharName);
    slot.MainCharLevel = 850;
    // The class number times 16, as in the browsed list: class 3 gives 48.
    slot.MainCharSvrClass = 16 * static_cast<int>(cls);
    slot.MainCharBaseClass = static_cast<int>(cls);
    slot.MainCharCharClass = static_cast<int>(cls);
    ZyrAccountIndex = 0;

    auto c = NewCharData(1, cls, 1, slot.MainCharName);
    c->Class = cls;
    SetBaseCharEquipment(*c, cls);
    c->MobileLevel = 1;
    c->MobileExp = 2000;
    c->NextLevelUpMobileExp = 3000;
    c->CoinStage = 0;
    c->CoinRaid = 0;
    c->Life = 2800;
    c->Mana = 2800;
    c->AttackDamageMin = c->MagicDamageMin = c->CurseDamageMin = 70;
    c->AttackDamageMax = c->MagicDamageMax = c->CurseDamageMax = 121;
    c->AttackRating = 170;
    c->SuccessfulBlocking = 170;
    c->Defense = 300;
    SetFixtureRates(*c);
    // Closes all stages and then gives one ticket to each of the first five, indexes 0..4, in line
    // with MaxClearStage = 5.
    c->StageEntranceTickets.fill(0);
    c->MaxClearStage = 5;
    for (int i = 0; i < 5; ++i) c->StageEntranceTickets[static_cast<std::size_t>(i)] = 1;
    // Done last, so the previous character stays current until the new one is complete.
    CharData = std::move(c);
}

// Each line goes to the log and into the result, so a caller can check the start-up without
// reading the log. On failure the result is the single "no test character" line.
std::vector<std::string> GameInfo::SetupOffline(eCLASS_TYPE cls) {
    std::vector<std::string> lines;
    auto log = [&](std::string line) {
        // Logged before the push, because the move leaves `line` without its text.
        QLOG(Level3, "{}", line);
        lines.push_back(std::move(line));
    };
    if (!TestAccountCharData(cls)) {
        log("offline: no test character");
        return lines;
    }
    // ServerName looks the name up by the selected slot's world, so with a matching server row
    // this shows the table's name and not the stored test name.
    log(fmt::format("offline: server \"{}\", {} counted account slots", ServerName(), EnableAccountCount));
    for (const auto& s : ZyrAccountList)
        if (s.Occupied())
            log(fmt::format("offline: slot {} account {} character {} class {} level {} world {}", s.Num,
                            s.AccountID, s.MainCharName, s.MainCharCharClass, s.MainCharLevel,
                            s.MainCharWorldIdx));
    // A successful TestAccountCharData has set CharData, so it is not null here.
    const quor::CharData& c = *CharData;
    log(
        fmt::format("offline: character {} class {} level {} mobile level {}, {} inventory records, "
                    "tickets {} free {} paid, highest stage {}",
                    c.HanName, static_cast<int>(c.Class), c.Level, c.MobileLevel, c.Inven.size(),
                    c.DungeonTicketCount_Free, c.DungeonTicketCount_Pay, c.MaxClearStage));
    return lines;
}

}  // namespace quor
