/*
 * Turns a request to play a sound into a temporary object with an audio source, and later removes
 * that object. OnCreate must run first: it obtains the mixer, finds the listener and fills the
 * clip dictionary. Requests by name look the clip up there and join requests by clip in PlayStep,
 * which applies the guards, picks the parent and starts the source. Looping sounds are remembered
 * in SoundPlayList_ for LoopAudioStop, while the others are destroyed by the DestroyAfter routine.
 */
#include "core/sound_go_manager.h"

#include <iterator>

#include "core/app_mgr.h"
#include "core/audio_source_component.h"
#include "core/resource_mgr.h"
#include "core/sound_sheet.h"
#include "engine/asset_data.h"
#include "engine/audio.h"
#include "engine/object.h"
#include "engine/world.h"

namespace quor {

namespace {

using AT = SoundGOManager::AUDIOTYPE;

// Indexed by the numeric value of AUDIOTYPE, so the rows must stay in enum order and a new type
// needs a row at its own index. SFX_UI is 8, for example, and picks the ninth row: volume 1.0,
// flat, group "SFX", not music.
const SoundGOManager::TypeSettings kTypes[] = {
    {0.3f, 0.0f, "BGM", true},   // BGM
    {1.0f, 1.0f, "SFX", false},  // SFX
    {1.0f, 1.0f, "SFX", false},  // SFX_PLAYER_ATTACK
    {1.0f, 1.0f, "SFX", false},  // SFX_PLAYER_HIT
    {1.0f, 1.0f, "SFX", false},  // SFX_PLAYER_DEATH
    {0.6f, 1.0f, "SFX", false},  // SFX_OTHER_ATTACK
    {0.6f, 1.0f, "SFX", false},  // SFX_OTHER_HIT
    {0.6f, 1.0f, "SFX", false},  // SFX_OTHER_DEATH
    {1.0f, 0.0f, "SFX", false},  // SFX_UI
    {0.1f, 0.0f, "SFX", false},  // SFX_ENV
    {0.5f, 0.0f, "SFX", false},  // SFX_ETC
};

constexpr const char* kSoundBundle = "sound";

// nullptr when there is no app manager; Allowed then refuses every sound.
const Config* CurrentConfig() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->ConfigData() : nullptr;
}

}  // namespace

const SoundGOManager::TypeSettings* SoundGOManager::SettingsOf(AUDIOTYPE type) {
    const int i = static_cast<int>(type);
    // Guards against integers cast to AUDIOTYPE. With eleven rows, 10 is the last valid index, and
    // -1 or 11 gives nullptr.
    if (i < 0 || i >= static_cast<int>(std::size(kTypes))) return nullptr;
    return &kTypes[i];
}

SoundGOManager::Loaders& SoundGOManager::loaders() {
    static Loaders l;
    return l;
}

std::shared_ptr<const engine::AudioMixer> SoundGOManager::LoadBuiltInMixer() {
    ResourceMgr* resources = ResourceMgr::Instance();
    // The built-in resources find a file by its full name; the mixer's file carries ".mixer".
    AssetPtr asset =
        resources ? resources->LoadResourceFromCache("Audio/MasterMixer.mixer", engine::AssetKind::Mixer)
                  : nullptr;
    if (!asset || !asset->mixer()) return nullptr;
    // The result points at the mixer but shares ownership of the asset that holds it, so the mixer
    // stays valid as long as a caller keeps the pointer. LoadClip does the same for clips.
    return std::shared_ptr<const engine::AudioMixer>(asset, asset->mixer());  // shares the asset
}

std::shared_ptr<const engine::AudioClip> SoundGOManager::LoadClip(const std::string& bundleName,
                                                                  const std::string& path) {
    ResourceMgr* resources = ResourceMgr::Instance();
    AssetPtr asset = resources ? resources->LoadFromAssetBundle(bundleName, path) : nullptr;
    if (!asset || !asset->audioClip()) return nullptr;
    return std::shared_ptr<const engine::AudioClip>(asset, asset->audioClip());
}

void SoundGOManager::InstallAppHooks() {
    auto& h = AppMgr::hooks();
    h.stopBGM = [] {
        // InstanceIfExists is enough here: without a manager there is no music to stop. The two
        // play hooks ask for Instance instead.
        if (SoundGOManager* s = InstanceIfExists()) s->StopBGM();
    };
    h.playBGM = [](const std::string& name) {
        if (SoundGOManager* s = Instance()) s->PlayAudioClip(name, AUDIOTYPE::BGM, true);
    };
    h.playEnv = [](const std::string& name) {
        if (SoundGOManager* s = Instance()) s->PlayAudioClip(name, AUDIOTYPE::SFX_ENV, true);
    };
}

void SoundGOManager::OnCreate() {
    // Loaders must be replaced before the manager is created; the mixer is fetched only here, and
    // the preload doesn't run twice.
    const auto& l = loaders();
    m_audioMixer = l.mixer ? l.mixer() : LoadBuiltInMixer();
    // The cached output names were found in the previous mixer, so they must not outlive it.
    routed_.clear();
    m_audioListener = world().FindComponent<AudioListenerComponent>();
    Preload();
    KeepAlive();
}

AudioListenerComponent* SoundGOManager::audioListener() const { return m_audioListener.Get(); }

float SoundGOManager::lastTime() const { return engine::Clock::ToSeconds(m_lastTimeMicros); }

void SoundGOManager::Preload() {
    if (m_bLoad) return;
    // Set before loading, so a missing table or clip isn't tried again by a later call.
    m_bLoad = true;
    const auto& l = loaders();
    // Keeps a table loaded here alive while sounds points into it; rows from a replaced loader
    // remain owned elsewhere.
    std::unique_ptr<SoundSheet> own;
    const std::vector<SoundRow>* sounds = nullptr;
    if (l.sounds) {
        sounds = l.sounds();
    } else {
        auto loaded = ResourceMgr::LoadTable<SoundSheet>();
        own = std::move(loaded.table);
        if (own) sounds = &own->Sounds;
    }
    if (!sounds) return;
    for (const auto& row : *sounds) {
        if (audioDictionary_.count(row.Name)) continue;  // a repeated name keeps its first clip
        auto clip = l.clip ? l.clip(kSoundBundle, row.File) : LoadClip(kSoundBundle, row.File);
        // A clip that fails to load leaves no entry, so a later row with the same name can still
        // supply one.
        if (clip) audioDictionary_.emplace(row.Name, std::move(clip));
    }
}

std::shared_ptr<const engine::AudioClip> SoundGOManager::GetAudioClip(const std::string& name) const {
    auto it = audioDictionary_.find(name);
    return it == audioDictionary_.end() ? nullptr : it->second;
}

// Music follows the BGSound option and all other types follow EffectSound. A missing config or an
// unknown type counts as not allowed.
bool SoundGOManager::Allowed(AUDIOTYPE type) const {
    const Config* config = CurrentConfig();
    const TypeSettings* settings = SettingsOf(type);
    if (!config || !settings) return false;
    return settings->music ? config->BGSound : config->EffectSound;
}

void SoundGOManager::PlayAudioClip(const std::string& name, AUDIOTYPE audioType, bool loop) {
    PlayAudioClip3D(name, nullptr, audioType, loop);
}

void SoundGOManager::PlayAudioClip3D(const std::string& name, engine::Object* parent, AUDIOTYPE audioType,
                                     bool loop) {
    // Checked before the dictionary lookup, so a muted type costs no search. PlayStep checks
    // permission again because requests by clip don't pass here.
    if (name.empty() || !Allowed(audioType)) return;
    auto clip = GetAudioClip(name);
    if (!m_audioMixer || !clip) return;
    PlayStep(clip, name, parent, audioType, loop);
}

void SoundGOManager::PlayAudioClip(const std::shared_ptr<const engine::AudioClip>& clip, AUDIOTYPE audioType,
                                   bool loop) {
    if (!clip) return;
    // No name was asked for, so the brackets in the object's name stay empty.
    PlayStep(clip, std::string(), nullptr, audioType, loop);
}

// Places the parent under the listener's object when there is a usable listener, otherwise under
// the manager's own object.
engine::Object* SoundGOManager::MakeParent(const char* name) {
    engine::Object* under = &object();
    if (AudioListenerComponent* listener = m_audioListener.Get(); listener && !listener->IsBeingDestroyed())
        under = &listener->object();
    return world().CreateObject(name, under);
}

void SoundGOManager::PlayStep(const std::shared_ptr<const engine::AudioClip>& clip,
                              const std::string& askedName, engine::Object* parent, AUDIOTYPE type,
                              bool loop) {
    const TypeSettings* settings = SettingsOf(type);
    if (!m_audioMixer || !settings || m_bBlockPlay || !Allowed(type)) return;
    const int64_t now = world().clock().RealTimeMicros();
    // Only the last started clip is compared. If clip A starts at 1,000,000 µs, A again at
    // 1,060,000 is dropped (60,000 < 100,000) and at 1,100,000 it plays. A dropped request doesn't
    // move the time, so steady repeats can't block a sound forever, and another clip started in
    // between lets A through at once.
    if (clip->name == m_lastAudio && now - m_lastTimeMicros < kRepeatGuardMicros) return;
    m_lastTimeMicros = now;
    m_lastAudio = clip->name;

    // The parents are made on demand, and again if the Ref no longer resolves because the old
    // object is gone.
    if (!SFX_) SFX_ = MakeParent("SFX");
    if (!BGM_) BGM_ = MakeParent("BGM");
    // Comes after all the guards, so a refused request leaves the current music playing. StopBGM
    // also ends the looping effects, so a looping ambience has to be started after the music.
    if (settings->music) StopBGM();
    engine::Object* under = settings->music ? BGM_.Get() : SFX_.Get();

    std::string objName;
    // The 6 covers the four characters of "BGM " or "SFX " and the two brackets. Clip "theme"
    // asked for as "title" gives "BGM theme[title]".
    objName.reserve(6 + clip->name.size() + askedName.size());
    objName.append(settings->music ? "BGM " : "SFX ")
        .append(clip->name)
        .append("[")
        .append(askedName)
        .append("]");
    engine::Object* obj = world().CreateObject(std::move(objName), under);
    // The position is taken once. The sound isn't attached to the given parent and won't follow it
    // when it moves.
    obj->SetPosition(parent ? parent->Position() : glm::vec3(0.0f));

    auto* source = obj->AddComponent<AudioSourceComponent>();
    auto& s = source->source.settings;
    s.clip = clip;
    s.loop = loop;
    s.volume = settings->volume;
    s.spatialBlend = settings->spatialBlend;
    s.minDistance = kMinDistance;
    s.maxDistance = kMaxDistance;
    s.rolloff = engine::AudioRolloff::Linear;
    s.outputGroup = OutputGroup(*settings);
    source->Play();

    // A looping sound has no end to wait for, so it is listed for an explicit stop. Others, music
    // included, are removed after the clip's length.
    if (loop)
        SoundPlayList_.emplace_back(obj);
    else
        StartRoutine(DestroyAfter(obj, clip->length));
}

// A group without a match is cached too, with an empty output name, so it isn't searched again.
// The reference points into routed_ and may dangle after a later push_back, so use it at once.
// Needs a mixer, which PlayStep has checked.
const std::string& SoundGOManager::OutputGroup(const TypeSettings& settings) {
    for (const RoutedGroup& r : routed_)
        if (r.group == settings.group) return r.output;
    const auto groups = m_audioMixer->FindMatchingGroups(settings.group);
    routed_.push_back(RoutedGroup{settings.group, groups.empty() ? std::string() : groups.front()->name});
    return routed_.back().output;
}

// The Ref is taken by value because the routine outlives the call. The sound may have been stopped
// during the wait, in which case Get gives nullptr and nothing is left to do.
engine::Routine SoundGOManager::DestroyAfter(engine::Ref<engine::Object> obj, float realSeconds) {
    co_await engine::WaitRealSeconds(realSeconds);
    if (engine::Object* o = obj.Get()) o->world().Destroy(o);
}

void SoundGOManager::StopAndDestroy(engine::Object* obj) {
    if (!obj) return;
    if (auto* source = obj->GetComponent<AudioSourceComponent>()) source->Stop();
    obj->world().Destroy(obj);
}

void SoundGOManager::StopBGM() {
    engine::Object* bgm = BGM_.Get();
    if (!bgm || bgm->IsBeingDestroyed()) return;
    // Walks a copy of the list, so changes to the parent's children during destruction can't
    // disturb the loop.
    const std::vector<engine::Object*> children = bgm->Children();
    for (engine::Object* child : children) StopAndDestroy(child);
    // Looping sounds under the SFX parent are not children of BGM_, so they are reached through
    // the list.
    LoopAudioStop();
}

void SoundGOManager::LoopAudioStop() {
    // Takes the list over first, so SoundPlayList_ is already empty while the sounds are being
    // destroyed.
    auto list = std::move(SoundPlayList_);
    SoundPlayList_.clear();
    for (auto& ref : list) StopAndDestroy(ref.Get());
}

}  // namespace quor
