/*
 * Runs a character's action states and the hits it deals. A request sets nextState and runs that
 * state's start routine, which usually starts a motion; curState then stays at Waiting until the
 * animation bridge shows the expected motion or a timeout passes. The physics step drives the
 * current state, retries a pending request and notices death. The target and team lists are shared
 * with the skill controller, and a swing gathers its victims in hitObject_ before any damage is
 * dealt. The sibling handles must be found first, since nearly every routine works through them.
 */
#include "battle/character_action_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/ai_ctrl.h"
#include "battle/chara_animation.h"
#include "battle/character_effect_show_base.h"
#include "battle/character_information.h"
#include "battle/character_move.h"
#include "battle/character_status.h"
#include "battle/main_camera_shake.h"
#include "battle/quor_skill_controller.h"
#include "battle/self_ctrl.h"
#include "battle/sence_search_area.h"
#include "battle/skill_info.h"
#include "battle/stage_manager.h"
#include "battle/zzz_character.h"
#include "core/app_mgr.h"
#include "core/asset.h"
#include "core/config.h"
#include "core/global_timer.h"
#include "core/object_pool_mgr.h"
#include "core/resource_mgr.h"
#include "core/safe_instantiate.h"
#include "core/sound_go_manager.h"
#include "data/sqlite_test.h"
#include "engine/animator.h"
#include "engine/asset_data.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/random.h"
#include "engine/world.h"

namespace quor {

namespace {

// The turn of the facing by a swing ray's `angle` (degrees): positive angles turn to the
// character's left (about +Y, counter-clockwise seen from above).
glm::quat SwingTurn(float angle) { return glm::angleAxis(glm::radians(-angle), glm::vec3(0.0f, 1.0f, 0.0f)); }

// The origin of a swing ray at `height` from the character's position; its direction, the facing
// turned by `turn`, in `direction`.
glm::vec3 SwingRay(const glm::quat& turn, float height, const glm::vec3& position, const glm::vec3& forward,
                   glm::vec3& direction) {
    direction = turn * forward;
    return position + glm::vec3(0.0f, height, 0.0f);
}

// One factory serves all characters. As a local static it is built on first use, so
// SetSkillFactory also works while other globals are still being initialised.
CharacterActionState::SkillFactory& Factory() {
    static CharacterActionState::SkillFactory factory;
    return factory;
}

// Null when there is no AppMgr; callers then take the branch for an unset option, for example the
// game table instead of the other lookup for the hit effect.
const Config* CurrentConfig() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->ConfigData() : nullptr;
}

bool IsSkillState(CharacterActionState::State s) {
    using S = CharacterActionState::State;
    return s == S::NormalSkill || s == S::Skill1 || s == S::Skill2 || s == S::Skill3;
}

// Null for a missing component and for a disabled one, so a start notification reaches only a
// controller that is switched on.
template <class T>
T* Live(const engine::Ref<T>& r) {
    T* t = r.Get();
    return t && t->enabled() ? t : nullptr;
}

void EraseRef(TargetList& list, const engine::Object* target) {
    // A null target doesn't mean "nothing to do": it sweeps out the entries whose object can no
    // longer be reached. SetAttackTarget and the Remove methods inherit this behaviour.
    if (!target)
        list.EraseIf([](const engine::Ref<engine::Object>& r) { return !r.Get(); });
    else
        list.EraseIf([&](const engine::Ref<engine::Object>& r) { return r.Refers(target); });
}

// The key that orders two objects at the same distance: the id of their first collider (stable
// per world), objects without one last.
std::uint64_t StableKey(const engine::Object* o) {
    // An id of 0 counts as no id, so such an object is ordered last along with those that have no
    // collider.
    if (const auto* c = o->GetComponentInChildren<engine::physics::Collider>(true))
        if (c->id() != 0) return c->id();
    return std::numeric_limits<std::uint64_t>::max();
}

}  // namespace

CharacterActionState::CharacterActionState()
    : attackTargets(std::make_shared<TargetList>()), myTeams(std::make_shared<TargetList>()) {
    OnMessage("CameraShake", [](engine::Component& self, const engine::MessageArg& arg) {
        if (const float* s = std::any_cast<float>(&arg))
            static_cast<CharacterActionState&>(self).CameraShake(*s);
    });
    OnMessage("Damage", [](engine::Component& self, const engine::MessageArg& arg) {
        auto& me = static_cast<CharacterActionState&>(self);
        // The pointer form hands on the sender's own record. The value form has to work on a local
        // copy, because the message argument is const. A null pointer falls through both tests and
        // is ignored.
        if (const auto* p = std::any_cast<AttackArea::AttackInfo*>(&arg); p && *p) {
            me.Damage(**p);
        } else if (const auto* r = std::any_cast<AttackArea::AttackInfo>(&arg)) {
            AttackArea::AttackInfo copy = *r;
            me.Damage(copy);
        }
    });
}

// Copies the set-up values and leaves run-time state at its defaults. The two lists are created
// anew: copying the shared pointers would make the clone and its source edit the same targets and
// team. The sibling handles aren't taken over either, as they would point at the source's
// components.
CharacterActionState::CharacterActionState(const CharacterActionState& other)
    : engine::Cloneable<CharacterActionState>(other),
      dropItemTemplate(other.dropItemTemplate),
      isNotDamageMode(other.isNotDamageMode),
      isSuperArmorMode(other.isSuperArmorMode),
      superArmorOnHitCount(other.superArmorOnHitCount),
      superArmorRate(other.superArmorRate),
      superArmorMaxTime(other.superArmorMaxTime),
      classType_(other.classType_),
      attackTargets(std::make_shared<TargetList>()),
      myTeams(std::make_shared<TargetList>()),
      characterIndex_(other.characterIndex_),
      monsterId_(other.monsterId_),
      characterName_(other.characterName_),
      spawnType_(other.spawnType_),
      classBType_(other.classBType_),
      walkSpeed_(other.walkSpeed_) {}

CharacterActionState::~CharacterActionState() = default;

void CharacterActionState::SetSkillFactory(SkillFactory factory) { Factory() = std::move(factory); }

// The object is deactivated last, so AllStop still runs on an active character whose controllers
// have already been switched off.
void CharacterActionState::PauseCharacter(engine::Object* character) {
    if (!character) return;
    if (auto* ai = character->GetComponent<AICtrl>()) ai->SetEnabled(false);
    if (auto* self = character->GetComponent<SelfCtrl>()) self->SetEnabled(false);
    if (auto* state = character->GetComponent<CharacterActionState>()) state->AllStop();
    character->SetActive(false);
}

void CharacterActionState::PauseAllCharacters(engine::World& world) {
    // Handles are gathered before the first pause, so deactivating objects can't disturb the walk
    // over the components found. A character destroyed by an earlier pause resolves to null and is
    // skipped.
    std::vector<engine::Ref<engine::Object>> characters;
    for (CharacterActionState* s : world.FindComponents<CharacterActionState>())
        characters.emplace_back(&s->object());
    for (const auto& c : characters) PauseCharacter(c.Get());
}

// The motion that Waiting must see before it confirms a state. Walking and Chasing both expect
// Idle, and Died expects Down because the dying motion is started by the same trigger.
// State::Waiting has no entry, so it can't be confirmed.
const std::map<CharacterActionState::State, CharacterActionState::AnimState>&
CharacterActionState::StateToAnimStateDic() {
    static const std::map<State, AnimState> map = {
        {State::Walking, AnimState::Idle},      {State::Chasing, AnimState::Idle},
        {State::Attacking, AnimState::Attack1}, {State::NormalSkill, AnimState::NormalSkill},
        {State::Skill1, AnimState::Skill1},     {State::Skill2, AnimState::Skill2},
        {State::Skill3, AnimState::Skill3},     {State::Hit, AnimState::Hit},
        {State::Down, AnimState::Down},         {State::Died, AnimState::Down},
        {State::Nothing, AnimState::Waiting},
    };
    return map;
}

// Used after a timeout to let the state follow the motion on show. Several motions lead to one
// state, so this isn't the inverse of the other table: Down gives State::Down, never Died, and a
// motion without an entry falls back to Walking.
const std::map<CharacterActionState::AnimState, CharacterActionState::State>&
CharacterActionState::AnimStateToStateDic() {
    static const std::map<AnimState, State> map = {
        {AnimState::Idle, State::Walking},      {AnimState::Move, State::Walking},
        {AnimState::Attack1, State::Attacking}, {AnimState::Attack2, State::Attacking},
        {AnimState::Attack3, State::Attacking}, {AnimState::NormalSkill, State::NormalSkill},
        {AnimState::Skill1, State::Skill1},     {AnimState::Skill2, State::Skill2},
        {AnimState::Skill3, State::Skill3},     {AnimState::Hit, State::Hit},
        {AnimState::Down, State::Down},         {AnimState::Waiting, State::Nothing},
    };
    return map;
}

// The float is handy for marking a time, but durations are measured with NowMicros. A float of
// seconds gets coarser as it grows: from 131072 s on, neighbouring values are 1/64 s apart.
float CharacterActionState::Now() const { return world().clock().GameTimeSeconds(); }
std::int64_t CharacterActionState::NowMicros() const { return world().clock().GameTimeMicros(); }
float CharacterActionState::StepSeconds() const { return world().clock().DeltaSeconds(); }

CharacterStatus* CharacterActionState::Status() const { return status.Get(); }

// --- start-up ---

void CharacterActionState::FindSiblings() {
    engine::Object& o = object();
    status = o.GetComponent<CharacterStatus>();
    charaAnimation = o.GetComponent<CharaAnimation>();
    // Forgets the stamp of the last animator check, so that the next physics step looks at the
    // animator just found.
    animatorOnAt_ = 0;
    chracterInfo = o.GetComponent<CharacterInformation>();
    characterMove = o.GetComponent<CharacterMove>();
    effectShow_ = o.GetComponent<CharacterEffectShowBase>();
    skillController = o.GetComponent<QUORSkillController>();
    bodyCollier_ = o.GetComponent<engine::physics::Collider>();
    senceArea_ = o.GetComponentInChildren<SenceSearchArea>(true);
    if (engine::Object* cam = world().FindWithTag("MainCamera"))
        cameraShake = cam->GetComponent<MainCameraShake>();
    selfCtrl = o.GetComponent<SelfCtrl>();
    aiCtrl = o.GetComponent<AICtrl>();
}

void CharacterActionState::OnBegin() {
    // Must come first: the speed, the hit effect and the override controller below are all reached
    // through these handles. The speed kept in walkSpeed_ is what Hit restores after a knock-back.
    FindSiblings();
    if (CharacterMove* move = characterMove.Get()) walkSpeed_ = move->Speed();
    // The hit effect of the normal attack, and its pool topped up to six.
    if (const CharacterStatus* s = status.Get()) {
        const Config* config = CurrentConfig();
        std::string name;
        int index = -1;
        const bool found = config && config->UseSqlite
                               ? SqliteTest::TryGetHitEffectName_ORG(s->attackKind, name, index)
                               : SqliteTest::TryGetHitEffectName_GameTable(s->attackKind, name, index);
        // The lookup gives -1 when the attack kind has no row: the normal attack then shows none.
        attackDefaultHitIndex_ = index;
        if (found) {
            // The bundle is the part before the first slash: "fx/slash" gives "fx". Without a
            // slash, find returns npos and the whole name is the bundle.
            const std::string bundle = name.substr(0, name.find('/'));
            const std::string path = name + std::string(engine::kTemplateExtension);
            if (ResourceMgr* res = ResourceMgr::InstanceIfExists())
                attackEffectObject_ = res->LoadFromAssetBundle(bundle, path);
            if (ObjectPoolMgr* pool = ObjectPoolMgr::InstanceIfExists()) {
                const int n = pool->GetPushObjectNum(bundle, eUnitType::HitEffect, index);
                // With 4 objects already pooled this adds 2; with 6 or more it adds none.
                if (n <= 5) pool->PushObject(bundle, eUnitType::HitEffect, index, path, 6 - n, false);
            }
        }
    }
    // Applied again because a type set before the siblings were found was only stored; now the
    // bridge can switch to its controller.
    CharacterClassBType(classBType_);
}

void CharacterActionState::OnActivated() {
    // A character handed out again by its pool has new handles: find the siblings again.
    if (status || charaAnimation || skillController || characterMove) FindSiblings();
    // Set directly, because pushAction refuses everything in Hit and Down, and a reused character
    // may still carry one of them from its last life.
    curState = nextState = State::Walking;
    isMyControl_ = false;
    pushAction(State::Walking);
}

void CharacterActionState::OnDestroyed() { RemoveSeries(); }

void CharacterActionState::CharacterClassBType(ClassBType type) {
    classBType_ = type;
    if (CharaAnimation* a = charaAnimation.Get()) a->SwapController(static_cast<int>(type));
}

void CharacterActionState::ClassType(eCLASS_TYPE type) {
    classType_ = type;
    // May be called before OnBegin has filled the handle, hence the direct lookup. The factory
    // runs only while the controller's skill table is empty, so setting the type again doesn't add
    // the skills twice.
    QUORSkillController* skills =
        skillController ? skillController.Get() : GetComponent<QUORSkillController>();
    if (skills && skills->GetSkillInfo().empty() && Factory()) Factory()(*skills, type, &object());
}

// --- requests ---

SkillInfo* CharacterActionState::FindSkill(State state) const {
    // Null without a controller or a matching skill. The callers read null as "no restriction": no
    // cooldown, enough mana, index -1 and a scope of 4.
    const QUORSkillController* skills = skillController.Get();
    return skills ? skills->GetSkill(state, classType_, static_cast<std::int32_t>(classBType_)) : nullptr;
}

bool CharacterActionState::IsInCoolTime(State state) const {
    const SkillInfo* s = FindSkill(state);
    return s && s->IsCoolTime();
}

bool CharacterActionState::IsEnoughMp(State state) const {
    const SkillInfo* s = FindSkill(state);
    if (!s) return true;
    const CharacterStatus* st = status.Get();
    // A character without a status counts as having 0 mana, so only a free skill passes. Spending
    // the last point is allowed: 30 mana and a cost of 30 leave 0, which is enough.
    const std::int64_t mp = st ? st->MP() : 0;
    return mp - s->UseMana >= 0;
}

std::int32_t CharacterActionState::GetSkillIndex(State state) const {
    const SkillInfo* s = FindSkill(state);
    return s ? s->SkillIndex : -1;
}

// The polite way to ask for a state: it may be refused, and a refusal leaves curState and
// nextState untouched. Code that must leave Hit, or force a death, calls ChangeState instead.
void CharacterActionState::pushAction(State e) {
    if (curState == State::Hit || curState == State::Down) return;
    if (IsSkillState(e)) {
        // Only a skill that is found can fail here; a state without a skill record goes on to the
        // tests below.
        if (FindSkill(e) && (IsInCoolTime(e) || !IsEnoughMp(e))) return;
        if (curState != State::Walking && curState != State::Chasing) return;
        const CharaAnimation* a = charaAnimation.Get();
        // A controller without the skill motion could never confirm the skill, so the request
        // becomes a normal attack, or is dropped when there is no attack motion either.
        if (!a || !a->IsExistNormalSkill()) {
            if (!a || !a->IsExistAttacking()) return;
            e = State::Attacking;
        }
    }
    ChangeState(e);
}

void CharacterActionState::ChangeState(State next) {
    nextState = next;
    // The skill controller must hear of the end first, while curState still names the old state;
    // TryNewState overwrites it.
    EndState(curState, next);
    TryNewState();
}

void CharacterActionState::EndState(State oldState, State newState) {
    if (QUORSkillController* s = skillController.Get()) s->Endstate(oldState, newState);
}

void CharacterActionState::AllStop() {
    // A dead character stays dead. From a state such as Attacking the request only gets as far as
    // Waiting, so Walking is then set without waiting for the idle motion.
    if (curState == State::Died) return;
    pushAction(State::Walking);
    curState = State::Walking;
    InitSetstate(State::Walking);
    if (CharacterMove* m = characterMove.Get()) m->StopMove();
}

void CharacterActionState::TryNewState() {
    // Parks the machine until the motion is seen. A stateTime_ of 0 marks the state as
    // unconfirmed, which IsEndAnimation relies on, and the try time starts the clock for the
    // timeout in Waiting.
    auto wait = [this] {
        curState = State::Waiting;
        stateTime_ = 0.0f;
        stateTimeMicros_ = 0;
        stateTryStartTime_ = Now();
        stateTryStartMicros_ = NowMicros();
    };
    switch (nextState) {
        case State::Walking:
        case State::Chasing: {
            if (nextState == State::Walking)
                WalkStart();
            else
                ChaseStart();
            // Walking and Chasing share the idle motion, so switching between them needs no
            // confirmation. Coming from Attacking, say, the attack motion is still on show and the
            // change has to wait for Idle.
            if (curState == State::Walking || curState == State::Chasing) {
                stateTime_ = 0.0f;
                stateTimeMicros_ = 0;
                curState = nextState;
            } else {
                wait();
            }
            return;
        }
        case State::Attacking:
            AttackStart();
            break;
        case State::NormalSkill:
        case State::Skill1:
        case State::Skill2:
        case State::Skill3:
            SkillStart(nextState);
            break;
        case State::Hit:
            HitStart();
            break;
        case State::Down: {
            const CharaAnimation* a = charaAnimation.Get();
            // nextState remains Down, so as long as curState isn't Waiting the physics step comes
            // back here on each pass.
            if (!a || !a->IsExistDownMotion()) return;  // stays pending, nothing changes
            DownStart();
            break;
        }
        case State::Died:
            DieStart();
            break;
        case State::Nothing:
        case State::Waiting:
            break;
    }
    wait();
}

void CharacterActionState::Waiting() {
    const auto& confirm = StateToAnimStateDic();
    auto it = confirm.find(nextState);
    // No motion is expected for Waiting itself, so the machine stays here until another request
    // changes nextState or an Idle report arrives.
    if (it == confirm.end()) return;
    const CharaAnimation* a = charaAnimation.Get();
    // Without a bridge the character counts as idle, so Walking and Chasing can still be
    // confirmed.
    const AnimState showing = a ? a->AnimStateValue() : AnimState::Idle;
    if (showing == it->second) {
        curState = nextState;
        InitSetstate(curState);
        return;
    }
    const std::int64_t elapsed = NowMicros() - stateTryStartMicros_;
    if (elapsed <= static_cast<std::int64_t>(kConfirmTimeout * 1e6f)) {
        // The skill hook reports every skill as NormalSkill, so an exact match can't be demanded.
        // With Skill2 requested, the table expects Skill2 but NormalSkill is on show; both are
        // skill motions, and Skill2 is confirmed.
        if (CharaAnimationTypes::IsSkillAnim(showing) && CharaAnimationTypes::IsSkillAnim(it->second)) {
            curState = nextState;
            InitSetstate(curState);
        }
        return;
    }
    // The motion never came, so the state gives way to what is on show. An attack that timed out
    // over Idle becomes Walking. nextState is set as well; otherwise the next physics step would
    // start the failed request again.
    const auto& back = AnimStateToStateDic();
    auto b = back.find(showing);
    nextState = curState = b == back.end() ? State::Walking : b->second;
    InitSetstate(curState);
}

void CharacterActionState::InitSetstate(State s) {
    // Runs when a state is confirmed, not when it is requested, so times count from the motion.
    // For a skill it also picks and faces the target at that moment, then gives the controller its
    // targets before InitAfterState, the second half of the start that SkillStart began.
    stateTime_ = Now();
    stateTimeMicros_ = NowMicros();
    if (!IsSkillState(s)) return;
    SetAttackTarget();
    if (engine::Object* main = MainAttackTarget()) {
        if (CharacterMove* m = characterMove.Get()) m->SetDirection(main->Position() - object().Position());
    }
    // Tests IsGone and not IsLive, so a team member whose HP has run out isn't dropped for that
    // reason.
    myTeams->EraseIf([](const engine::Ref<engine::Object>& r) { return r.IsGone(); });
    if (QUORSkillController* skills = skillController.Get()) {
        skills->TargetObject(MainAttackTarget());
        skills->TargetObjects(attackTargets);
        skills->OurTeamObjects(myTeams);
        skills->InitAfterState();
    }
}

bool CharacterActionState::IsEndAnimation() const {
    // An unconfirmed state hasn't begun to play, so it can't have ended.
    if (stateTime_ == 0.0f) return false;
    const CharaAnimation* a = charaAnimation.Get();
    const engine::Animator* anim = a ? a->animator() : nullptr;
    const double length = anim ? anim->GetCurrentStateInfo(0).length : 0.0;
    // Compares seconds: 1,250,000 microseconds against a length of 1.2 gives 1.25 > 1.2, so the
    // motion is over. Without an animator the length is 0 and the end is reached as soon as any
    // time has passed.
    return static_cast<double>(NowMicros() - stateTimeMicros_) * 1e-6 > length;
}

// --- the physics step ---

void CharacterActionState::OnPhysicsStep() {
    if (!enabled()) return;
    // The animator found on (or none) stays so while no switch moves: it is looked at again only
    // after one did.
    if (curState != State::Hit && animatorOnAt_ != engine::handles::SwitchStamp()) {
        const CharaAnimation* a = charaAnimation.Get();
        engine::Animator* anim = a ? a->animator() : nullptr;
        if (anim && !anim->enabled()) anim->SetEnabled(true);
        // Read after SetEnabled, since that switch can move the stamp itself; a value taken
        // earlier would cause one more needless check.
        animatorOnAt_ = engine::handles::SwitchStamp();
    }
    if (isSuperArmorMode && superArmorTime > 0.0f) superArmorTime -= StepSeconds();
    if (classType_ != eCLASS_TYPE::CLASS_NONE) {
        const auto* input = world().GetSystem<engine::Input>();
        const std::uint64_t frame = world().clock().FrameCount();
        // Several physics steps can fall in one frame, and the key reads as just pressed in each
        // of them. Remembering the frame stops a second step from toggling the type straight back.
        if (input && input->GetKeyDown("space") && frame != classToggleFrame_) {
            classToggleFrame_ = frame;
            CharacterClassBType(classBType_ == ClassBType::AType ? ClassBType::BType : ClassBType::AType);
        }
    }
    switch (curState) {
        case State::Walking:
            Walking();
            break;
        case State::Chasing:
        case State::Attacking:
            break;
        case State::NormalSkill:
        case State::Skill1:
        case State::Skill2:
        case State::Skill3:
            Skill(curState);
            break;
        case State::Hit:
            Hit();
            break;
        case State::Down:
            Down();
            break;
        case State::Died:
            Died();
            break;
        case State::Waiting:
            Waiting();
            break;
        case State::Nothing:
            break;
    }
    // While Waiting, neither a retry nor a death starts; the pending request is settled first. A
    // pending state also goes before the death test, which therefore runs only once curState and
    // nextState agree. If a death times out and falls back to Walking, this test starts it again.
    if (curState != State::Waiting) {
        if (curState != nextState) {
            TryNewState();
        } else if (const CharacterStatus* s = status.Get(); s && s->HP() <= 0 && curState != State::Died) {
            const Config* config = CurrentConfig();
            if (!(config && config->NeverDieMode && IsPlayerCharacter())) ChangeState(State::Died);
        }
    }
    // Runs after the state work, so the skill controller sees any change made in this step.
    if (QUORSkillController* skills = skillController.Get()) skillState_ = skills->UpdateSkill();
}

// --- the states ---

void CharacterActionState::WalkStart() { ClickedTarget(nullptr); }

void CharacterActionState::Walking() {
    // Time left over when Hit was cut short runs down here, and the hit count starts afresh once
    // it drops below 0.
    if (delayTime_ > 0.0f) {
        delayTime_ -= StepSeconds();
        if (delayTime_ < 0.0f) hitCount = 0;
    }
    // A skill motion may still be playing when Walking is reached. Asking for Idle clears the
    // skill bools, and this repeats each step until another motion is reported.
    if (CharaAnimation* a = charaAnimation.Get(); a && CharaAnimationTypes::IsSkillAnim(a->AnimStateValue()))
        a->pushActing(AnimState::Idle);
}

void CharacterActionState::ChaseStart() {
    if (CharacterCtrl* c = Live(aiCtrl)) c->ChaseStart();
    if (CharacterCtrl* c = Live(selfCtrl)) c->ChaseStart();
    StateStartCommon();
}

void CharacterActionState::StateStartCommon() {
    if (CharacterStatus* s = status.Get()) s->attacking = s->died = false;
}

// Only prepares the swing; the damage comes later, when the motion's hit moment calls
// OnStartAttackHit. The attack kind written here is what GetActionAttackInfo puts into the hit.
// The character turns only to a clicked target that has a status and isn't marked dead.
void CharacterActionState::AttackStart() {
    if (!enabled()) return;
    hitObject_.clear();
    hitCount = 0;
    StateStartCommon();
    if (CharaAnimation* a = charaAnimation.Get()) a->pushActing(AnimState::Attack1);
    if (CharacterStatus* s = status.Get()) s->attackKind = "Normal";
    if (engine::Object* t = ClickedTarget()) {
        const CharacterStatus* ts = t->GetComponent<CharacterStatus>();
        if (ts && !ts->died)
            if (CharacterMove* m = characterMove.Get()) m->SetDirection(t->Position() - object().Position());
    }
    if (CharacterMove* m = characterMove.Get()) m->StopMove();
}

float CharacterActionState::GetScope(State state) const {
    const SkillInfo* s = FindSkill(state);
    return s ? s->Scope : 4.0f;
}

// The skill must be chosen by ChangeSkill before InitSkill starts it. Targets aren't handed over
// yet: InitSetstate does that once Waiting has confirmed the motion. Without a controller nothing
// starts, and Waiting settles the request by its timeout.
void CharacterActionState::SkillStart(State state) {
    QUORSkillController* skills = skillController.Get();
    if (!skills) return;
    if (CharacterMove* m = characterMove.Get()) m->StopMove();
    skills->ChangeSkill(state, classType_, static_cast<std::int32_t>(classBType_));
    const Config* config = CurrentConfig();
    if (config && config->GameType == eGameType::ZyrQira2) SetScope(GetScope(state));
    skills->InitSkill();
}

void CharacterActionState::Skill(State) {
    // The skill ends when the bridge reports Idle. Walking is then requested and is confirmed from
    // Waiting, not within this call.
    if (const CharaAnimation* a = charaAnimation.Get(); a && a->AnimStateValue() == AnimState::Idle)
        pushAction(State::Walking);
}

void CharacterActionState::HitStart() {
    CharacterMove* move = characterMove.Get();
    // Must come before SetDestination below, or the knock-back would be cancelled together with
    // the old movement.
    if (move) move->StopMove();
    if (CharaAnimation* a = charaAnimation.Get()) a->pushActing(AnimState::Hit);
    object().SendMessage("StartBlink");
    if (move) {
        const glm::vec3 back = -object().Forward();
        // The distance is kept in hundredths of a unit: 150 moves the character 1.5 units against
        // its present facing. Hit turns it to hitDirection_ afterwards.
        move->SetDestination(object().Position() + back * (static_cast<float>(knockBackDistance_) / 100.0f));
    }
    hitCount += 1;
    delayTime_ = hitDelay_;
    // Super armor can start only when none is running. With superArmorOnHitCount at 3, the fourth
    // hit counted starts it for certain and resets the count; an earlier hit starts it with a
    // chance of superArmorRate percent. OnPhysicsStep counts the time down.
    if (isSuperArmorMode && superArmorTime <= 0.0f) {
        if (hitCount > superArmorOnHitCount) {
            hitCount = 0;
            superArmorTime = superArmorMaxTime;
        } else if (engine::DefaultRandom().Range(0.0f, 100.0f) < superArmorRate) {
            superArmorTime = superArmorMaxTime;
        }
    }
    if (CharacterCtrl* c = Live(aiCtrl)) c->HitStart();
    if (CharacterCtrl* c = Live(selfCtrl)) c->HitStart();
}

void CharacterActionState::Hit() {
    const CharaAnimation* a = charaAnimation.Get();
    engine::Animator* anim = a ? a->animator() : nullptr;
    // The hit-stop: the animator is off while the delay runs. A delay of 0.05 with steps of 0.02
    // goes to 0.03, 0.01 and -0.01, so the third step switches it on again.
    if (delayTime_ > 0.0f) {
        if (anim) anim->SetEnabled(false);
        delayTime_ -= StepSeconds();
        // Run out at 0 as well: a hit-stop that lands exactly on 0 would otherwise leave the motion
        // frozen, and a frozen flinch never ends.
        if (delayTime_ <= 0.0f) {
            if (anim && !anim->enabled()) anim->SetEnabled(true);
            delayTime_ = 0.0f;
        }
    }
    CharacterMove* move = characterMove.Get();
    if (move) move->SetDirection(hitDirection_);
    // The flinch is over only when the knock-back has arrived and the motion is back at Idle. A
    // character without a mover counts as arrived.
    if (!move || move->IsArrived()) {
        if (move) move->Speed(walkSpeed_);
        if (a && a->AnimStateValue() == AnimState::Idle) {
            // Sent before the change, so the message still carries Hit. ChangeState is needed here
            // because pushAction refuses to leave Hit.
            object().SendMessage("EndOfHit", curState);
            ChangeState(State::Walking);
        }
    }
}

void CharacterActionState::DownStart() {
    if (CharacterMove* m = characterMove.Get()) m->StopMove();
    // Emptied so that no down delay from an earlier use is passed along with the motion.
    parameterArray.clear();
    if (CharaAnimation* a = charaAnimation.Get()) a->pushActing(AnimState::Down, parameterArray);
}

void CharacterActionState::Down() {
    if (const CharaAnimation* a = charaAnimation.Get(); a && a->AnimStateValue() == AnimState::Idle)
        object().SendMessage("EndOfHit", curState);
}

// Starts the dying motion but doesn't mark the status as dead yet. That happens in Died, after
// Waiting has seen the Down motion, which is what both falling and dying show.
void CharacterActionState::DieStart() {
    if (!enabled()) return;
    if (CharacterMove* m = characterMove.Get()) m->StopMove();
    // A monster's death frees its spawn slot and counts for the battle.
    if (!isMyControl_)
        if (CharacterCtrl* ai = Live(aiCtrl))
            if (StageManager* stage = StageManager::InstanceIfExists())
                stage->DestroyMonster(static_cast<AICtrl*>(ai));
    if (CharaAnimation* a = charaAnimation.Get()) a->pushActing(AnimState::Died);
}

void CharacterActionState::Died() {
    if (CharacterStatus* s = status.Get()) s->died = true;
}

// --- targets ---

bool CharacterActionState::IsLive(const engine::Object* object) {
    // Inactive objects and those being destroyed don't count, which covers characters put back in
    // a pool. An object without a status has no HP to lose and is live as long as it is active.
    if (!object || !object->ActiveInHierarchy() || object->IsBeingDestroyed()) return false;
    const CharacterStatus* s = object->GetComponent<CharacterStatus>();
    return !s || s->HP() > 0;
}

engine::Object* CharacterActionState::ClickedTarget() {
    // Reading the target also forgets it once it is dead or inactive, so callers get a live object
    // or null.
    if (!IsLive(clickedTarget_.Get())) clickedTarget_.Reset();
    return clickedTarget_.Get();
}

void CharacterActionState::ClickedTarget(engine::Object* target) {
    // Clearing the click also takes the previous target off the attack list. Clicking another one
    // leaves the previous target listed.
    if (!target)
        if (engine::Object* previous = clickedTarget_.Get()) EraseRef(*attackTargets, previous);
    clickedTarget_ = target;
}

engine::Object* CharacterActionState::MainAttackTarget() {
    if (attackTargets->empty()) return nullptr;
    engine::Object* first = attackTargets->front().Get();
    if (IsLive(first)) return first;
    // Drops one dead entry and answers null for this call, even if a live target follows; the next
    // call looks at that one. SetAttackTarget removes the dead first, so after it the front is
    // live.
    attackTargets->EraseFront();
    return nullptr;
}

void CharacterActionState::SortAttackTarget() {
    TargetList& list = *attackTargets;
    if (list.size() < 2) return;
    // Has to precede the sort, whose key reads each object without a null test.
    list.EraseIf([](const engine::Ref<engine::Object>& r) { return !IsLive(r.Get()); });
    const glm::vec3 me = object().Position();
    struct Keyed {
        float distance;
        std::uint64_t key;
    };
    list.StableSortBy(
        [&](const engine::Ref<engine::Object>& r) {
            const engine::Object* o = r.Get();
            float d = glm::distance(me, o->Position());
            // A NaN distance would compare false both ways and break the ordering the sort depends
            // on. As infinity it simply goes to the end.
            if (!std::isfinite(d)) d = std::numeric_limits<float>::infinity();
            return Keyed{d, StableKey(o)};
        },
        [](const Keyed& a, const Keyed& b) {
            // The collider id decides between equal distances, so the result doesn't depend on the
            // order in which targets were added.
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.key < b.key;
        });
}

void CharacterActionState::SetAttackTarget() {
    TargetList& list = *attackTargets;
    // SortAttackTarget returns early for fewer than two entries, so a single dead target has to be
    // removed here.
    if (!list.empty()) list.EraseIf([](const engine::Ref<engine::Object>& r) { return !IsLive(r.Get()); });
    if (engine::Object* clicked = ClickedTarget()) {
        // A clicked target at distance 6 with others at 2 and 4 sorts to 2, 4, 6 and ends as 6, 2,
        // 4.
        if (!list.Contains(clicked)) list.Append(clicked);
        // The clicked target first; the others nearest first.
        SortAttackTarget();
        const auto it = std::find_if(list.begin(), list.end(), [&](const engine::Ref<engine::Object>& r) {
            return r.Get() == clicked;
        });
        if (it != list.end()) list.MoveToFront(static_cast<std::size_t>(it - list.begin()));
    } else if (!list.empty()) {
        SortAttackTarget();
        // With nothing clicked, the nearest target takes that place and keeps it in later calls
        // while it lives, even if another comes closer.
        clickedTarget_ = list.front();
    }
}

void CharacterActionState::SetAttackTarget(engine::Object* target, bool remove) {
    if (!enabled()) return;
    if (remove) {
        // The click is cleared along with the list entry; otherwise the next SetAttackTarget would
        // append the removed target again.
        if (target && clickedTarget_.Get() == target) ClickedTarget(nullptr);
        EraseRef(*attackTargets, target);
    } else if (target && !attackTargets->Contains(target)) {
        attackTargets->Append(target);
    }
}

// Both pushes ask first what they can of the target alone (a sensed collider is often a part
// of a character, not one): whichever test refuses, nothing changes.
void CharacterActionState::PushAttackTarget(engine::Object* target) {
    if (!target || !target->GetComponent<CharacterStatus>()) return;
    const CharacterActionState* s = target->GetComponent<CharacterActionState>();
    if (s && s->curState == State::Died) return;
    if (attackTargets->Contains(target)) return;
    attackTargets->Append(target);
}

void CharacterActionState::RemoveAttackTarget(engine::Object* target) { EraseRef(*attackTargets, target); }

void CharacterActionState::AddMyTeam(engine::Object* target) {
    if (myTeams->Contains(target)) return;
    myTeams->Append(target);
}

void CharacterActionState::RemoveMyTeam(engine::Object* target) { EraseRef(*myTeams, target); }

void CharacterActionState::SetScope(float radius) {
    if (SenceSearchArea* area = senceArea_.Get()) area->ScopeRadius(radius);
}

// --- events ---

void CharacterActionState::OnAnimStateEnter(AnimState motion) {
    // nextState is kept. If Walking was asked for, this confirms it; if an attack was pending and
    // Idle came instead, the two now differ and the next physics step starts the attack again.
    if (motion == AnimState::Idle && curState == State::Waiting) curState = State::Walking;
    if (CharacterEffectShowBase* e = effectShow_.Get()) e->OnAnimStateEnter(motion);
}

void CharacterActionState::OnStartSkill(int index) {
    if (!enabled()) return;
    if (QUORSkillController* s = skillController.Get()) s->OnStartSkill(index);
}

void CharacterActionState::CameraShake(float seconds) {
    // Only the character under the player's control shakes the camera.
    if (MainCameraShake* shake = cameraShake.Get(); shake && isMyControl_) shake->SHAKE(seconds);
}

// --- hits ---

AttackArea::AttackInfo CharacterActionState::GetActionAttackInfo() const {
    // Built from the present status at each call, so a change of power or attack kind counts from
    // the next hit on. Without a status those fields keep their defaults.
    AttackArea::AttackInfo info;
    if (const CharacterStatus* s = status.Get()) {
        info.attackPower = s->Power;
        info.attackRating = s->nAttackRating;
        info.attackKind = s->attackKind;
    }
    info.attacker = &object();
    info.hitEffectObject = attackEffectObject_;
    info.hitIndex = attackDefaultHitIndex_;
    return info;
}

// Adds the roots struck by one ray to hitObject_ and deals no damage itself. Working with roots
// makes a character with several colliders a single victim. Without a batch the ray asks the
// physics world directly, on the same layers.
void CharacterActionState::PushListRayAttack(const glm::vec3& origin, const glm::vec3& dir, float distance,
                                             engine::physics::RayBatch* batch) {
    auto* physics = world().GetSystem<engine::physics::PhysicsWorld>();
    const CharacterInformation* info = chracterInfo.Get();
    if (!physics || !info) return;
    // Bodies of this character or of one already struck by an earlier ray add nothing: the ray
    // does not test them (an attack's ten rays mostly cross the same few bodies).
    auto listed = [&](const engine::Object* root) {
        return std::any_of(hitObject_.begin(), hitObject_.end(),
                           [&](const engine::Ref<engine::Object>& r) { return r.Get() == root; });
    };
    const std::function<bool(const engine::physics::Collider&)> skip =
        [&](const engine::physics::Collider& c) {
            const engine::Object* root = c.object().Root();
            return root == &object() || listed(root);
        };
    const auto strike = [&](engine::Object* o) {
        engine::Object* root = o->Root();
        // Tested again although the ray already skips listed bodies: one ray can return two
        // colliders of a root that wasn't listed when the cast began.
        if (root == &object() || listed(root)) return;
        hitObject_.emplace_back(root);
    };
    const auto hits = batch ? batch->RaycastAll(origin, dir, distance, skip)
                            : physics->RaycastAll(origin, dir, distance, info->HitLayer(),
                                                  engine::physics::QueryTriggers::kUseGlobal, skip);
    const std::size_t struck = hitObject_.size();
    for (const auto& hit : hits)
        if (engine::Object* o = hit.object()) strike(o);
    // The later rays of the batch pass the bodies struck now over: it leaves them out.
    if (batch && hitObject_.size() != struck) batch->PassOver(skip);
}

// Deals one swing in two stages: ten rays collect each victim once, then every victim takes one
// hit. A target crossed by several rays is therefore struck no harder than one crossed by a single
// ray.
void CharacterActionState::OnStartAttackHit() {
    if (!enabled()) return;
    hitObject_.clear();
    // Assumed height without a body collider, which puts the high rays at 1.0. A body 1.8 high has
    // them at 0.9; the low rays stay at 0.5 either way.
    float h = 2.0f;
    if (const engine::physics::Collider* c = bodyCollier_.Get()) {
        const auto b = c->bounds();
        h = b.max().y - b.min().y;
    }
    // The ten rays, each of kSwingReach at an angle and height, in their order (their turns of
    // the facing are made once).
    struct Ray {
        float angle;
        bool high;  // at half the body's height, else half a unit up
    };
    static constexpr Ray rays[] = {{-15.0f, true}, {-15.0f, false}, {-5.0f, true}, {-5.0f, false},
                                   {5.0f, true},   {5.0f, false},   {15.0f, true}, {15.0f, false},
                                   {0.0f, true},   {0.0f, false}};
    // Built from the same table, so turns[i] always belongs to rays[i]. The turns are relative to
    // the facing and can be shared by all characters.
    static const auto turns = [] {
        std::array<glm::quat, std::size(rays)> t;
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = SwingTurn(rays[i].angle);
        return t;
    }();
    auto* physics = world().GetSystem<engine::physics::PhysicsWorld>();
    const CharacterInformation* info = chracterInfo.Get();
    if (physics && info) {
        // Nothing moves between the rays: the broad phase is asked once for the box that holds
        // them all.
        constexpr std::size_t kRays = std::size(rays);
        glm::vec3 from[kRays], dir[kRays];
        // The box starts inside out, so the first ray's end points replace both corners. Taking
        // both ends of each ray makes it hold the whole segment, and kSwingRoom widens it on every
        // side.
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        const glm::vec3 position = object().Position(), forward = object().Forward();
        for (std::size_t i = 0; i < kRays; ++i) {
            from[i] = SwingRay(turns[i], rays[i].high ? h * 0.5f : 0.5f, position, forward, dir[i]);
            const glm::vec3 to = from[i] + dir[i] * kSwingReach;
            lo = glm::min(lo, glm::min(from[i], to));
            hi = glm::max(hi, glm::max(from[i], to));
        }
        const glm::vec3 room(kSwingRoom);
        engine::physics::RayBatch batch = physics->BatchRays(lo - room, hi + room, info->HitLayer());
        // The rays pass over the character's own bodies.
        batch.PassOver([this](const engine::physics::Collider& c) { return c.object().Root() == &object(); });
        for (std::size_t i = 0; i < kRays; ++i) PushListRayAttack(from[i], dir[i], kSwingReach, &batch);
    }
    // The swing sound plays whether or not anything was struck. The character's own tag decides
    // which audio type it counts as.
    if (skillController.Get())
        if (const ZzzCharacter* setup = object().GetComponent<ZzzCharacter>();
            setup && !setup->normalAttackSFX.empty())
            if (SoundGOManager* sound = SoundGOManager::InstanceIfExists())
                sound->PlayAudioClip3D(setup->normalAttackSFX, &object(),
                                       object().CompareTag("Player")
                                           ? SoundGOManager::AUDIOTYPE::SFX_PLAYER_ATTACK
                                           : SoundGOManager::AUDIOTYPE::SFX_OTHER_ATTACK,
                                       false);
    // Iterates over a copy, because dealing damage can run other code that clears or refills
    // hitObject_, which would invalidate the loop.
    const auto struck = hitObject_;
    for (const auto& r : struck) {
        // Each victim gets a record of its own, so a change made while handling one hit doesn't
        // carry over to the next.
        AttackArea::AttackInfo info = GetActionAttackInfo();
        QUORSkillController::Damage(r.Get(), info);
    }
    hitObject_.clear();
}

void CharacterActionState::TurnTowards(const glm::vec3& direction) {
    if (CharacterMove* m = characterMove.Get()) {
        m->SetDirection(direction);
        return;
    }
    // The height is dropped so that the character stays upright. For a direction of (1, 5, 0) the
    // angle is atan2(1, 0), a quarter turn from +Z to +X.
    const glm::vec3 flat(direction.x, 0.0f, direction.z);
    // A direction straight up or down leaves nothing to face; atan2(0, 0) would swing the
    // character round to +Z, so its rotation is kept.
    if (glm::dot(flat, flat) > 1e-12f)
        object().SetRotation(glm::angleAxis(std::atan2(flat.x, flat.z), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void CharacterActionState::RemoveSeries() {
    // A negative id means no series is running, so this can be called at any time. The timer
    // manager may already be gone at shutdown, and the id is reset even then.
    if (timerId < 0) return;
    if (GlobalTimer* t = GlobalTimer::InstanceIfExists()) t->RemoveTimer(timerId);
    timerId = -1;
}

void CharacterActionState::MultiDamage(AttackArea::AttackInfo& info) {
    if (curState == State::Died) return;
    // Kept as a copy, because the later hits come from the timer, when the caller's record may no
    // longer exist.
    multihitAttackInfo_.Copy(info);
    if (multihitAttackInfo_.multiHitNum < 2) return;
    hitNum_ = 0;
    // A new series replaces the running one, so two never deal hits side by side.
    RemoveSeries();
    GlobalTimer* timers = GlobalTimer::Instance();
    if (!timers) return;
    // The timer holds a handle and the life it was started in: once this character is destroyed
    // or handed out again by its pool the series removes itself without a hit.
    const engine::Ref<CharacterActionState> self = engine::Ref<CharacterActionState>::Lasting(this);
    const std::uint32_t life = Life();
    // The callback needs the timer's id, which is known only after AddTimer returns. Sharing the
    // number lets the callback read the value filled in afterwards. It also compares it with
    // timerId, so a series that has been replaced removes itself.
    auto id = std::make_shared<std::int32_t>(-1);
    *id = timers->AddTimer(
        multihitAttackInfo_.multiHitTerm,
        [self, life, id] {
            CharacterActionState* me = self.Get();
            if (!me || me->Life() != life || me->timerId != *id) {
                if (GlobalTimer* t = GlobalTimer::InstanceIfExists()) t->RemoveTimer(*id);
                return;
            }
            me->pushHit();
        },
        false);
    timerId = *id;
}

void CharacterActionState::pushHit() {
    hitNum_ += 1;
    // With multiHitNum at 3, the third call ends the series and still deals its hit. Ending it
    // before Damage means that a series started from within Damage isn't the one removed here.
    if (hitNum_ >= multihitAttackInfo_.multiHitNum) RemoveSeries();
    Damage(multihitAttackInfo_);
}

void CharacterActionState::dropItem() {
    if (dropItemTemplate.empty()) return;
    // The upper bound is exclusive, so every index from 0 to size - 1 is possible.
    const int i = engine::DefaultRandom().Range(0, static_cast<int>(dropItemTemplate.size()));
    const auto& t = dropItemTemplate[static_cast<std::size_t>(i)];
    // An empty entry is a way to drop nothing: one among four entries leaves a quarter of the
    // draws without an item.
    if (!t) return;
    if (SafeInstantiate* make = SafeInstantiate::Instance())
        make->Instantiate(*t, object().Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false);
}

}  // namespace quor
