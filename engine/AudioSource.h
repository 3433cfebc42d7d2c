#pragma once
// An audio source, headless: it keeps the clip, volume, looping and what is playing, and writes
// every play into a history that tests and tools read. Time is the engine's real time, so a
// clip ends when its length has passed whatever the time scale.
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Component.h"

namespace engine {

class AudioSource : public MonoBehaviour {
public:
    struct Played {
        std::string clip;
        bool oneShot = false;
        float volume = 1;  // the source's volume times the one-shot's scale
        double at = 0;     // real seconds since the engine started
    };

    std::shared_ptr<AudioClip> clip;
    bool loop = false;

    float volume() const { return m_volume; }
    // Held to [0, 1].
    void SetVolume(float value);

    // Plays the clip from the start (nothing without a clip).
    void Play();
    void Stop();
    // The clip is playing: until Stop, or, without looping, until its length has passed.
    bool isPlaying() const;
    // Plays a clip once beside whatever plays; does not change `clip`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    const std::vector<Played>& history() const { return m_history; }

private:
    float m_volume = 1;
    bool m_playing = false;
    double m_startedAt = 0;
    std::vector<Played> m_history;
};

}  // namespace engine
