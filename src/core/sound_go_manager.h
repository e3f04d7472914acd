#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/f_scene_singleton.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class AudioMixer;
struct AudioClip;
class Object;
}  // namespace engine

namespace quor {

class AudioListenerComponent;
struct SoundRow;

// Plays every sound of the client by its name in the game table's Sound sheet and an audio type.
// Each playing sound is an object with an audio source under the "BGM" or "SFX" parent; looping
// sounds stay in SoundPlayList until stopped, one-shot sounds remove themselves when their clip
// ends. Survives scene loads; loads every clip once, from the bundle "sound".
//
// The repeat guard and the end of one-shot sounds count real time, so sounds behave the same
// while the game's time scale is 0 (a paused game still clicks).
class SoundGOManager : public FSceneSingleton<SoundGOManager> {
public:
    static constexpr const char* kClassName = "SoundGOManager";

    enum class AUDIOTYPE : int {
        BGM = 0,
        SFX = 1,
        SFX_PLAYER_ATTACK = 2,
        SFX_PLAYER_HIT = 3,
        SFX_PLAYER_DEATH = 4,
        SFX_OTHER_ATTACK = 5,
        SFX_OTHER_HIT = 6,
        SFX_OTHER_DEATH = 7,
        SFX_UI = 8,
        SFX_ENV = 9,
        SFX_ETC = 10,
    };

    // What a type means for playback.
    struct TypeSettings {
        float volume;
        float spatialBlend;  // 0 flat, 1 3D
        const char* group;   // mixer group
        bool music;          // allowed by BGSound (else EffectSound), parent "BGM" (else "SFX")
    };
    // nullptr for a value outside the eleven types.
    static const TypeSettings* SettingsOf(AUDIOTYPE type);

    static constexpr float kMinDistance = 25.0f;
    static constexpr float kMaxDistance = 35.0f;
    static constexpr int64_t kRepeatGuardMicros = 100000;  // the same clip starts at most once in 0.1 s

    // Where the manager's data come from. An absent loader takes the default: the mixer and
    // the clips through ResourceMgr, the game table's sound list loaded from the bundle "system"
    // once for the preload. Tests and tools may replace any of them.
    struct Loaders {
        // The built-in mixer "Audio/MasterMixer".
        std::function<std::shared_ptr<const engine::AudioMixer>()> mixer;
        // An audio clip by bundle name and path.
        std::function<std::shared_ptr<const engine::AudioClip>(const std::string& bundleName,
                                                               const std::string& path)>
            clip;
        // The game table's sound list (its Sounds sheet).
        std::function<const std::vector<SoundRow>*()> sounds;
    };
    static Loaders& loaders();
    // The defaults: the built-in resource "Audio/MasterMixer" (file "Audio/MasterMixer.mixer"),
    // and a clip of a bundle (ResourceMgr::LoadFromAssetBundle); nullptr when absent or of
    // another kind.
    static std::shared_ptr<const engine::AudioMixer> LoadBuiltInMixer();
    static std::shared_ptr<const engine::AudioClip> LoadClip(const std::string& bundleName,
                                                             const std::string& path);

    // Plugs the sound into the app manager's scene switching: the music stops before every
    // switch when the manager exists (AppMgr::Hooks::stopBGM), a stage's music and ambience play
    // looping as BGM and SFX_ENV (playBGM, playEnv). For the composition root.
    static void InstallAppHooks();

    // By name, no position (PlayAudioClip3D with no parent).
    void PlayAudioClip(const std::string& name, AUDIOTYPE audioType, bool loop);
    // By name at the parent's position.
    void PlayAudioClip3D(const std::string& name, engine::Object* parent, AUDIOTYPE audioType, bool loop);
    // A given clip (the guards of the play step apply).
    void PlayAudioClip(const std::shared_ptr<const engine::AudioClip>& clip, AUDIOTYPE audioType, bool loop);
    // Stops the music and every looping sound; nothing when no music parent was ever made.
    void StopBGM();
    // Stops and removes every looping sound.
    void LoopAudioStop();
    // The preloaded clip of a name; nullptr when the preload did not find it.
    std::shared_ptr<const engine::AudioClip> GetAudioClip(const std::string& name) const;
    // Loads every clip of the Sound sheet once.
    void Preload();
    void SetBlockPlay(bool block) { m_bBlockPlay = block; }
    void SceneOpen() {}
    void SceneClose() { LoopAudioStop(); }

    // --- state ---
    const engine::AudioMixer* mixer() const { return m_audioMixer.get(); }
    AudioListenerComponent* audioListener() const;
    const std::string& lastAudio() const { return m_lastAudio; }
    // Real time of the last sound started, seconds.
    float lastTime() const;
    bool loaded() const { return m_bLoad; }
    bool blockPlay() const { return m_bBlockPlay; }
    const std::vector<engine::Ref<engine::Object>>& SoundPlayList() const { return SoundPlayList_; }
    const std::unordered_map<std::string, std::shared_ptr<const engine::AudioClip>>& audioDictionary() const {
        return audioDictionary_;
    }
    // The parents of the playing sounds; nullptr until made (and after they went with a scene).
    engine::Object* SFX() const { return SFX_.Get(); }
    engine::Object* BGM() const { return BGM_.Get(); }

    void OnCreate() override;

private:
    bool Allowed(AUDIOTYPE type) const;
    void PlayStep(const std::shared_ptr<const engine::AudioClip>& clip, const std::string& askedName,
                  engine::Object* parent, AUDIOTYPE type, bool loop);
    engine::Object* MakeParent(const char* name);
    // The mixer group a sound of these settings is routed to (the first match of its group),
    // found once per group: the mixer is set once, as the manager is made (which forgets the
    // groups found), and its groups never change.
    const std::string& OutputGroup(const TypeSettings& settings);
    static void StopAndDestroy(engine::Object* obj);
    engine::Routine DestroyAfter(engine::Ref<engine::Object> obj, float realSeconds);

    std::shared_ptr<const engine::AudioMixer> m_audioMixer;
    engine::Ref<AudioListenerComponent> m_audioListener;
    std::string m_lastAudio;
    int64_t m_lastTimeMicros = 0;
    bool m_bLoad = false;
    bool m_bBlockPlay = false;
    std::vector<engine::Ref<engine::Object>> SoundPlayList_;
    std::unordered_map<std::string, std::shared_ptr<const engine::AudioClip>> audioDictionary_;
    engine::Ref<engine::Object> SFX_;
    engine::Ref<engine::Object> BGM_;
    struct RoutedGroup {
        std::string group, output;
    };
    std::vector<RoutedGroup> routed_;
};

}  // namespace quor
