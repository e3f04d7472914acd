#pragma once

#include "engine/audio.h"
#include "engine/component.h"

namespace quor {

// An engine audio source on an object. It plays into the process's audio output (a recorder in
// this headless client) at the world's real time, from the object's world position, and stops
// when the object is destroyed.
class AudioSourceComponent : public engine::Component {
public:
    engine::AudioSource source;

    void Play();
    void Stop();
    bool IsPlaying() const;

    // Where every source plays; the built-in recorder unless one was set (nullptr restores it).
    static engine::AudioRecorder& Output();
    static void SetOutput(engine::AudioRecorder* recorder);
    // The time the output is told: the world's real time in seconds.
    double Now() const;

    void OnDestroyed() override;
};

// The scene's audio listener: where the ears are and the master volume.
class AudioListenerComponent : public engine::Component {
public:
    engine::AudioListener listener;
};

}  // namespace quor
