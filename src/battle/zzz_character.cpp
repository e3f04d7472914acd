/*
 * Builds a character out of components and keeps references to them. Assemble tells a fresh
 * character from a copy by whether an action state is already there: a fresh one gets its
 * components, slot extras, settings, body values and sensing child, while a copy is only wired to
 * its own components. OnBegin later settles the name, fills the skill list and passes name and
 * index to the action state, so values written between creation and start still count.
 */
#include "battle/zzz_character.h"

#include <limits>

#include "battle/ai_ctrl.h"
#include "battle/chara_animation.h"
#include "battle/character_action_state.h"
#include "battle/character_effect_show_base.h"
#include "battle/character_generator_ctrl.h"
#include "battle/character_information.h"
#include "battle/character_move.h"
#include "battle/character_status.h"
#include "battle/quor_skill_controller.h"
#include "battle/self_ctrl.h"
#include "core/asset.h"
#include "core/log_sink.h"
#include "core/resource_mgr.h"
#include "core/sound_go_manager.h"
#include "data/sqlite_test.h"
#include "engine/asset_data.h"
#include "engine/object.h"
#include "engine/physics/rigid_body.h"
#include "engine/world.h"

namespace quor {

namespace {

// The table is built on first use, so an adder can be registered even during the static
// initialisation of another file.
std::array<ZzzCharacter::SlotAdder, 3>& Adders() {
    static std::array<ZzzCharacter::SlotAdder, 3> adders;
    return adders;
}

// The component of type T on the character: the one it carries (a copy of an assembled
// character), else a new one.
template <class T>
T* Ensure(engine::Object& o) {
    if (T* t = o.GetComponent<T>()) return t;
    return o.AddComponent<T>();
}

}  // namespace

void ZzzCharacter::SetSlotAdder(Slot slot, SlotAdder adder) {
    Adders()[static_cast<std::size_t>(slot)] = std::move(adder);
}

engine::Component* ZzzCharacter::AddSlot(Slot slot) {
    const SlotAdder& adder = Adders()[static_cast<std::size_t>(slot)];
    return adder ? adder(*this) : nullptr;
}

void ZzzCharacter::Assemble() {
    engine::Object& o = object();
    if (SoundGOManager* sound = SoundGOManager::InstanceIfExists()) sound->Preload();
    SqliteTest::CopyDB();

    // The components, in this order; each one's creation and activation run as it is added.
    const bool copy = o.GetComponent<CharacterActionState>() != nullptr;
    // The copy test above has to come before these Ensure calls: once they have added the action
    // state, a fresh character would look like a copy.
    rigidBody_ = Ensure<engine::physics::RigidBody>(o);
    actionState_ = Ensure<CharacterActionState>(o);
    move_ = Ensure<CharacterMove>(o);
    status_ = Ensure<CharacterStatus>(o);
    info_ = Ensure<CharacterInformation>(o);
    selfCtrl_ = Ensure<SelfCtrl>(o);
    aiCtrl_ = Ensure<AICtrl>(o);
    // A fresh character gets its slot components here, between the controllers and the animation;
    // a slot with no adder yields null.
    if (!copy) {
        cursor_ = AddSlot(Slot::TargetCursor);
        blink_ = AddSlot(Slot::BlinkEffect);
        select_ = AddSlot(Slot::SelectPlayer);
    }
    animation_ = Ensure<CharaAnimation>(o);
    skill_ = Ensure<QUORSkillController>(o);
    effectShow_ = CharacterEffectShowBase::Ensure(o);
    if (copy) {
        // The copied references name the original's components.
        cursor_.Reset();
        blink_.Reset();
        select_.Reset();
        // The copy is finished after this: the settings, body values, controller choice and
        // sensing child below are applied to fresh characters only.
        Wire();
        return;
    }

    // The template settings.
    animation_->overrideControllers = overrideControllers;
    // PushSkill fills only an empty list, so entries left here would keep the skills from being
    // looked up at start.
    skill_->GetSkillInfo().clear();
    actionState_->isNotDamageMode = isNotDamageMode;
    actionState_->isSuperArmorMode = isSuperArmorMode;

    // Characters are moved by their navigation agents, never by physics.
    engine::physics::RigidBody* body = rigidBody_.Get();
    body->set_mass(1.0f);
    body->set_drag(std::numeric_limits<float>::infinity());
    body->set_angular_drag(std::numeric_limits<float>::infinity());
    body->set_is_kinematic(true);
    body->set_use_gravity(false);
    body->set_freeze_rotation(true);

    // The two controllers get opposite states, so a fresh character starts with one enabled and
    // the other disabled.
    selfCtrl_->SetEnabled(selfControlMode_);
    aiCtrl_->SetEnabled(!selfControlMode_);
    // The first self-controlled character registers itself with the generator; one already
    // registered is not replaced.
    if (selfControlMode_)
        if (auto* generator = world().FindComponent<CharacterGeneratorCtrl>();
            generator && !generator->SelfCtrl)
            generator->SelfCtrl = &o;

    AddSensing();
}

void ZzzCharacter::AddSensing() {
    engine::Object& o = object();
    const std::string path = std::string(kSensingTemplate) + std::string(engine::kTemplateExtension);
    std::shared_ptr<const Asset> asset;
    // A set assetSource is the only source asked: when it returns null, the resource manager is
    // not tried.
    if (assetSource) {
        asset = assetSource(kSensingBundle, path);
    } else if (ResourceMgr* res = ResourceMgr::InstanceIfExists()) {
        asset = res->LoadFromAssetBundle(kSensingBundle, path);
    }
    const engine::TemplateInfo* t = asset ? asset->templateInfo() : nullptr;
    if (!t) {
        PushLog("ZzzCharacter: no sensing template " + path + " for " + o.name(), eLogLevel::Level1);
        return;
    }
    // As a child at local zero the sensing object sits on the character's origin. It takes the tag
    // the character has at this moment; a later change of tag is not passed on here.
    if (engine::Object* sensing = world().Instantiate(t->builder, t->params, &o)) {
        sensing->SetLocalPosition(glm::vec3(0.0f));
        sensing->SetName(kSensingName);
        sensing->SetTag(o.tag());
    }
}

// Looks each component up by its type on this object. The three slot references are not touched,
// because their concrete classes are not known here.
void ZzzCharacter::Wire() {
    rigidBody_ = GetComponent<engine::physics::RigidBody>();
    actionState_ = GetComponent<CharacterActionState>();
    move_ = GetComponent<CharacterMove>();
    status_ = GetComponent<CharacterStatus>();
    info_ = GetComponent<CharacterInformation>();
    selfCtrl_ = GetComponent<SelfCtrl>();
    aiCtrl_ = GetComponent<AICtrl>();
    animation_ = GetComponent<CharaAnimation>();
    skill_ = GetComponent<QUORSkillController>();
    effectShow_ = GetComponent<CharacterEffectShowBase>();
}

void ZzzCharacter::PushSkill() {
    QUORSkillController* skills = skill_.Get();
    if (!skills || !skills->GetSkillInfo().empty()) return;
    skills->GetSkillInfo().clear();
    CharacterGeneratorCtrl::PushSkillList(skills->GetSkillInfo(), static_cast<eCLASS_TYPE>(-1), &object(),
                                          characterName_);
}

void ZzzCharacter::OnBegin() {
    // The name has to be settled first: PushSkill looks the skills up by it, and the action state
    // receives it below.
    if (characterName_.empty()) characterName_ = object().name();
    PushSkill();
    if (CharacterActionState* state = actionState_.Get()) {
        state->CHARACTERINDEX(characterIndex_);
        state->CHARACTERNAME(characterName_);
    }
}

}  // namespace quor
