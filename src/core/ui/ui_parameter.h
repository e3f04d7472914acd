#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/config_types.h"
#include "core/f_singleton.h"

namespace quor {

// Why the coin and ticket refresh is requested.
enum class eVariableSendTime : int {
    FirstConnect = 0,
    DungeonToLobby = 1,
    DungeonCoin = 2,
    LoopDungeon = 3,
    RefreshTicket = 4,
};

// The process-wide bag of values that screens, scenes and the server handlers hand to each other.
// Values are typed: a read asks for the type it expects and gets nothing when the key is absent
// or holds another type. Nothing clears the bag on a scene load.
class UIParameter : public FSingleton<UIParameter> {
public:
    enum class EParamType : int {
        None = 0,
        Select_AccountSlot = 1,
        Select_CharSlot = 2,
        Select_StageLevel = 3,
        Select_MItemInven = 4,
        Reward_TableID = 5,
        Force = 6,
        Hidden_TableID = 7,
        Input_ID = 8,
        Input_PWD = 9,
        Dungeon_Win = 10,
        Reward_AddDungeonCoin = 11,
        Variable_Item = 12,
        Reward_AddDungeonCoinType = 13,
        UUID = 14,
        Before_Select_StageLevel = 15,
        LoopNum = 16,
        LoopIndex = 17,
        Mobile_Point = 18,
        TableStageLevel = 19,
        Select_StageLevelOld = 20,
        KillMonsterCount = 21,
        LastTowerFail = 22,
        BrixaLogin = 23,
    };
    static constexpr int kKeyCount = 24;

    // One boxed value.
    using Value = std::variant<int32_t, std::string, eDungeonWin, eVariableSendTime>;

    // The key's name as written above ("Dungeon_Win"); "?" for a value outside the keys.
    static const char* KeyName(EParamType key);
    // The key of a name; nullopt for an unknown name.
    static std::optional<EParamType> KeyFromName(std::string_view name);

    // Stores the value under the key, replacing an older one.
    void SetParameter(EParamType key, Value value);
    // The stored value; nullopt when absent. With isRemove the entry is removed after reading.
    std::optional<Value> GetParameter(EParamType key, bool isRemove = false);
    // The stored value as T; nullopt when absent or when the key holds another type (the entry
    // is then left in place and the miss is written to the debug log). With isRemove a value
    // of type T is removed after reading.
    template <class T>
    std::optional<T> Get(EParamType key, bool isRemove = false) {
        auto it = DicParameter.find(key);
        if (it == DicParameter.end()) return std::nullopt;
        const T* v = std::get_if<T>(&it->second);
        if (!v) {
            ReportTypeMiss(key);
            return std::nullopt;
        }
        T out = *v;
        if (isRemove) DicParameter.erase(it);
        return out;
    }
    void RemoveParameter(EParamType key) { DicParameter.erase(key); }
    bool ContainsKey(EParamType key) const { return DicParameter.count(key) != 0; }
    void ClearParameter() { DicParameter.clear(); }
    const std::map<EParamType, Value>& Parameters() const { return DicParameter; }

    // The int form used by the app manager's parameter hooks: an int value as it is, an
    // enumeration value as its number; nullopt for an absent key or a text.
    std::optional<int32_t> GetAsInt(EParamType key) const;
    // Stores a number under the key in the key's own type (Dungeon_Win as eDungeonWin,
    // Variable_Item as eVariableSendTime, the text keys refuse it); false when refused.
    bool SetFromInt(EParamType key, int32_t value);

    // Points the app manager's getParam / setParam hooks at this bag.
    static void InstallAppHooks();

private:
    friend class FSingleton<UIParameter>;
    UIParameter() = default;
    void ReportTypeMiss(EParamType key) const;

    std::map<EParamType, Value> DicParameter;
};

}  // namespace quor
