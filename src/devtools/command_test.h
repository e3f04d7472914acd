#pragma once

// The console's slash commands: "/" + keyword + arguments separated by blanks. The parser keeps
// empty tokens (two blanks in a row change the token count) and reads the integer arguments the
// keyword takes; a command runs only when its token count fits.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class CharacterStatusGui;

class CommandTest : public engine::Component {
public:
    enum class CommandList : int {
        Equipment = 0,
        HitEffect = 1,
        PassiveObject = 2,
        KillAll = 3,
        MonsterStat = 4,
        Formula = 5,
        Damage = 6,
        TestStage = 7,
        PushLog = 8,
        Tooltip = 9,
        MemoryPool = 10,
        Cheat = 11,
        AutoPlay = 12,
        MapEffect = 13,
    };
    enum class MapEffectIndex : int {
        Animation = 0,
        Grss = 1,
        plan3 = 2,
        plan4 = 3,
        water = 4,
        vega = 5,
        ani_vega_one = 6,
        ani_vega_two = 7,
        ani_vega_six = 8,
        ani_water_two = 9,
        ani_water_four = 10,
        ani_darktree_one = 11,
        ani_darkob_two = 12,
        max = 13,
    };
    static constexpr int kUnknown = -1;  // no tokens, an unknown keyword or a wrong token count
    static constexpr int kNotANumber = -2;

    // The integer arguments of the last parse; emptied at every parse.
    static std::vector<std::int32_t> arrayList_;
    static const std::map<MapEffectIndex, std::string>& EnumToTagName();

    engine::Ref<CharacterStatusGui> gui;
    engine::Ref<engine::Object> controlObject_;
    float push_log_time = 15.0f;

    void OnBegin() override;

    // The line without its leading "/", split at every delimiter character; nothing unless the
    // line starts with "/".
    static std::vector<std::string> commandParser(std::string_view line, std::string_view delimiter);
    // The command's value, kUnknown or kNotANumber; fills `list` with the integer arguments.
    static int getParsingType(const std::vector<std::string>& tokens, std::vector<std::int32_t>& list);
    void procCommand(const std::vector<std::string>& tokens);
    void procChangeArmor(const std::string&) {}
    void procSQL(const std::string&) {}

private:
    void Log(const std::string& text);
    void KillAll();
    void MonsterStat(std::int32_t index);
    void Tooltip(std::int32_t type, std::int32_t index);
    void Memory(std::int32_t n);
    void Cheat(const std::vector<std::string>& tokens);
    void AutoPlay(const std::vector<std::string>& tokens);
    void MapEffect(std::int32_t index, std::int32_t on);
    void ListMapEffects();
};

}  // namespace quor
