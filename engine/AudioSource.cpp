/*
 * Playback is bookkeeping against the real-time clock: starting a clip stamps the time, the end is
 * worked out when asked, and both kinds of play append to the history.
 */
#include "engine/AudioSource.h"

#include <algorithm>

#include "engine/Time.h"

namespace engine {

void AudioSource::SetVolume(float value) { m_volume = std::clamp(value, 0.0f, 1.0f); }

void AudioSource::Play() {
    if (!clip) return;
    clip->LoadAudioData();
    m_playing = true;
    m_startedAt = Time::realtimeSinceStartup();
    m_history.push_back({clip->name(), false, m_volume, m_startedAt});
}

void AudioSource::Stop() { m_playing = false; }

bool AudioSource::isPlaying() const {
    if (!m_playing || !clip) return false;
    // m_playing stays true after a clip runs out, so this comparison alone ends it: a 2 s clip
    // started at 10 plays at 11.9, not at 12.
    return loop || Time::realtimeSinceStartup() - m_startedAt < static_cast<double>(clip->length());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    oneShot->LoadAudioData();
    m_history.push_back({oneShot->name(), true, m_volume * std::max(0.0f, volumeScale), Time::realtimeSinceStartup()});
}

}  // namespace engine
