/*
 * Sits between a character's logic and its animator. Requested motions go out through pushActing
 * as animator parameters; entered and left states and clip events come back as messages and are
 * passed on to the action state or effect show. currentPlayParameterHash ties the two directions
 * together: pushActing records the parameter of the motion it started, and OnMotionEnter uses it
 * to tell the skills apart and then lowers it. A left state turns into Idle only in the late
 * frame, if no other motion was entered after it.
 */
#include "battle/chara_animation.h"

#include <algorithm>

#include "battle/chara_state_hooks.h"
#include "battle/character_action_state.h"
#include "battle/character_effect_show_base.h"
#include "battle/character_move.h"
#include "battle/character_status.h"
#include "battle/dressing/switch_equipment.h"
#include "data/game_info.h"
#include "data/part_data.h"
#include "data/zyr_online_data_table.h"
#include "engine/animation_system.h"
#include "engine/animator.h"
#include "engine/object.h"
#include "engine/world.h"

namespace quor {

namespace {
using engine::AnimHash;
}  // namespace

// hashDown and hashDownTrigger are the same hash, so lowering the recorded hashDown on entry also
// lowers what StartDown raised through hashDownTrigger.
CharaAnimation::CharaAnimation()
    : hashAttack2(AnimHash("Attack2")),
      hashAttack3(AnimHash("Attack3")),
      hashDown(AnimHash("Down")),
      hashAttacking(AnimHash("Attacking")),
      hashSkill1(AnimHash("Skill1")),
      hashSkill2(AnimHash("Skill2")),
      hashSkill3(AnimHash("Skill3")),
      hashNormalSkill(AnimHash("NormalSkill")),
      hashSkill1Speed(AnimHash("Skill1Speed")),
      hashSkill2Speed(AnimHash("Skill2Speed")),
      hashSkill3Speed(AnimHash("Skill3Speed")),
      hashNormalSkillSpeed(AnimHash("NormalSkillSpeed")),
      hashWing(AnimHash("Wing")),
      hashContinueAttack(AnimHash("ContinueAttack")),
      hashDamage(AnimHash("Damage")),
      hashDownTrigger(AnimHash("Down")),
      hashDownOver(AnimHash("DownOver")),
      hashSpeed(AnimHash("Speed")) {
    // any_cast matches the exact type, so the argument must hold an AnimState; an int of the same
    // value is ignored.
    OnMessage(kMotionEnterMessage, [](engine::Component& self, const engine::MessageArg& arg) {
        if (const auto* m = std::any_cast<AnimState>(&arg))
            static_cast<CharaAnimation&>(self).OnMotionEnter(*m);
    });
    OnMessage(kMotionExitMessage, [](engine::Component& self, const engine::MessageArg& arg) {
        // An exit notification without a motion has no effect.
        if (const auto* m = std::any_cast<AnimState>(&arg))
            static_cast<CharaAnimation&>(self).OnMotionExit(*m);
    });
    OnMessage("StartAttackHit", &CharaAnimation::StartAttackHit);
    OnMessage("EndAttackHit", &CharaAnimation::EndAttackHit);
    OnMessage("StartAnimSwitch", &CharaAnimation::StartAnimSwitch);
    OnMessage("StartSkill", &CharaAnimation::StartSkill);
    OnMessage("StopMove", &CharaAnimation::StopMove);
    // The equipment dresser tells of each attached part (wings, the weapon's controller).
    OnMessage(SwitchEquipment::kAttachPartMessage,
              [](engine::Component& self, const engine::MessageArg& arg) {
                  if (const auto* part = std::any_cast<PartData>(&arg))
                      static_cast<CharaAnimation&>(self).EquipmentAttachPart(*part);
              });
    // Events the clips carry that have nothing to do here.
    for (const char* ignored :
         {"StartAnim", "EndAttack", "UpdateRrePosition", "DownUpdate", "OnEndAnimation"})
        OnMessage(ignored, [](engine::Component&, const engine::MessageArg&) {});
}

// Delegates to the default constructor so that the copy registers its own message handlers. Only
// the controller list is taken over; sibling references, parameter flags and motion progress start
// fresh and are filled by the copy's own OnCreate and OnActivated.
CharaAnimation::CharaAnimation(const CharaAnimation& other) : CharaAnimation() {
    overrideControllers = other.overrideControllers;
}

// Runs for each CharaAnimation created, so the same names are registered repeatedly with
// equivalent factories. Each factory call makes a new hook object.
void CharaAnimation::RegisterStateHooks(engine::AnimationSystem& system) {
    system.RegisterBehaviour(kSkillStateHook, [] { return std::make_shared<SkillStateHook>(); });
    system.RegisterBehaviour(kAttackStateHook, [] { return std::make_shared<AttackStateHook>(); });
    system.RegisterBehaviour(kHitStateHook, [] { return std::make_shared<HitStateHook>(); });
    system.RegisterBehaviour(kIdleStateHook, [] { return std::make_shared<IdleStateHook>(); });
    system.RegisterBehaviour(kMoveStateHook, [] { return std::make_shared<MoveStateHook>(); });
    system.RegisterBehaviour(kDownStateHook, [] { return std::make_shared<DownStateHook>(); });
}

// A hash cannot be turned back into text, so the known tags are hashed once and looked up in
// reverse. A tag that is not in this list has no entry.
const std::map<std::int32_t, std::string>& CharaAnimation::hashToTagConvertDic() {
    static const std::map<std::int32_t, std::string> map = [] {
        std::map<std::int32_t, std::string> m;
        for (const char* tag : {"Move",        "Idle",        "Move_Wing", "Idle_Wing",
                                "NormalSkill", "Skill1",      "Skill2",    "NormalSkill_Wing",
                                "Skill1_Wing", "Skill2_Wing", "Hit",       "Down",
                                "Died",        "Hit_Wing",    "Down_Wing", "Died_Wing",
                                "Attack1",     "Attack2",     "Attack3",   "ani_00",
                                "ani_01",      "ani_02",      "ani_03",    "ani_04",
                                "ani_05",      "ani_06",      "ani_07",    "ani_08",
                                "ani_09",      "ani_10"})
            m.emplace(AnimHash(tag), tag);
        return m;
    }();
    return map;
}

// Motions without an entry, such as Attack1, have no speed parameter to set through this table.
const std::map<CharaAnimation::AnimState, std::string>& CharaAnimation::AniStateToSpeedParameterDic() {
    static const std::map<AnimState, std::string> map = {
        {AnimState::NormalSkill, "NormalSkillSpeed"},
        {AnimState::Skill1, "Skill1Speed"},
        {AnimState::Skill2, "Skill2Speed"},
        {AnimState::Skill3, "Skill3Speed"},
        {AnimState::Move, "MoveSpeed"},
        {AnimState::Hit, "HitSpeed"},
        {AnimState::Idle, "IdleSpeed"},
    };
    return map;
}

bool CharaAnimation::IsETCAnimation(std::string_view tag) {
    // The normal tags of ani_00 .. ani_10, taken once from the table (it never changes).
    static const std::vector<std::string> etcTags = [] {
        std::vector<std::string> out;
        const auto& tags = CharacterEffectShowBase::aniStateToNormalTag();
        // Walks the enum by number, so ani_00 to ani_10 must stay consecutive. A state without a
        // normal tag is left out.
        for (int s = static_cast<int>(AnimState::ani_00); s <= static_cast<int>(AnimState::ani_10); ++s)
            if (auto it = tags.find(static_cast<AnimState>(s)); it != tags.end()) out.push_back(it->second);
        return out;
    }();
    return std::find(etcTags.begin(), etcTags.end(), tag) != etcTags.end();
}

bool CharaAnimation::HasParameter(std::string_view name, const engine::Animator& animator) {
    return animator.HasParameter(name);
}

engine::Animator* CharaAnimation::animator() const { return animator_.Get(); }

// --- creation and stepping ---

void CharaAnimation::FindSiblings() {
    // Each of these may come back empty, so the methods test a reference before they use it.
    engine::Object& o = object();
    animator_ = o.GetComponent<engine::Animator>();
    status = o.GetComponent<CharacterStatus>();
    characterMove = o.GetComponent<CharacterMove>();
    actionState_ = o.GetComponent<CharacterActionState>();
    effectShow_ = o.GetComponent<CharacterEffectShowBase>();
}

void CharaAnimation::OnCreate() {
    // Registered even when the object turns out to have no animator.
    RegisterStateHooks(engine::Animation(world()));
    FindSiblings();
    engine::Animator* a = animator_.Get();
    if (!a) return;
    if (!a->enabled()) a->SetEnabled(true);
    // The base layer plays whatever weight it is given (the wing layer lies over it).
    a->SetBaseLayerAlwaysPlays(true);
    // Read once, from the controller in place at creation; SwapController does not refresh these
    // flags.
    isExistDownMotion = a->HasParameter(hashDown);
    isExistAttacking = a->HasParameter(hashAttacking);
    isExistNormalSkill = a->HasParameter(hashNormalSkill);
    isExistSkill1 = a->HasParameter(hashSkill1);
    isExistSkill2 = a->HasParameter(hashSkill2);
    isExistSkill3 = a->HasParameter(hashSkill3);
    // Must follow the flags above, because it passes over each skill whose flag is false.
    ClearSkillBools();
}

void CharaAnimation::OnActivated() {
    // Siblings added after this component, and all of them once the pool renewed their handles.
    FindSiblings();
    SetLayerWeight(1, 1.0f);
}

void CharaAnimation::OnPhysicsStep() {
    engine::Animator* a = animator_.Get();
    CharacterMove* move = characterMove.Get();
    if (!a || !move) return;
    // The "Speed" parameter is looked up again only for another animator or controller.
    const std::uint64_t key = engine::Ref<engine::Animator>::KeyOf(a);
    // The key notices another animator, the generation a new controller on the same one. Without
    // the second test a slot number from the old controller could be used on the new one.
    if (speedSeen_.animator != key || speedSeen_.generation != a->Generation()) {
        speedSeen_.animator = key;
        speedSeen_.generation = a->Generation();
        speedSeen_.has = a->HasParameter(hashSpeed);
        speedSeen_.slot = a->FloatSlot(hashSpeed);
    }
    if (!speedSeen_.has) return;
    // Speed is a moving or standing switch here, not a velocity.
    const float speed = move->IsArrived() ? 0.0f : 1.0f;
    if (speedSeen_.slot >= 0)
        a->SetFloatAt(speedSeen_.slot, speed);
    else
        a->SetFloat(hashSpeed, speed);  // not a float: the animator tells of it
}

// --- parameters ---

bool CharaAnimation::Has(std::int32_t id) const {
    const engine::Animator* a = animator_.Get();
    return a && a->HasParameter(id);
}

void CharaAnimation::SetBoolIf(std::int32_t id, bool value) {
    engine::Animator* a = animator_.Get();
    if (!a) return;
    // A negative slot means that the controller has no such bool; the request is then dropped
    // silently, so callers need not check first.
    if (const int slot = a->BoolSlot(id); slot >= 0) a->SetBoolAt(slot, value);
}

void CharaAnimation::ClearSkillBools() {
    engine::Animator* a = animator_.Get();
    if (!a) return;
    const std::pair<bool, std::int32_t> skills[] = {
        {isExistNormalSkill, hashNormalSkill},
        {isExistSkill1, hashSkill1},
        {isExistSkill2, hashSkill2},
        {isExistSkill3, hashSkill3},
    };
    // The flag is tested first, so GetBool is not asked for a skill parameter that was absent at
    // creation.
    for (const auto& [exists, id] : skills)
        if (exists && a->GetBool(id)) a->SetBool(id, false);
}

bool CharaAnimation::IsContinueAttack() const {
    const engine::Animator* a = animator_.Get();
    return a && a->HasParameter(hashContinueAttack) && a->GetBool(hashContinueAttack);
}

bool CharaAnimation::DownOver() const {
    // A controller without DownOver reads as false, so OnMotionExit then schedules an idle as
    // usual.
    const engine::Animator* a = animator_.Get();
    return a && a->HasParameter(hashDownOver) && a->GetBool(hashDownOver);
}

void CharaAnimation::DownOver(bool value) { SetBoolIf(hashDownOver, value); }

void CharaAnimation::StopMove() {
    // Has is false without an animator, so animator_ holds one here. The next OnPhysicsStep writes
    // Speed again from IsArrived, so the stop lasts only if the mover has arrived by then.
    if (Has(hashSpeed)) animator_->SetFloat(hashSpeed, 0.0f);
}

bool CharaAnimation::IsPlayAnimation(std::string_view tag) const {
    const engine::Animator* a = animator_.Get();
    // Looks at layer 0 only; a state playing on the wing layer is not seen.
    return a && a->GetCurrentStateInfo(0).IsTag(tag);
}

float CharaAnimation::GetLength(std::string_view clipName) const {
    const engine::Animator* a = animator_.Get();
    if (!a) return 1.0f;
    for (const auto& clip : a->Clips())
        if (clip && clip->name == clipName) return clip->length;
    // An unknown clip gives the same 1.0 as a missing animator, so callers cannot tell either from
    // a clip one second long.
    return 1.0f;
}

void CharaAnimation::SetLayerWeight(int layer, float weight) {
    engine::Animator* a = animator_.Get();
    if (!a) return;
    // Gives the weight to one layer and 0 to the others. With layer 1 chosen, layer 0 also gets 0
    // and still plays only because OnCreate made the base layer ignore its weight.
    for (int i = 0; i < a->LayerCount(); ++i) a->SetLayerWeight(i, i == layer ? weight : 0.0f);
}

// --- motions ---

void CharaAnimation::StartDown(const ArgList& args) {
    // Returns before anything is recorded, so without a down motion downDelay and the recorded
    // parameter stay as they were.
    if (!isExistDownMotion) return;
    currentPlayParameterHash = hashDown;
    downDelay = 0.0f;
    // Only a float as first argument sets the delay; a double or an int leaves it at 0.
    if (!args.empty())
        if (const float* f = std::any_cast<float>(&args.front())) downDelay = *f;
    SetBoolIf(hashDownTrigger, true);
}

void CharaAnimation::pushActing(AnimState motion, const ArgList& args) {
    // Handled before the reset below: a Down request without a down motion keeps the previous
    // recorded parameter, whereas Died in the same case ends with -1.
    if (motion == AnimState::Down) {
        StartDown(args);
        return;
    }
    // -1 means that there is no parameter for OnMotionEnter to lower.
    currentPlayParameterHash = -1;
    switch (motion) {
        case AnimState::Idle:
            ClearSkillBools();
            break;
        case AnimState::Attack1:
            currentPlayParameterHash = hashAttacking;
            SetBoolIf(hashAttacking, true);
            break;
        // Attack2 and Attack3 only record their parameter; unlike Attack1, no bool is raised here.
        case AnimState::Attack2:
            currentPlayParameterHash = hashAttack2;
            break;
        case AnimState::Attack3:
            currentPlayParameterHash = hashAttack3;
            break;
        case AnimState::Hit:
            currentPlayParameterHash = hashDamage;
            SetBoolIf(hashDamage, true);
            break;
        case AnimState::Died:
            StartDown(args);
            break;
        case AnimState::NormalSkill:
        case AnimState::Skill1:
        case AnimState::Skill2:
        case AnimState::Skill3: {
            // Picks the bool and the speed parameter as a pair. For example, Skill2 with the
            // argument 1.5f raises Skill2 and sets Skill2Speed to 1.5.
            std::int32_t flag = hashNormalSkill, speed = hashNormalSkillSpeed;
            if (motion == AnimState::Skill1) flag = hashSkill1, speed = hashSkill1Speed;
            if (motion == AnimState::Skill2) flag = hashSkill2, speed = hashSkill2Speed;
            if (motion == AnimState::Skill3) flag = hashSkill3, speed = hashSkill3Speed;
            currentPlayParameterHash = flag;
            SetBoolIf(flag, true);
            if (!args.empty()) {
                // A speed of zero or below is ignored, and the parameter then keeps its last
                // value.
                if (const float* f = std::any_cast<float>(&args.front()); f && *f > 0.0f && Has(speed))
                    animator_->SetFloat(speed, *f);
            }
            break;
        }
        default:  // Move, ani_00 .. ani_10, Waiting
            break;
    }
}

// A press and the end of the hit may come in either order. An early press is only reserved, and
// EndAttackHit raises ContinueAttack for it; a press after the hit's end raises it at once.
// StartAnimSwitch clears both marks for the next attack.
void CharaAnimation::PushAttackButton() {
    reserveAttack = true;
    if (isEndAttackHit) SetBoolIf(hashContinueAttack, true);
}

void CharaAnimation::OnMotionEnter(AnimState motion) {
    // A motion that is entered cancels the idle left waiting by an earlier exit.
    pendingIdle_ = false;
    // A NormalSkill report can stand for any of the four skills; the recorded parameter decides
    // which. After pushActing(Skill1), a NormalSkill entry makes animState Skill1.
    if (motion == AnimState::NormalSkill) {
        engine::Animator* a = animator_.Get();
        if (currentPlayParameterHash == hashDamage && a) {
            // The last motion started was a hit: the set skill bool tells which skill this is.
            for (std::int32_t id : {hashSkill1, hashSkill2, hashSkill3, hashNormalSkill})
                if (a->HasParameter(id) && a->GetBool(id)) currentPlayParameterHash = id;
        }
        // If the recorded parameter belongs to none of the skills, animState keeps its previous
        // value and that value is reported below.
        if (currentPlayParameterHash == hashSkill1)
            animState = AnimState::Skill1;
        else if (currentPlayParameterHash == hashSkill2)
            animState = AnimState::Skill2;
        else if (currentPlayParameterHash == hashSkill3)
            animState = AnimState::Skill3;
        else if (currentPlayParameterHash == hashNormalSkill)
            animState = AnimState::NormalSkill;
    } else {
        animState = motion;
    }
    // The effect show is told directly only when the character has no action state.
    if (CharacterActionState* s = actionState_.Get())
        s->OnAnimStateEnter(animState);
    else if (CharacterEffectShowBase* e = effectShow_.Get())
        e->OnAnimStateEnter(animState);
    // The request has been met, so its bool is lowered to keep it from starting the motion again.
    // This has to come after the search above, which reads the skill bools. The hash itself stays
    // recorded.
    if (currentPlayParameterHash != -1) SetBoolIf(currentPlayParameterHash, false);
}

void CharaAnimation::OnMotionExit(AnimState motion) {
    // Lowers skill bools still raised, so that they neither restart a skill nor mislead the search
    // in OnMotionEnter.
    if (IsSkillAnim(motion)) ClearSkillBools();
    // While DownOver is set, leaving a state does not lead back to Idle.
    if (!DownOver()) pendingIdle_ = true;
}

void CharaAnimation::OnLateFrame() {
    // Waiting until the late frame lets a motion entered after the exit take over; Idle is
    // reported only when none came.
    if (!pendingIdle_) return;
    pendingIdle_ = false;
    OnMotionEnter(AnimState::Idle);
}

// --- controllers, layers and wings ---

void CharaAnimation::SwapController(int index) {
    engine::Animator* a = animator_.Get();
    // An index without a controller changes nothing: with a single entry in the list,
    // SwapController(1) keeps the current controller.
    if (!a || overrideControllers.empty() || index < 0 ||
        static_cast<std::size_t>(index) >= overrideControllers.size())
        return;
    const auto& next = overrideControllers[static_cast<std::size_t>(index)];
    if (!next) return;
    // Read before the swap and written back after it, so the wing state does not depend on what
    // the new controller starts with.
    const bool wing = a->HasParameter(hashWing) && a->GetBool(hashWing);
    a->SetController(next);
    if (wing) {
        SetLayerWeight(1, 1.0f);
        SetBoolIf(hashWing, true);
    }
}

void CharaAnimation::EquipmentAttachPart(const PartData& part) {
    // Type 13 counts only with index 30; its other indices fall through and end at the type 4
    // test. Nothing in this method lowers Wing again.
    if (part.ItemType == 12 || (part.ItemType == 13 && part.ItemIndex == 30)) {
        SetLayerWeight(1, 1.0f);
        SetBoolIf(hashWing, true);
        return;
    }
    if (part.ItemType != 4) return;
    // Uses GameInfo only if it already exists; without it or its table, the controller stays as it
    // is.
    const GameInfo* info = GameInfo::InstanceIfExists();
    const ZyrOnlineDataTable* zyr = info ? info->ZyrOnlineData() : nullptr;
    const auto* item = zyr ? zyr->FindItem(part.ItemType, part.ItemIndex) : nullptr;
    if (!item) return;
    // Kind 9 selects controller 1 and kind 8 controller 0; another kind keeps the current one.
    if (item->ItemKindB == 9)
        SwapController(1);
    else if (item->ItemKindB == 8)
        SwapController(0);
}

// --- animation events ---

void CharaAnimation::StartAttackHit() {
    // Lowers the bool but keeps reserveAttack, so a press made before the hit still continues the
    // attack when EndAttackHit runs.
    SetBoolIf(hashContinueAttack, false);
    if (CharacterActionState* s = actionState_.Get()) s->OnStartAttackHit();
}

void CharaAnimation::EndAttackHit() {
    isEndAttackHit = true;
    if (reserveAttack) SetBoolIf(hashContinueAttack, true);
}

void CharaAnimation::StartAnimSwitch() {
    // Starts the next attack with a clean slate; a reservation left over would make EndAttackHit
    // continue the attack without a new press.
    SetBoolIf(hashContinueAttack, false);
    reserveAttack = false;
    isEndAttackHit = false;
    // Sends the motion last stored by OnMotionEnter, with skills already told apart.
    object().SendMessage("OnStartAnimation", animState);
}

void CharaAnimation::StartSkill(const engine::MessageArg& arg) {
    // An event without an int argument counts as index 0.
    int index = 0;
    if (const int* i = std::any_cast<int>(&arg)) index = *i;
    if (CharacterActionState* s = actionState_.Get()) s->OnStartSkill(index);
}

}  // namespace quor
