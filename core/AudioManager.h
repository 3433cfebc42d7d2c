#pragma once
// The client's two audio channels: music (one piece at a time, on the source of the root's child
// "Music") and sounds (one-shots, on the child "Sound"). The player's music and sound switches of
// the per-server settings decide the volume: every access to a channel first sets it to 1 or 0
// from its switch (1 on the first access while the settings are not loaded), so a volume set by
// hand lasts until the next access. Clips are packaged resources: music "Audio/Music/" + name,
// game sounds "Audio/Sound/" + name, UI sounds "UI/Sound/" + name.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/SaveRecords.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"

class AudioManager : public engine::MonoBehaviour {
public:
    static inline AudioManager* Instance = nullptr;

    std::string m_current_music_name;
    // When each game sound last started, in real seconds since start-up.
    std::map<std::string, float, std::less<>> m_sounds;

    // Nothing when that music already plays; a missing clip leaves the channel silent.
    void PlayMusic(std::string_view name, bool loop);
    void StopMusic();
    // A movie's looping music over what plays now; the music that played before is handed back
    // for EndMovieMusic.
    std::string StartMovieMusic(std::string_view movieMusic);
    // The music from before the movie again; when none played before, the movie's music stops, so
    // that it never outlives the movie (music changed meanwhile by someone else is left alone).
    void EndMovieMusic(const std::string& before, std::string_view movieMusic);
    void SetMusicVolume(float volume);
    float GetMusicVolume();
    // A fifth of the switch volume (the battle's pause menu).
    void SetMusicVolumeHalf();
    void SetMusicBack();
    bool m_battle_music_on() const;
    // Stores the switch, sets the music volume to 1 or 0 and saves the settings.
    void m_battle_music_on(bool on);

    // A game sound, once; again only after the clip's length has passed since it last started.
    void PlaySound(std::string_view name);
    void PlayUISound(std::string_view name);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    void SetSoundVolume(float volume);
    bool m_battle_sound_on() const;
    void m_battle_sound_on(bool on);

    // The channels (found, or made when the root has no such child, on first use).
    engine::AudioSource* MusicSource();
    engine::AudioSource* SoundSource();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Stores a switch of the per-server settings, sets its channel's volume and saves.
    void SetSwitch(bool SettingSave::*field, bool on, void (AudioManager::*setVolume)(float));
    engine::AudioSource* Channel(engine::AudioSource*& source, bool& accessed, const char* child, bool on);

    engine::AudioSource* m_source_music = nullptr;
    engine::AudioSource* m_source_sound = nullptr;
    bool m_musicAccessed = false;
    bool m_soundAccessed = false;
};

// Sounds bound to UI objects (buttons and animation events).
class PlaySound : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::AudioClip> AudioClip;

    void OnClick();
    // The given clip, or AudioClip when none is given.
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip = nullptr);
    void PlayGameSound(std::string_view name);
    void PlayUISound(std::string_view name);
    void PlayMusic(std::string_view name);
};
