#pragma once

// The player of a figure's character-effect records at animation points. The records (from the
// effect table asset, or from the SQLite table CHR_EFFECT_SHOW when UseSqlite is on) are chosen
// by the figure's key (the column name of its class, else its character name) and grouped into
// one EffectComposer per tag, clip name, condition and animator name. When the animation bridge
// reports a state entry, the composers of that state's tag (the wing tag while wings are worn)
// and of the figure's current animator wake up; each frame the awake composers fire their
// records at the records' normalized times. In the lobby, effects fire only while the roulette
// screen is shown.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/chara_animation_types.h"
#include "battle/character_effect_show_base.h"
#include "data/class_type.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "skills/effects/effect_composer.h"

namespace engine {
class Animator;
}

namespace quor {

class CharacterActionState;

class CharacterEffectShow : public engine::Cloneable<CharacterEffectShow, CharacterEffectShowBase> {
public:
    using AnimState = CharaAnimationTypes::AnimState;
    using CharacterEffectShowBase::aniStateToNormalTag;
    using CharacterEffectShowBase::aniStateToWingTag;

    // The columns of a character-effect record.
    enum class EffectShowColumn : int {
        tableId = 0,
        character = 1,
        clipname = 2,
        tag = 3,
        effectIndex = 4,
        condition = 5,
        path = 6,
        effectName = 7,
        effectLifeTime = 8,
        startDelayRate = 9,
        animatorName = 10,
        posX = 11,
        posY = 12,
        posZ = 13,
        rotX = 14,
        rotY = 15,
        rotZ = 16,
        attachBone = 17,
        Max = 18,
    };

    CharacterEffectShow() = default;
    // A copy (a pooled figure) starts without composers and loads its own at its first frame.
    CharacterEffectShow(const CharacterEffectShow& other);

    // Column -> column name, and the typed header form ("tableId{int}", ...; not read).
    static const std::map<EffectShowColumn, std::string>& effectShowToStr();
    static const std::map<EffectShowColumn, std::string>& effectShowToCSVStr();
    // The first column whose name equals `value`; Max when none.
    static EffectShowColumn FindKeyByValue(const std::map<EffectShowColumn, std::string>& dic,
                                           std::string_view value);

    // The figure's records from the table asset / from SQLite; `layer` is the object layer of
    // every effect object of the figure, -1 to keep the templates' layers.
    void SetRecordEffectList_GameTable(int layer);
    void SetRecordEffectList2(int layer);
    // The loader of the configured source: SQLite when UseSqlite is on, else the table asset.
    void LoadRecords(int layer);
    // The key the loaders select records by.
    std::string RecordKey() const;
    // Adds one record (times in seconds, angles in degrees); attachBone is ignored.
    void PushEffect(std::int32_t tableId, const std::string& path, const std::string& effectname,
                    const std::string& aniname, const std::string& tag, float lifetime, float startDelayRate,
                    const glm::vec3& pos, const glm::vec3& rot, int condition,
                    const std::string& animatorName, const std::string& attachBone, int layer);

    // A state of the figure's animator was entered.
    void OnAnimStateEnter(AnimState animState) override;
    // The last states entered (at most 64), oldest first.
    const std::vector<AnimState>& EnteredMotions() const { return entered_; }

    // Battle characters get this player when they are set up.
    static void Install();

    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;

    eCLASS_TYPE CLASS_TYPE() const { return classType_; }
    void CLASS_TYPE(eCLASS_TYPE c) { classType_ = c; }
    const std::string& CHARACTERNAME() const { return characterName_; }
    void CHARACTERNAME(std::string n) { characterName_ = std::move(n); }
    const std::vector<EffectComposer>& Composers() const { return effectComposerList; }
    std::vector<EffectComposer>& EffectComposers() { return effectComposerList; }

    int condition_ = 0;
    int monsterID_ = -1;

private:
    engine::Ref<CharacterActionState> actionState_;
    engine::Ref<engine::Animator> animator_;
    std::vector<EffectComposer> effectComposerList;
    std::vector<AnimState> entered_;
};

}  // namespace quor
