/*
 * Holds the game's shared state: the data tables, the account slots, the character list and the
 * current character. OnCreate loads the tables and creates the slots; after that, server answers
 * are copied in by the Apply, Add and Set methods. SetCharData builds a new current character from
 * class defaults and equipment records, and the status, item and inventory methods then update
 * that character, doing nothing to it while none exists. Tables may be unset, so code that looks
 * up rows checks for them first. The asset source and the push switch are replaceable functions
 * kept outside the object.
 */
#include "data/game_info.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/app_mgr.h"
#include "core/qlog.h"
#include "data/effect_table.h"
#include "data/game_table.h"
#include "data/item_support.h"
#include "data/skill_table.h"
#include "data/zyr_data_convert.h"
#include "data/zyr_online_data_table.h"

namespace quor {
namespace {

// A function-local static is built on first use, so the source can be set before any GameInfo
// object exists and regardless of static initialisation order.
GameInfo::TableAssetSource& TableSource() {
    static GameInfo::TableAssetSource source;
    return source;
}

GameInfo::PushSwitch& PushSwitchSeam() {
    static GameInfo::PushSwitch pushSwitch;
    return pushSwitch;
}

// Fills one table slot if it is still empty. A failed parse is logged and added to `errors`, one
// message per line, and leaves the slot unset, so a later call tries that table again.
template <class Table>
void LoadOne(std::shared_ptr<const Table>& slot, const GameInfo::TableAssetSource& source,
             std::string& errors) {
    if (slot || !source) return;
    const auto text = source(Table::AssetPath);
    if (!text) return;  // a missing asset leaves the table unset
    auto result = Table::Load(*text, std::string(Table::AssetPath));
    if (!result.ok()) {
        const std::string why = result.error.Describe();
        QLOG(Level1, "GameInfo table load failed: {}", why);
        if (!errors.empty()) errors += '\n';
        errors += why;
        return;
    }
    slot = std::shared_ptr<const Table>(std::move(result.table));
}

}  // namespace

std::vector<GameInfo::ClassItemList::Param> GameInfo::itemsList;

// OnCreate reads this source once, so it has to be set before then to affect the tables loaded
// there.
void GameInfo::SetTableAssetSource(TableAssetSource source) { TableSource() = std::move(source); }
void GameInfo::SetPushSwitch(PushSwitch pushSwitch) { PushSwitchSeam() = std::move(pushSwitch); }
const GameInfo::PushSwitch& GameInfo::GetPushSwitch() { return PushSwitchSeam(); }

// Makes a source that reads assets from one folder, using only the last part of the path:
// "System/Effect.asset" is read as "Effect.asset" inside the folder. The folder is captured by
// value, so the source can outlive this call.
GameInfo::TableAssetSource GameInfo::FolderTableSource(std::filesystem::path folder) {
    return [folder = std::move(folder)](std::string_view path) -> std::optional<std::string> {
        const auto slash = path.find_last_of('/');
        const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
        // Only plain file names are looked up inside the folder.
        if (file.empty() || file == "." || file == ".." || file.find('\\') != std::string_view::npos)
            return std::nullopt;
        const std::filesystem::path full = folder / std::string(file);
        std::error_code ec;
        // The error_code overload reports a file system error as "not a regular file" instead of
        // throwing.
        if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
        // Binary mode keeps the bytes as stored, without newline translation.
        std::ifstream in(full, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
}

// Falls back to the default of Config when there is no application object or it has no
// configuration yet.
eGameType GameInfo::CurrentGameType() {
    if (AppMgr* app = AppMgr::InstanceIfExists())
        if (const Config* c = app->ConfigData()) return c->GameType;
    return Config{}.GameType;
}

GameInfo::GameInfo() = default;

void GameInfo::OnCreate() {
    KeepAlive();
    const TableAssetSource& source = TableSource();
    LoadTables(source ? source
                      : FolderTableSource(std::filesystem::path(QUOR_ASSETS_DIR) / "bundles" / "system"));
    // Slots are created only once; each gets its own index. Later code resets slots in place and
    // does not remove them.
    if (ZyrAccountList.empty()) {
        ZyrAccountList.reserve(kAccountSlotCount);
        for (int i = 0; i < kAccountSlotCount; ++i) ZyrAccountList.emplace_back(i);
    }
    EnableAccountCount = 0;
}

void GameInfo::OnAppQuit() { FSceneSingleton<GameInfo>::OnAppQuit(); }

// Tries all four tables even if an earlier one fails. An empty result means no parse error, not
// that every table is present, since a missing asset adds no message.
std::string GameInfo::LoadTables(const TableAssetSource& source) {
    std::string errors;
    LoadOne(gameTable_, source, errors);
    LoadOne(zyrTable_, source, errors);
    LoadOne(skillTable_, source, errors);
    LoadOne(effectTable_, source, errors);
    return errors;
}

// Replaces all four tables at once, null ones included; a slot left null can be filled by a later
// LoadTables. The current character is not touched and gets no new tables from here.
void GameInfo::SetTables(std::shared_ptr<const quor::GameTable> game,
                         std::shared_ptr<const quor::ZyrOnlineDataTable> zyr,
                         std::shared_ptr<const quor::SkillTable> skill,
                         std::shared_ptr<const quor::EffectTable> effect) {
    gameTable_ = std::move(game);
    zyrTable_ = std::move(zyr);
    skillTable_ = std::move(skill);
    effectTable_ = std::move(effect);
}

// Characters made here receive the game and item tables held at this moment, so the tables should
// be in place before the first character is created.
std::shared_ptr<quor::CharData> GameInfo::NewCharData(std::int64_t id, eCLASS_TYPE cls, int level,
                                                      std::string name) const {
    auto c = std::make_shared<quor::CharData>(id, cls, level, std::move(name));
    c->SetTables(gameTable_, zyrTable_);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Account slots

const std::string& GameInfo::ServerName() {
    const ZyrAccountData* slot = GetZyrAccountData();
    // serverName_ remembers the last name found. It is returned unchanged when there is no slot or
    // table, or when no server row matches the world of the slot's main character.
    if (!slot || !gameTable_) return serverName_;
    const auto* row = gameTable_->FindServerList(
        [&](const quor::GameTable::ServerList::Param& s) { return s.ServerIndex == slot->MainCharWorldIdx; });
    if (row) serverName_ = row->Name;
    return serverName_;
}

bool GameInfo::CopyMonsterStat(std::int32_t monsterStatId) {
    const ZyrOnlineDataTable* table = ZyrOnlineData();
    const auto* row = table ? table->FindMonsterStat(monsterStatId) : nullptr;
    // An unknown id, or no table, leaves DungeonMonData as it was.
    if (!row) return false;
    DungeonMonsterCorrectData& d = DungeonMonData;
    d.nMonLevel = row->Level;
    d.nMonHP = row->HP;
    d.nDamageMax = row->damagemax;
    d.nDamageMin = row->damagemin;
    d.nDefense = row->defence;
    d.nAttackRating = row->attackrating;
    d.nSuccessfulBlocking = row->successfulbloking;
    return true;
}

// The pointer refers to an element of ZyrAccountList and stays valid only while that list is not
// resized.
ZyrAccountData* GameInfo::GetZyrAccountData(int index) {
    if (index < 0 || index >= static_cast<int>(ZyrAccountList.size())) return nullptr;
    return &ZyrAccountList[static_cast<std::size_t>(index)];
}

bool GameInfo::AddZyrAccontData(int index, const MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA& record) {
    // The index must be below the fixed slot count as well as inside the list; GetZyrAccountData
    // turns away negative values.
    ZyrAccountData* slot = index < kAccountSlotCount ? GetZyrAccountData(index) : nullptr;
    if (!slot) {
        QLOG(Level1, "AddZyrAccontData : slot {} out of range, record ignored", index);
        return false;
    }
    // Names are kept twice: as UTF-8 for display and in the wire form exactly as received.
    slot->AccountID = record.accountname.DisplayUtf8();
    slot->AccountIDWire = record.accountname;
    slot->MainCharName = record.charname.DisplayUtf8();
    slot->MainCharNameWire = record.charname;
    slot->MainCharWorldIdx = record.worldidx;
    slot->ServerIP = record.szDNS.DisplayUtf8();
    slot->Port = record.prot;
    slot->MainCharLevel = 1;
    slot->MainCharSvrClass = record.btClass;
    slot->MainCharBaseClass = static_cast<int>(ZyrDataConvert::ClassConvertBase(record.btClass));
    slot->MainCharCharClass = static_cast<int>(ZyrDataConvert::ClassConvert(record.btClass));
    // Class code 0 marks a record without a character: its fields are still stored, but the slot
    // is not counted as enabled.
    if (record.btClass != 0) {
        ++EnableAccountCount;
        QLOG(Level1, "AddZyrAccontData : {}", EnableAccountCount);
    }
    return true;
}

bool GameInfo::DelZyrAccontData(int index) {
    ZyrAccountData* slot = index < kAccountSlotCount ? GetZyrAccountData(index) : nullptr;
    if (!slot) {
        QLOG(Level1, "DelZyrAccontData : slot {} out of range, ignored", index);
        return false;
    }
    slot->Reset();
    // The count never goes below zero. When it reaches zero, no registered account is left and
    // push notifications are switched off.
    EnableAccountCount = std::max(EnableAccountCount - 1, 0);
    QLOG(Level1, "DelZyrAccontData : {}", EnableAccountCount);
    if (EnableAccountCount <= 0) SwitchPushOff();
    return true;
}

void GameInfo::SwitchPushOff() {
    const PushSwitch& push = PushSwitchSeam();
    if (!push) return;
    // The callback only logs the answer, so it captures nothing and does not depend on this object
    // still existing. A successful answer counts as done only with return code 1; other codes are
    // logged as error codes.
    push(false, false, true, false, [](const PushSwitchAnswer& a) {
        if (a.success && a.returnCode == 1)
            QLOG(Level1, "Del brixa push notification:{}", a.memo);
        else if (a.success)
            QLOG(Level1, "Del brixa push notification success errorcode:{}", a.returnCode);
        else
            QLOG(Level1, "Del brixa push notification not success:{}error:{} resultcode:{}",
                 a.success ? "True" : "False", a.errorDescription, a.resultCode);
    });
}

// Unlike deleting slots one by one, this leaves the push switch alone, so ApplyRegisteredSlots can
// clear and refill without switching notifications off in between.
void GameInfo::AllDelZyrAccontData() {
    for (auto& slot : ZyrAccountList) slot.Reset();
    EnableAccountCount = 0;
}

void GameInfo::ApplyRegisteredSlots(
    std::span<const MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA, kAccountSlotCount> slots) {
    // Clearing first brings the count back to zero; AddZyrAccontData raises it for each record
    // with a class, so refilling without this would count accounts twice.
    AllDelZyrAccontData();
    // The span has a fixed length of kAccountSlotCount, so each slot has exactly one record and
    // the index stays in range.
    for (int i = 0; i < kAccountSlotCount; ++i) AddZyrAccontData(i, slots[static_cast<std::size_t>(i)]);
}

// ---------------------------------------------------------------------------------------------
// Character list

void GameInfo::AddZyrAccontCharData(const std::string& account, const std::string& name, std::uint16_t level,
                                    std::uint8_t svrClass, std::uint8_t ticket, std::uint16_t world) {
    // The wire names are made from the UTF-8 strings here. Callers that hold the received wire
    // text overwrite them afterwards.
    ZyrAccountCharInfo info;
    info.AccountName = account;
    info.CharName = name;
    (void)info.AccountNameWire.Set(account);
    (void)info.CharNameWire.Set(name);
    info.SvrClass = svrClass;
    info.BaseClass = static_cast<std::uint8_t>(ZyrDataConvert::ClassConvertBase(svrClass));
    info.CharClass = static_cast<std::uint8_t>(ZyrDataConvert::ClassConvert(svrClass));
    info.Level = level;
    info.WolrdIdx = world;
    info.btHaveTicket = ticket;
    ZyrAccountCharList.push_back(std::move(info));
}

void GameInfo::AddZyrAccontCharData(const std::string& account, const WText<22>& name, std::uint16_t level,
                                    std::uint8_t svrClass, std::uint8_t ticket, std::uint16_t world) {
    // An empty name marks an unused entry and adds nothing to the list, which ApplyCharacterList
    // has to allow for.
    if (name.Empty()) return;
    AddZyrAccontCharData(account, name.DisplayUtf8(), level, svrClass, ticket, world);
    // Puts back the name as received in place of the one rebuilt from UTF-8.
    ZyrAccountCharList.back().CharNameWire = name;
}

void GameInfo::ApplyCharacterList(const MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST& answer,
                                  std::span<const CharacterListBaseInfo> characters) {
    const std::string account = answer.accountname.DisplayUtf8();
    ClearZyrAccontChar();
    for (const auto& c : characters) {
        const std::size_t before = ZyrAccountCharList.size();
        AddZyrAccontCharData(account, c.charname, c.uslevel, c.btclass, c.btHaveTicket, answer.nWorldIdx);
        // The size shows whether an entry was really added. With three characters of which the
        // second has no name, the sizes go 0 to 1, 1 to 1 and 1 to 2; without the check, back() on
        // an empty list would be undefined behaviour.
        if (ZyrAccountCharList.size() > before)
            ZyrAccountCharList.back().AccountNameWire = answer.accountname;
    }
}

// ---------------------------------------------------------------------------------------------
// Character

void GameInfo::SetCharData(const MSG_E_S_ANS_CHARACTER& answer, std::span<const EQUIITEMDATA> records) {
    // Only the low byte is the class code: 0x0110 gives 0x10.
    const auto code = static_cast<std::uint8_t>(answer.Class & 0xFFu);
    const eCLASS_TYPE base = ZyrDataConvert::ClassConvertBase(code);
    // The level arrives unsigned; capping it at the largest int keeps a huge value from turning
    // negative.
    const int level =
        static_cast<int>(std::min<std::uint32_t>(answer.Level, std::numeric_limits<int>::max()));
    auto c = NewCharData(0, base, level, answer.CharName.DisplayUtf8());
    c->nUUID = answer.nUUID;
    // BaseClass has to be set before the records are applied, because SetCharEquipmentAttach reads
    // it to choose the Brawler slots.
    c->BaseClass = base;
    c->Class = ZyrDataConvert::ClassConvert(code);
    c->Level = level;
    c->btKind = answer.btKind;
    // Class defaults go on first and the records second, so an empty record leaves the default
    // part visible.
    SetBaseCharEquipment(*c, base);
    SetCharEquipment(*c, records);
    // The character is assembled aside and replaces the current one only when complete.
    CharData = std::move(c);
}

// The position of a record decides its slot: 0 is the right weapon, 1 the left weapon, 2 to 6 the
// body parts in kBody order, and later ones the wing. Record 4, for example, uses kBody[2], the
// pants. Records beyond kUsedEquipmentRecords are ignored, and a shorter span is fine.
void GameInfo::SetCharEquipment(quor::CharData& character, std::span<const EQUIITEMDATA> records) const {
    static constexpr eBODYPART kBody[] = {eBODYPART::HELM, eBODYPART::ARMOR, eBODYPART::PANTS,
                                          eBODYPART::GLOVES, eBODYPART::BOOTS};
    const std::size_t n = std::min<std::size_t>(records.size(), kUsedEquipmentRecords);
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0)
            SetCharEquipmentAttach(character, records[i], eATTACHPART::WEAPON_R);
        else if (i == 1)
            SetCharEquipmentAttach(character, records[i], eATTACHPART::WEAPON_L);
        else if (i <= 6)
            SetCharEquipmentBody(character, records[i], kBody[i - 2]);
        else
            SetCharEquipmentAttach(character, records[i], eATTACHPART::WING);
    }
}

void GameInfo::SetCharEquipmentAttach(quor::CharData& character, const EQUIITEMDATA& record,
                                      eATTACHPART slot) const {
    if (IsEmptyEquipItemNum(record.usItemNum)) return;
    // An item number packs the type in the seven bits above the low nine, which hold the index.
    // 6277 gives type 12 (6277 >> 9) and index 133 (6277 - 12 * 512).
    const int type = (record.usItemNum >> 9) & 0x7F;
    const int index = record.usItemNum & 0x1FF;
    const auto* row = zyrTable_ ? zyrTable_->FindItem(type, index) : nullptr;
    if (!row) {
        // An item the table does not know, or any item while no table is loaded, marks the slot
        // the record came from with type -1, which also displaces a default type set earlier.
        // Index and level stay as they were.
        character.Attach(slot).ItemType = -1;
        return;
    }
    // The record's slot is only a starting point; the item type can redirect it. A shield goes to
    // SHIELD even from a weapon record, and types not listed keep the original slot. If two
    // records end in the same place, the later one wins.
    eATTACHPART place = slot;
    switch (static_cast<ITEM_TYPE>(type)) {
        case ITEM_TYPE::SWORD:
        case ITEM_TYPE::AXE:
        case ITEM_TYPE::MACE:
        case ITEM_TYPE::SPEAR:
        case ITEM_TYPE::BOW:
        case ITEM_TYPE::STAFF:
            // The bow test comes first, so a bow with ItemSlot 1 goes to TEMP01 for every class,
            // Brawler included.
            if (type == static_cast<int>(ITEM_TYPE::BOW) && row->ItemSlot == 1)
                place = eATTACHPART::TEMP01;
            else if (character.BaseClass == eCLASS_TYPE::CLASS_Brawler &&
                     ItemSupport::IsClassOnlyItem(eCLASS_TYPE::CLASS_Brawler, *row))
                place = slot == eATTACHPART::WEAPON_L ? eATTACHPART::BR_WEAPON_L : eATTACHPART::BR_WEAPON_R;
            break;
        case ITEM_TYPE::SHIELD:
            place = eATTACHPART::SHIELD;
            break;
        case ITEM_TYPE::WING:
            place = eATTACHPART::WING;
            break;
        case ITEM_TYPE::HELPER:
            // Index 30 of the helper type is shown as a wing; the others use the helper slot.
            place = index == 30 ? eATTACHPART::WING : eATTACHPART::HELPER;
            break;
        default:
            break;
    }
    PartData& p = character.Attach(place);
    p.ItemType = type;
    p.ItemIndex = index;
    p.Level = record.byItemLevel;
}

// Unlike the attached parts, body parts are stored without a table lookup, so they are set even
// when no item table is loaded.
void GameInfo::SetCharEquipmentBody(quor::CharData& character, const EQUIITEMDATA& record, eBODYPART part) {
    if (IsEmptyEquipItemNum(record.usItemNum)) return;
    PartData& p = character.Body(part);
    p.ItemType = (record.usItemNum >> 9) & 0x7F;
    p.ItemIndex = record.usItemNum & 0x1FF;
    p.Level = record.byItemLevel;
}

void GameInfo::SetBaseCharEquipment(quor::CharData& c, eCLASS_TYPE baseClass) {
    using AP = eATTACHPART;
    // The second argument is derived from the body part itself: a part with enum value 2 gives 8.
    // One index therefore dresses several parts as a matching set.
    auto armour = [&](int index, std::initializer_list<eBODYPART> parts) {
        for (eBODYPART b : parts) c.SetBodyPart(b, static_cast<int>(b) + 6, index, 14);
    };
    // The braces make this a std::initializer_list, the type armour takes; its elements live as
    // long as this variable, so passing it on is valid.
    const auto all = {eBODYPART::HELM, eBODYPART::ARMOR, eBODYPART::PANTS, eBODYPART::GLOVES,
                      eBODYPART::BOOTS};
    // Parts that a case does not mention keep what the character already had, as nothing is
    // cleared here. A class without a case gets no defaults.
    switch (baseClass) {
        case eCLASS_TYPE::CLASS_Sorcerer:
            c.SetAttachPart(AP::WEAPON_R, 5, 0, 14);
            c.SetAttachPart(AP::WING, 12, 133, 14);
            c.SetAttachPart(AP::SHIELD, 6, 14, 14);
            armour(64, all);
            break;
        case eCLASS_TYPE::CLASS_Warrior:
            c.SetAttachPart(AP::WEAPON_R, 0, 13, 14);
            c.SetAttachPart(AP::WING, 12, 134, 14);
            armour(62, all);
            break;
        case eCLASS_TYPE::CLASS_Archer:
            c.SetAttachPart(AP::TEMP01, 4, 47, 14);
            c.SetAttachPart(AP::WING, 12, 132, 14);
            armour(63, all);
            break;
        case eCLASS_TYPE::CLASS_Spellblade:
            // Decided by the stats the character has at the time of this call; equal values take
            // the sword-side branch below.
            if (c.Energy > c.Strengrh) {
                c.SetAttachPart(AP::WEAPON_R, 5, 0, 14);
                c.SetAttachPart(AP::SHIELD, 6, 14, 14);
            } else {
                c.SetAttachPart(AP::WEAPON_R, 0, 13, 14);
            }
            c.SetAttachPart(AP::WING, 12, 134, 14);
            armour(62, {eBODYPART::ARMOR, eBODYPART::PANTS, eBODYPART::GLOVES, eBODYPART::BOOTS});
            break;
        case eCLASS_TYPE::CLASS_Warlord:
            c.SetAttachPart(AP::WEAPON_R, 2, 10, 14);
            c.SetAttachPart(AP::SHIELD, 6, 21, 14);
            c.SetAttachPart(AP::WING, 12, 130, 14);
            armour(62, all);
            break;
        case eCLASS_TYPE::CLASS_Conjurer:
            c.SetAttachPart(AP::WEAPON_R, 5, 16, 14);
            c.SetAttachPart(AP::WING, 12, 131, 14);
            armour(65, all);
            break;
        case eCLASS_TYPE::CLASS_Brawler:
            c.SetAttachPart(AP::BR_WEAPON_L, 0, 32, 14);
            c.SetAttachPart(AP::BR_WEAPON_R, 0, 32, 14);
            c.SetAttachPart(AP::WING, 12, 135, 14);
            armour(62, {eBODYPART::HELM, eBODYPART::ARMOR, eBODYPART::PANTS, eBODYPART::BOOTS});
            break;
        case eCLASS_TYPE::CLASS_Lancer:
            c.SetAttachPart(AP::WEAPON_R, 3, 13, 14);
            c.SetAttachPart(AP::SHIELD, 6, 30, 14);
            c.SetAttachPart(AP::WING, 12, 278, 14);
            armour(96, all);
            break;
        case eCLASS_TYPE::CLASS_Runecaster:
            c.SetAttachPart(AP::WEAPON_R, 2, 27, 14);
            c.SetAttachPart(AP::WING, 12, 133, 14);
            break;
        case eCLASS_TYPE::CLASS_Reaver:
            // The 1 applies to the weapon and wing only, since armour passes 14 for every class.
            c.SetAttachPart(AP::WEAPON_R, 0, 66, 1);
            c.SetAttachPart(AP::WING, 12, 134, 1);
            armour(186, {eBODYPART::HELM, eBODYPART::ARMOR, eBODYPART::PANTS, eBODYPART::GLOVES});
            armour(96, {eBODYPART::BOOTS});
            break;
        default:
            break;
    }
}

void GameInfo::SetCharacterStatus(const MSG_E_S_NOTIFY_MOBILE_CHARACTER_STATUS& n) {
    // A status that arrives before any character has been set is dropped.
    if (!CharData) return;
    quor::CharData& c = *CharData;
    c.Life = n.nHP;
    c.Mana = n.nMP;
    // The notification carries a single damage range, which is used for attack, magic and curse
    // damage alike.
    c.AttackDamageMin = c.MagicDamageMin = c.CurseDamageMin = n.nDamMin;
    c.AttackDamageMax = c.MagicDamageMax = c.CurseDamageMax = n.nDamMax;
    c.Defense = n.nDefence;
    c.AttackRating = n.nAttackSuccessRate;
    c.SuccessfulBlocking = n.nDefenseSuccessRate;
    c.CriticalDamageRate = n.nCriticalDamageRate;
    c.SuperiorDamageRate = n.nSuperiorDamageRate;
    c.DoubleDamageRate = n.nDoubleDamageRate;
    c.IgnoreDefenseDamageRate = n.nIgnoreDefenseRate;
    c.CriticalDamage = n.nAddCriticalDamage;
    c.SuperiorDamage = n.nAddSuperiorDamage;
    c.WingDamageIncPer = n.nAddAttackDamagePercent;
    c.DamageMinus = n.nDecAttackDamage;
    c.WingDamageDecPer = n.nDecAttackDamagePercent;
    c.WingDamageAbsPer = n.nAbsorbAttackDamagePercent;
}

bool GameInfo::SetVariableItem(const MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD& a,
                               std::span<const DungeonTicketInfo> tickets) {
    if (!CharData) {
        QLOG(Level1, "SetVariableItem : no current character, answer ignored");
        return false;
    }
    quor::CharData& c = *CharData;
    c.CoinStage = a.wDungeonCoinCount;
    c.CoinRaid = a.wRaidCoinCount;
    c.MobileLevel = a.wMobileLevel;
    c.MobileExp = a.dwMobileExp;
    c.NextLevelUpMobileExp = a.dwLevelUpExp;
    // The tickets are replaced by those in the answer, not merged with the old ones.
    c.DungeonTicket.clear();
    c.DungeonTicketCount_Free = a.wDungeonTicketCount_Free;
    c.DungeonTicketCount_Pay = a.wDungeonTicketCount_Pay;
    // For other game types MobilePoint keeps its previous value.
    if (CurrentGameType() == eGameType::DivazudeDevud)
        c.MobilePoint =
            static_cast<int>(std::min<std::uint32_t>(a.dwMobilePoint, std::numeric_limits<int>::max()));
    for (const auto& t : tickets) {
        // Capped for the same reason as the level: 4294967295 seconds becomes 2147483647 instead
        // of a negative time that would look expired.
        const int remain =
            static_cast<int>(std::min<std::uint32_t>(t.dwRemainSeconds, std::numeric_limits<int>::max()));
        // The ticket's expiry is fixed here, from the clock at the moment of construction. A state
        // number without a named enumerator is stored as it is.
        c.DungeonTicket.emplace_back(t.szGetTime.DisplayUtf8(), remain,
                                     static_cast<eDungeonTicketState>(t.btTicketState));
    }
    c.StageEntranceTickets.fill(0);
    c.MaxClearStage = a.btOpenStageGrade;
    // Opens the first stages up to the grade: a grade of 3 sets entries 0, 1 and 2 to 1 and leaves
    // the rest 0. The second condition keeps a grade above kStageCount from writing past the
    // array, while MaxClearStage holds the grade uncapped.
    for (int i = 0; i < a.btOpenStageGrade && i < quor::CharData::kStageCount; ++i)
        c.StageEntranceTickets[i] = 1;
    return true;
}

void GameInfo::SetCharIven(quor::CharData& character, std::span<const MobileItemPacketData> records) const {
    for (const auto& r : records)
        character.AddInventory(r.wSlotIndex, r.wItemNum, r.btItemLevel, r.btCount, r.btUse);
}

void GameInfo::SetCharIven(quor::CharData& character, std::span<const EQUIITEMDATA> records) const {
    // These records carry no slot index, count or use flag here, only the item number and level.
    for (const auto& r : records) character.AddInven(r.usItemNum, r.byItemLevel);
}

bool GameInfo::ApplyInventoryAll(std::span<const MobileItemPacketData> records) {
    if (!CharData) return false;
    // Old equipment and inventory are cleared before the new records go in, and the equipment is
    // derived last, when the inventory is complete. An empty span therefore ends with no items
    // added.
    CharData->ClearAllEquipment();
    CharData->ClearAllInven();
    SetCharIven(*CharData, records);
    CharData->SetEquipmentByInventory();
    return true;
}

void GameInfo::SetTicketFreeOrPay() {
    if (!CharData) return;
    int usable = 0, pay = 0;
    for (const auto& t : CharData->DungeonTicket) {
        if (t.ticket_state != eDungeonTicketState::Use) continue;
        ++usable;
        // Sorts by the seconds left when the ticket was received, not by the time left now, so the
        // result does not shift as time passes. Usable tickets with 90000, 100000 and 200000
        // seconds give one paid and two free, as exactly 100000 still counts as free.
        if (t.remainSeconds_ > 100000) ++pay;
    }
    // Without a usable ticket the counts sent by the server, stored in SetVariableItem, stay in
    // place.
    if (usable == 0) return;
    CharData->DungeonTicketCount_Pay = pay;
    CharData->DungeonTicketCount_Free = usable - pay;
}

}  // namespace quor
