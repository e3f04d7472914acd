/*
 * Plays, stops and queries a source on one recorder shared by the process, which is looked up at
 * each call, so Stop and IsPlaying ask the recorder current at that moment even if SetOutput ran
 * after Play.
 */
#include "core/audio_source_component.h"

#include "engine/object.h"
#include "engine/world.h"

namespace quor {

namespace {

engine::AudioRecorder*& CurrentOutput() {
    static engine::AudioRecorder* output = nullptr;
    return output;
}

}  // namespace

engine::AudioRecorder& AudioSourceComponent::Output() {
    static engine::AudioRecorder builtIn;
    engine::AudioRecorder* set = CurrentOutput();
    return set ? *set : builtIn;
}

// Keeps only the pointer, so the recorder must stay alive until another one or nullptr is set.
void AudioSourceComponent::SetOutput(engine::AudioRecorder* recorder) { CurrentOutput() = recorder; }

double AudioSourceComponent::Now() const {
    return static_cast<double>(world().clock().RealTimeMicros()) * 1e-6;
}

void AudioSourceComponent::Play() {
    // Position and name are taken afresh at each Play, before the source starts with them.
    source.settings.position = object().Position();
    source.settings.sourceName = object().name();
    source.Play(Output(), Now());
}

void AudioSourceComponent::Stop() { source.Stop(Output(), Now()); }

bool AudioSourceComponent::IsPlaying() const { return source.IsPlaying(Output(), Now()); }

void AudioSourceComponent::OnDestroyed() { Stop(); }

}  // namespace quor
