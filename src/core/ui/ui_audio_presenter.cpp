/*
 * Gives an audio source its clip once at creation and sets its mute flag at each activation.
 */
#include "core/ui/ui_audio_presenter.h"

#include "core/app_mgr.h"
#include "core/audio_source_component.h"
#include "core/config.h"
#include "core/sound_go_manager.h"
#include "engine/object.h"

namespace quor {

void UIAudioPresenter::OnCreate() {
    audioSource = GetComponent<AudioSourceComponent>();
    AudioSourceComponent* source = audioSource.Get();
    if (!source) return;
    // Without a sound manager or a clip for the id, the source keeps the clip it had.
    if (SoundGOManager* sound = SoundGOManager::Instance())
        if (auto clip = sound->GetAudioClip(soundId)) source->source.settings.clip = std::move(clip);
}

void UIAudioPresenter::OnActivated() {
    AudioSourceComponent* source = audioSource.Get();
    if (!source) return;
    const AppMgr* app = AppMgr::InstanceIfExists();
    const Config* config = app ? app->ConfigData() : nullptr;
    // Without a configuration the source is unmuted; a switch changed while the object is active
    // counts from the next activation.
    source->source.settings.mute = config && !config->EffectSound;
}

}  // namespace quor
