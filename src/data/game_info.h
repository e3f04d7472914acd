#pragma once

// The player's state for the run: the four table assets, the 20 account slots linked to the
// device, the character list of the account being browsed, the selected slot, the current
// character and the monster correction of the dungeon being entered. A scene singleton, kept
// across scene loads. The connection manager's answer handlers write it through the appliers
// below; nothing in it is persisted.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_types.h"
#include "core/f_scene_singleton.h"
#include "data/char_data.h"
#include "data/class_type.h"
#include "data/item_types.h"
#include "data/zyr_account_data.h"
#include "proto/msg_game.h"
#include "proto/msg_main.h"
#include "proto/msg_sub_records.h"

namespace quor {

class EffectTable;
class GameTable;
class SkillTable;
class ZyrOnlineDataTable;

class GameInfo : public FSceneSingleton<GameInfo> {
public:
    static constexpr const char* kClassName = "GameInfo";
    static constexpr int kAccountSlotCount = 20;
    static constexpr int kUsedEquipmentRecords = 8;

    // The text of a table asset by its path ("System/Game.asset"); none when the asset is missing.
    using TableAssetSource = std::function<std::optional<std::string>(std::string_view assetPath)>;

    // The platform's answer to the push switch, as far as the state logs it.
    struct PushSwitchAnswer {
        bool success = false;  // the answer's result code is 1
        int resultCode = 0;
        int returnCode = 0;  // "Response"."return_code", 0 when missing
        std::string memo;    // "Response"."memo"
        std::string errorDescription;
    };
    // The platform's push switch: (push, game push, night push, custom push, answer callback).
    using PushSwitch =
        std::function<void(bool, bool, bool, bool, std::function<void(const PushSwitchAnswer&)>)>;

    // The per-class test item list of the test character.
    struct ClassItemList {
        struct Param {
            eCLASS_TYPE class_ = eCLASS_TYPE::CLASS_NONE;
            std::int32_t itemnum_ = 0;
            Param(eCLASS_TYPE c, std::int32_t n) : class_(c), itemnum_(n) {}
        };
    };
    static std::vector<ClassItemList::Param> itemsList;

    // --- process-wide seams (set by the composition root; tests set their own) ---
    // Where OnCreate reads the four tables from. The default reads the data set's folder
    // (assets/bundles/system of the source tree) by the last component of the path.
    static void SetTableAssetSource(TableAssetSource source);
    static TableAssetSource FolderTableSource(std::filesystem::path folder);
    static void SetPushSwitch(PushSwitch pushSwitch);
    static const PushSwitch& GetPushSwitch();

    GameInfo();

    void OnCreate() override;
    void OnAppQuit() override;

    // --- tables ---
    // Loads each table that is not set yet. A missing asset leaves its table unset; an asset that
    // is refused (wrong type, bad rows) too, and its reason is returned (all reasons, one a line).
    std::string LoadTables(const TableAssetSource& source);
    void SetTables(std::shared_ptr<const quor::GameTable> game,
                   std::shared_ptr<const quor::ZyrOnlineDataTable> zyr,
                   std::shared_ptr<const quor::SkillTable> skill,
                   std::shared_ptr<const quor::EffectTable> effect);
    const quor::GameTable* GameTable() const { return gameTable_.get(); }
    const quor::ZyrOnlineDataTable* ZyrOnlineData() const { return zyrTable_.get(); }
    const quor::SkillTable* SkillTableData() const { return skillTable_.get(); }
    const quor::EffectTable* GetEffectTable() const { return effectTable_.get(); }

    // --- account slots ---
    // The name of the selected slot's game server (looked up by its world; the last stored name
    // when nothing is selected or no server row matches).
    const std::string& ServerName();
    void SetServerName(std::string name) { serverName_ = std::move(name); }

    std::int32_t ZyrAccountIndex = -1;
    std::vector<ZyrAccountData> ZyrAccountList;
    std::vector<ZyrAccountCharInfo> ZyrAccountCharList;
    std::shared_ptr<quor::CharData> CharData;
    bool RaidStage = false;
    DungeonMonsterCorrectData DungeonMonData;
    std::int32_t EnableAccountCount = 0;

    ZyrAccountData* GetZyrAccountData(int index);
    ZyrAccountData* GetZyrAccountData() { return GetZyrAccountData(ZyrAccountIndex); }
    void SetZyrAccountIndex(int index) { ZyrAccountIndex = index; }
    void SetStartGame(bool raid) { RaidStage = raid; }
    // The monster strength of a stage entered without the game server: DungeonMonData takes the
    // MonsterStat row of that ID; false (nothing changed) without such a row.
    bool CopyMonsterStat(std::int32_t monsterStatId);

    // Fills slot `index` from the main server's slot record; false (nothing changed) for an index
    // outside 0..19.
    bool AddZyrAccontData(int index, const MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA& record);
    // Empties slot `index` and lowers the count (never below 0); after the last counted slot the
    // push notifications are switched off. False (nothing changed) outside 0..19.
    bool DelZyrAccontData(int index);
    void AllDelZyrAccontData();

    // --- browsed character list ---
    void ClearZyrAccontChar() { ZyrAccountCharList.clear(); }
    void AddZyrAccontCharData(const std::string& account, const std::string& name, std::uint16_t level,
                              std::uint8_t svrClass, std::uint8_t ticket, std::uint16_t world);
    // The buffer form: skips a name whose first unit is zero; keeps the name's units for the
    // registration request.
    void AddZyrAccontCharData(const std::string& account, const WText<22>& name, std::uint16_t level,
                              std::uint8_t svrClass, std::uint8_t ticket, std::uint16_t world);

    // --- character ---
    // A new current character from the character answer and its equipment records (the default
    // look of its class, then records 0..7).
    void SetCharData(const MSG_E_S_ANS_CHARACTER& answer, std::span<const EQUIITEMDATA> records);
    void SetCharEquipment(quor::CharData& character, std::span<const EQUIITEMDATA> records) const;
    void SetCharEquipmentAttach(quor::CharData& character, const EQUIITEMDATA& record,
                                eATTACHPART slot) const;
    static void SetCharEquipmentBody(quor::CharData& character, const EQUIITEMDATA& record, eBODYPART part);
    static void SetBaseCharEquipment(quor::CharData& character, eCLASS_TYPE baseClass);
    // The server's computed statistics into the current character; ignored without one.
    void SetCharacterStatus(const MSG_E_S_NOTIFY_MOBILE_CHARACTER_STATUS& notice);
    // Coins, mobile level, ticket counts, tickets and opened stages into the current character;
    // false (nothing changed) without one.
    bool SetVariableItem(const MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD& answer,
                         std::span<const DungeonTicketInfo> tickets);
    void SetCharIven(quor::CharData& character, std::span<const MobileItemPacketData> records) const;
    // The older form: each record through CharData::AddInven(item number, level).
    void SetCharIven(quor::CharData& character, std::span<const EQUIITEMDATA> records) const;
    void SetTicketFreeOrPay();

    // --- whole answers (each reads all of its input before it changes anything) ---
    // 1008: all 20 slots, slot 0 first.
    void ApplyRegisteredSlots(
        std::span<const MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA, kAccountSlotCount> slots);
    // 1004: the browsed list of one account.
    void ApplyCharacterList(const MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST& answer,
                            std::span<const CharacterListBaseInfo> characters);
    // 10022: clears equipment and inventory of the current character, adds every record and wears
    // the worn ones; false (nothing changed) without a current character.
    bool ApplyInventoryAll(std::span<const MobileItemPacketData> records);

    // --- offline and free-mode fixtures ---
    void TestData();
    // The test character of `cls` (CLASS_NONE: of the selected slot). False when nothing was
    // built (no occupied slot selected, or a slot whose base class is not 0..9).
    bool TestAccountCharData(eCLASS_TYPE cls);
    void FreeModeAccountCharData(eCLASS_TYPE cls);

    // The offline start-up: the built-in accounts and the test character of `cls`, written to
    // the debug log (level 3). Returns the lines it logged.
    std::vector<std::string> SetupOffline(eCLASS_TYPE cls = eCLASS_TYPE::CLASS_Sorcerer);

    // The configured game type (the app manager's configuration; DivazudeDevud without one).
    static eGameType CurrentGameType();

private:
    std::shared_ptr<quor::CharData> NewCharData(std::int64_t id, eCLASS_TYPE cls, int level,
                                                std::string name) const;
    void SwitchPushOff();

    std::shared_ptr<const quor::GameTable> gameTable_;
    std::shared_ptr<const quor::ZyrOnlineDataTable> zyrTable_;
    std::shared_ptr<const quor::SkillTable> skillTable_;
    std::shared_ptr<const quor::EffectTable> effectTable_;
    std::string serverName_;
};

}  // namespace quor
