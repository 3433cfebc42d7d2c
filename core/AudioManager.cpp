/*
 * Drives music and sound playback through two audio sources that are looked up or made on first
 * use and then cached. Play, stop and volume calls reach their source through Channel, which
 * brings the volume back in line with the player's switch once the settings are loaded. SetSwitch
 * changes a switch, its channel's volume and the saved settings together. The PlaySound component
 * at the end forwards UI events to the live manager and does nothing without one.
 */
#include "core/AudioManager.h"

#include "core/SaveManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {

std::shared_ptr<engine::AudioClip> Clip(std::string_view folder, std::string_view name) {
    return engine::Resources::Load<engine::AudioClip>(std::string(folder) + std::string(name));
}

// Points into the save manager's own record, so a write through it is what a later Save works
// from. Null until the settings are loaded; both switches then read as on.
SettingSave* LoadedSettings() {
    SaveManager* saves = SaveManager::Instance;
    return saves && saves->SettingLoaded() ? &saves->m_setting : nullptr;
}

}  // namespace

void AudioManager::Awake() { Instance = this; }

void AudioManager::OnDestroy() {
    // Only the current holder clears the pointer: if a newer manager has already woken, destroying
    // the old one must not take it away.
    if (Instance == this) Instance = nullptr;
}

engine::AudioSource* AudioManager::Channel(engine::AudioSource*& source, bool& accessed, const char* child, bool on) {
    if (!source) {
        engine::Transform* root = transform()->root();
        engine::Transform* found = root->Find(child);
        if (!found) {
            engine::GameObject* go = engine::GameObject::Create(child);
            go->transform()->SetParent(root, false);
            found = go->transform();
        }
        source = found->gameObject()->GetOrAddComponent<engine::AudioSource>();
    }
    // With settings loaded, each access resets the volume. Before that only the first access sets
    // it to 1, so a volume set by hand stays.
    if (LoadedSettings())
        source->SetVolume(on ? 1.0f : 0.0f);
    else if (!accessed)
        source->SetVolume(1.0f);
    accessed = true;
    return source;
}

engine::AudioSource* AudioManager::MusicSource() {
    return Channel(m_source_music, m_musicAccessed, "Music", m_battle_music_on());
}

engine::AudioSource* AudioManager::SoundSource() {
    return Channel(m_source_sound, m_soundAccessed, "Sound", m_battle_sound_on());
}

void AudioManager::PlayMusic(std::string_view name, bool loop) {
    // Returns before loop is looked at, so asking for the current piece again does not change how
    // it repeats.
    if (m_current_music_name == name) return;
    engine::AudioSource* music = MusicSource();
    if (music->clip) {
        music->Stop();
        music->clip->UnloadAudioData();
        music->clip = nullptr;
    }
    std::shared_ptr<engine::AudioClip> clip = Clip("Audio/Music/", name);
    if (!clip) return;
    music->loop = loop;
    music->clip = clip;
    music->Play();
    m_current_music_name = std::string(name);
}

void AudioManager::StopMusic() {
    MusicSource()->Stop();
    m_current_music_name.clear();
}

std::string AudioManager::StartMovieMusic(std::string_view movieMusic) {
    std::string before = m_current_music_name;
    PlayMusic(movieMusic, true);
    return before;
}

void AudioManager::EndMovieMusic(const std::string& before, std::string_view movieMusic) {
    if (!before.empty())
        PlayMusic(before, true);
    else if (m_current_music_name == movieMusic)
        StopMusic();
}

void AudioManager::SetMusicVolume(float volume) { MusicSource()->SetVolume(volume); }

float AudioManager::GetMusicVolume() { return MusicSource()->volume(); }

void AudioManager::SetMusicVolumeHalf() {
    engine::AudioSource* music = MusicSource();
    // MusicSource has just reset the volume, so with settings loaded repeated calls give 0.2 each
    // time and not 0.04. A muted channel stays at 0.
    music->SetVolume(music->volume() * 0.2f);
}

void AudioManager::SetMusicBack() {
    engine::AudioSource* music = MusicSource();
    if (music->volume() > 0) music->SetVolume(1.0f);
}

bool AudioManager::m_battle_music_on() const {
    const SettingSave* settings = LoadedSettings();
    return settings ? settings->BattleMusicOn : true;
}

void AudioManager::m_battle_music_on(bool on) {
    SetSwitch(&SettingSave::BattleMusicOn, on, &AudioManager::SetMusicVolume);
}

void AudioManager::PlaySound(std::string_view name) {
    std::shared_ptr<engine::AudioClip> clip = Clip("Audio/Sound/", name);
    if (!clip) return;
    const auto now = static_cast<float>(engine::Time::realtimeSinceStartup());
    // A clip of 2 seconds started at 10.0 is dropped at 11.5 and plays again at 12.5. A dropped
    // request leaves the stored time alone, so steady requests cannot hold the sound off for good.
    if (auto it = m_sounds.find(name); it != m_sounds.end() && now - it->second <= clip->length()) return;
    m_sounds.insert_or_assign(std::string(name), now);
    SoundSource()->PlayOneShot(clip);
}

void AudioManager::PlayUISound(std::string_view name) {
    if (std::shared_ptr<engine::AudioClip> clip = Clip("UI/Sound/", name)) SoundSource()->PlayOneShot(clip);
}

void AudioManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) { SoundSource()->PlayOneShot(clip); }

void AudioManager::SetSoundVolume(float volume) { SoundSource()->SetVolume(volume); }

bool AudioManager::m_battle_sound_on() const {
    const SettingSave* settings = LoadedSettings();
    return settings ? settings->BattleSoundOn : true;
}

void AudioManager::m_battle_sound_on(bool on) {
    SetSwitch(&SettingSave::BattleSoundOn, on, &AudioManager::SetSoundVolume);
}

void AudioManager::SetSwitch(bool SettingSave::*field, bool on, void (AudioManager::*setVolume)(float)) {
    SettingSave* settings = LoadedSettings();
    // Written before the volume call, since that call goes through Channel, which reads the switch
    // and would first apply the old value. Without loaded settings only the volume changes and
    // nothing is saved.
    if (settings) settings->*field = on;
    (this->*setVolume)(on ? 1.0f : 0.0f);
    if (settings) SaveManager::Instance->Save();
}

void PlaySound::OnClick() {
    if (AudioClip && AudioManager::Instance) AudioManager::Instance->PlaySound(AudioClip);
}

void PlaySound::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!AudioManager::Instance) return;
    if (clip)
        AudioManager::Instance->PlaySound(clip);
    else if (AudioClip)
        AudioManager::Instance->PlaySound(AudioClip);
}

void PlaySound::PlayGameSound(std::string_view name) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(name);
}

void PlaySound::PlayUISound(std::string_view name) {
    if (AudioManager::Instance) AudioManager::Instance->PlayUISound(name);
}

void PlaySound::PlayMusic(std::string_view name) {
    if (AudioManager::Instance) AudioManager::Instance->PlayMusic(name, false);
}
