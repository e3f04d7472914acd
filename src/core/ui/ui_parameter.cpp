/*
 * Keeps one map from key to typed value and gives access to it by name and number as well. The app
 * manager's hooks turn a name into a key and then go through GetAsInt or SetFromInt. Numbers
 * become the key's enumeration on the way in and plain integers again on the way out, so a typed
 * read and a hook can share one entry.
 */
#include "core/ui/ui_parameter.h"

#include <array>

#include "core/app_mgr.h"
#include "core/qlog.h"

namespace quor {

namespace {

// Indexed by the key's number, so the order must follow EParamType: entry 10 is "Dungeon_Win". A
// name left out would put a null pointer at the end, which the comparison in KeyFromName must not
// meet.
constexpr std::array<const char*, UIParameter::kKeyCount> kNames = {
    "None",
    "Select_AccountSlot",
    "Select_CharSlot",
    "Select_StageLevel",
    "Select_MItemInven",
    "Reward_TableID",
    "Force",
    "Hidden_TableID",
    "Input_ID",
    "Input_PWD",
    "Dungeon_Win",
    "Reward_AddDungeonCoin",
    "Variable_Item",
    "Reward_AddDungeonCoinType",
    "UUID",
    "Before_Select_StageLevel",
    "LoopNum",
    "LoopIndex",
    "Mobile_Point",
    "TableStageLevel",
    "Select_StageLevelOld",
    "KillMonsterCount",
    "LastTowerFail",
    "BrixaLogin",
};

// The case numbers follow the order of the alternatives in Value; a reordered variant needs the
// same change here.
const char* TypeName(const UIParameter::Value& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "text";
        case 2:
            return "eDungeonWin";
        default:
            return "eVariableSendTime";
    }
}

}  // namespace

const char* UIParameter::KeyName(EParamType key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kNames[static_cast<size_t>(i)] : "?";
}

std::optional<UIParameter::EParamType> UIParameter::KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (name == kNames[static_cast<size_t>(i)]) return static_cast<EParamType>(i);
    return std::nullopt;
}

// The new value may have another type than the old one; only SetFromInt ties a key to a type.
void UIParameter::SetParameter(EParamType key, Value value) { DicParameter[key] = std::move(value); }

std::optional<UIParameter::Value> UIParameter::GetParameter(EParamType key, bool isRemove) {
    auto it = DicParameter.find(key);
    if (it == DicParameter.end()) return std::nullopt;
    // Copied before the erase, which destroys the stored value.
    Value out = it->second;
    if (isRemove) DicParameter.erase(it);
    return out;
}

// Looks the entry up again only to name its type in the log; the map stays unchanged.
void UIParameter::ReportTypeMiss(EParamType key) const {
    auto it = DicParameter.find(key);
    QLOG(Level2, "UIParameter {} holds a {} value; read as another type", KeyName(key),
         it == DicParameter.end() ? "no" : TypeName(it->second));
}

std::optional<int32_t> UIParameter::GetAsInt(EParamType key) const {
    auto it = DicParameter.find(key);
    if (it == DicParameter.end()) return std::nullopt;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    if (auto* w = std::get_if<eDungeonWin>(&it->second)) return static_cast<int32_t>(*w);
    if (auto* s = std::get_if<eVariableSendTime>(&it->second)) return static_cast<int32_t>(*s);
    ReportTypeMiss(key);
    return std::nullopt;
}

bool UIParameter::SetFromInt(EParamType key, int32_t value) {
    switch (key) {
        case EParamType::Dungeon_Win:
            if (value < 0 || value > 2) return false;
            SetParameter(key, static_cast<eDungeonWin>(value));
            return true;
        case EParamType::Variable_Item:
            // The bounds are those of eVariableSendTime: 4 is stored as RefreshTicket, while 5 is
            // refused and leaves an older entry in place.
            if (value < 0 || value > 4) return false;
            SetParameter(key, static_cast<eVariableSendTime>(value));
            return true;
        case EParamType::Input_ID:
        case EParamType::Input_PWD:
            // A number stored here would make later reads as text miss.
            return false;
        default:
            SetParameter(key, value);
            return true;
    }
}

void UIParameter::InstallAppHooks() {
    auto& h = AppMgr::hooks();
    // The hooks capture nothing and fetch the bag on each call. An unknown name, an absent key and
    // a text value all give nullopt.
    h.getParam = [](const std::string& name) -> std::optional<int32_t> {
        const auto key = KeyFromName(name);
        if (!key) return std::nullopt;
        return Instance().GetAsInt(*key);
    };
    h.setParam = [](const std::string& name, int32_t value) {
        const auto key = KeyFromName(name);
        if (!key || !Instance().SetFromInt(*key, value))
            QLOG(Level2, "UIParameter: {} cannot hold the number {}", name, value);
    };
}

}  // namespace quor
