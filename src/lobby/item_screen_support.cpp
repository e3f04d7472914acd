/*
 * Gives the item screens lookups that tolerate missing singletons, plus the pieces of a statistic
 * line. Nothing is cached here: each lookup asks its singleton again and yields null, false or a
 * default when the singleton or its data is absent. The selected slot lives in UIParameter, where
 * SetSelectedSlot writes it and SelectedSlot reads it, and FindBySlot turns such a number into a
 * record. For statistics, NonZeroOptions picks columns through OptionValue, and the same option
 * then indexes the title and format text ids.
 */
#include "lobby/item_screen_support.h"

#include "core/app_mgr.h"
#include "core/config.h"
#include "core/sound_go_manager.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/mobile_item_data.h"
#include "engine/format.h"

namespace quor::itemscreens {

namespace {
// Null both without an app manager and when the manager holds no configuration, so each switch
// below tests the pointer first.
const Config* Cfg() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->ConfigData() : nullptr;
}
}  // namespace

CharData* Char() {
    GameInfo* info = GameInfo::InstanceIfExists();
    return info ? info->CharData.get() : nullptr;
}

const GameTable* Table() {
    GameInfo* info = GameInfo::InstanceIfExists();
    return info ? info->GameTable() : nullptr;
}

const ZyrOnlineDataTable* Items() {
    GameInfo* info = GameInfo::InstanceIfExists();
    return info ? info->ZyrOnlineData() : nullptr;
}

ZyrAccountData* Account() {
    GameInfo* info = GameInfo::InstanceIfExists();
    return info ? info->GetZyrAccountData() : nullptr;
}

bool ConnectServer() {
    const Config* c = Cfg();
    return c && c->ConnectServer != eServerType::None;
}

// Without a configuration the answer is the GameType of a default-constructed Config, so callers
// get a usable value rather than an error.
eGameType GameType() {
    const Config* c = Cfg();
    return c ? c->GameType : Config().GameType;
}

bool EquipmentButton() {
    const Config* c = Cfg();
    return c && c->EquipmentButton;
}

bool TestSinglePlay() {
    const Config* c = Cfg();
    return c && c->testSinglePlay;
}

void PlayClick() {
    if (SoundGOManager* sound = SoundGOManager::Instance())
        sound->PlayAudioClip("SFX_UI_CLICK", SoundGOManager::AUDIOTYPE::SFX_UI, false);
}

std::string Text(int id) { return UIText::GetOrEmpty(id); }

// Matches on the record's InvenNum, not its position in Inven, and the first match wins. Empty
// entries in the list are skipped.
ItemPtr FindBySlot(int invenNum) {
    CharData* c = Char();
    if (!c) return nullptr;
    for (const auto& r : c->Inven)
        if (r && r->InvenNum == invenNum) return r;
    return nullptr;
}

std::optional<int> SelectedSlot() {
    return UIParameter::Instance().Get<int32_t>(UIParameter::EParamType::Select_MItemInven);
}

// Stored as int32_t because SelectedSlot reads the parameter back with that exact type.
void SetSelectedSlot(int slot) {
    UIParameter::Instance().SetParameter(UIParameter::EParamType::Select_MItemInven,
                                         static_cast<int32_t>(slot));
}

// Maps an option to its column by name, so the enum's numbers need not follow the row's layout. An
// unknown value falls through to 0, which NonZeroOptions treats as nothing to show.
int OptionValue(const EquipRow& r, INFO_OPTION o) {
    switch (o) {
        case INFO_OPTION::DamMin:
            return r.DamMin;
        case INFO_OPTION::DamMax:
            return r.DamMax;
        case INFO_OPTION::Defence:
            return r.Defence;
        case INFO_OPTION::CriticalDamageRate:
            return r.CriticalDamageRate;
        case INFO_OPTION::SuperiorDamageRate:
            return r.SuperiorDamageRate;
        case INFO_OPTION::DoubleDamageRate:
            return r.DoubleDamageRate;
        case INFO_OPTION::IgnoreDefenseRate:
            return r.IgnoreDefenseRate;
        case INFO_OPTION::AddCriticalDamage:
            return r.AddCriticalDamage;
        case INFO_OPTION::AddSuperiorDamage:
            return r.AddSuperiorDamage;
        case INFO_OPTION::AddDoubleDamage:
            return r.AddDoubleDamage;
        case INFO_OPTION::AddAttackDamagePercent:
            return r.AddAttackDamagePercent;
        case INFO_OPTION::DacAttackDamage:
            return r.DacAttackDamage;
        case INFO_OPTION::DacAttackDamagePercent:
            return r.DacAttackDamagePercent;
        case INFO_OPTION::AbsorbAttackDamagePercent:
            return r.AbsorbAttackDamagePercent;
        case INFO_OPTION::Grade:
            return 0;
    }
    return 0;
}

// The table is indexed by the enum's number, so its order must follow INFO_OPTION: Defence is 2
// and gives 5075. Grade (14) and anything else outside 0 to 13 gives 1933.
int OptionTitleText(INFO_OPTION o) {
    static constexpr int kTitles[] = {1937, 1938, 5075, 5079, 5080, 5081, 5082,
                                      5086, 5087, 1941, 5083, 1939, 5084, 1940};
    const int i = static_cast<int>(o);
    return i >= 0 && i < 14 ? kTitles[i] : 1933;
}

// Indexed like the titles: CriticalDamageRate is 3 and gives 5108. Outside 0 to 13 the id is 0.
int OptionFormatText(INFO_OPTION o) {
    static constexpr int kFormats[] = {5099, 5099, 5099, 5108, 5108, 5108, 5108,
                                       5099, 5099, 5108, 5108, 5099, 5108, 5108};
    const int i = static_cast<int>(o);
    return i >= 0 && i < 14 ? kFormats[i] : 0;
}

std::vector<INFO_OPTION> NonZeroOptions(const EquipRow& row) {
    std::vector<INFO_OPTION> out;
    // Stops at 13, before Grade. Negative values count as well: DamMin 5, DamMax 9 and
    // DacAttackDamage -3 with the rest 0 give those three, in enum order.
    for (int i = 0; i < 14; ++i)
        if (OptionValue(row, static_cast<INFO_OPTION>(i)) != 0) out.push_back(static_cast<INFO_OPTION>(i));
    return out;
}

std::string Format1(const std::string& format, int value) { return engine::Format(format, value); }

}  // namespace quor::itemscreens
