// The music and sound channels with the player's switches.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/AudioManager.h"
#include "core/SaveManager.h"
#include "engine/Transform.h"

namespace {

// Drives the music and sound channels through AudioManager and reads the outcome from the engine's
// audio sources, their play history and the saved settings. The fixture registers clips under
// their resource paths, then puts SaveManager and AudioManager on the shared root. Tests that
// depend on the player's switches call LoadSetting() first, because until then the switches do not
// set the volume. Asking the manager for a channel can itself change that channel's volume, so
// where a test reads the volume matters as much as what it expects.
class Audio : public CoreTest {
protected:
    Audio() {
        Clip("Audio/Music/music_login", 60);
        Clip("Audio/Music/battle", 90);
        // The repeat test steps the clock around this length: 1.5 s after a start is still too
        // early, 1.51 s is late enough.
        Clip("Audio/Sound/hit", 1.5f);
        Clip("Audio/Sound/boom", 3);
        Clip("UI/Sound/click", 0.2f);
        saves = Add<SaveManager>();
        audio = Add<AudioManager>();
    }
    // The clip is named by the text after the last slash, so "Audio/Sound/hit" becomes "hit", the
    // name that OneShots() returns. A path without a slash is used whole, since npos + 1 is 0.
    std::shared_ptr<engine::AudioClip> Clip(const std::string& path, float length) {
        auto clip = std::make_shared<engine::AudioClip>(path.substr(path.rfind('/') + 1), length);
        engine::Resources::Add(path, clip);
        return clip;
    }
    std::vector<std::string> OneShots() {
        std::vector<std::string> names;
        for (const auto& p : audio->SoundSource()->history()) names.push_back(p.clip);
        return names;
    }
    SaveManager* saves = nullptr;
    AudioManager* audio = nullptr;
};

TEST_F(Audio, TheChannelsAreTheRootsChildrenFoundOnFirstUse) {
    engine::GameObject* music = engine::GameObject::Create("Music");
    // The child has to hang under the root before the first MusicSource() call, which looks for it
    // there.
    music->transform()->SetParent(root->transform(), false);
    auto* source = music->AddComponent<engine::AudioSource>();
    EXPECT_EQ(audio->MusicSource(), source);
    EXPECT_EQ(audio->SoundSource()->gameObject()->name(), "Sound") << "made when the root has none";
    EXPECT_EQ(audio->SoundSource()->transform()->parent(), root->transform());
}

TEST_F(Audio, MusicSwitchedOffStillPlaysSilentlyUntilSwitchedOn) {
    saves->LoadSetting();
    audio->m_battle_music_on(false);
    EXPECT_FALSE(saves->m_setting.BattleMusicOn);
    // The switch writes through to the settings file by itself; no separate save call is made
    // here.
    EXPECT_NE(ReadFile(persistent.File("Saved0.data")).find("\"BattleMusicOn\":false"), std::string::npos);
    audio->PlayMusic("music_login", true);
    engine::AudioSource* music = audio->MusicSource();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->volume(), 0.0f);
    EXPECT_EQ(audio->m_current_music_name, "music_login");
    audio->m_battle_music_on(true);
    EXPECT_EQ(audio->GetMusicVolume(), 1.0f);
    // One history entry shows that the source kept running at volume 0 and that switching on
    // merely raised the volume.
    EXPECT_EQ(music->history().size(), 1u) << "not restarted";
}

TEST_F(Audio, TheSameMusicIsNotRestartedAndAnotherReleasesTheOld) {
    audio->PlayMusic("music_login", true);
    // Held here so that the old clip's load state can still be read once the channel has moved on
    // to another clip.
    auto first = audio->MusicSource()->clip;
    // Asking for the name that is already playing changes nothing, so the false for looping is not
    // applied either.
    audio->PlayMusic("music_login", false);
    EXPECT_TRUE(audio->MusicSource()->loop) << "looping unchanged";
    EXPECT_EQ(audio->MusicSource()->history().size(), 1u);
    audio->PlayMusic("battle", false);
    EXPECT_EQ(first->loadState(), engine::AudioDataLoadState::Unloaded);
    EXPECT_EQ(audio->m_current_music_name, "battle");
    EXPECT_FALSE(audio->MusicSource()->loop);
    audio->PlayMusic("missing", true);
    EXPECT_EQ(audio->MusicSource()->clip, nullptr) << "the channel stays silent";
    EXPECT_EQ(audio->m_current_music_name, "battle") << "and the name unchanged";
    audio->StopMusic();
    EXPECT_EQ(audio->m_current_music_name, "");
}

TEST_F(Audio, TheHalfVolumeIsAFifthUntilTheNextAccess) {
    saves->LoadSetting();
    audio->PlayMusic("battle", true);
    audio->SetMusicVolumeHalf();
    // Read past the manager: any access of the channel sets the switch volume again.
    auto* music = root->transform()->Find("Music")->gameObject()->GetComponent<engine::AudioSource>();
    EXPECT_FLOAT_EQ(music->volume(), 0.2f);
    EXPECT_FLOAT_EQ(audio->GetMusicVolume(), 1.0f);
    // The GetMusicVolume() call above has already put the volume back to 1, so it is halved again
    // to give SetMusicBack() something to undo.
    audio->SetMusicVolumeHalf();
    audio->SetMusicBack();
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    // Written straight into the setting, so no switch method touches the source; SetMusicBack()
    // has to consult the setting to arrive at 0.
    saves->m_setting.BattleMusicOn = false;
    audio->SetMusicBack();
    EXPECT_FLOAT_EQ(music->volume(), 0.0f) << "off stays off";
}

// "hit" starts at 0 s, is refused at 1.0 s and 1.5 s, and starts again at 1.51 s. "boom" at 1.0 s
// is not held back by "hit", as the wait counts per sound. Both clicks play with no time between
// them, and the missing clip adds nothing to the history.
TEST_F(Audio, AGameSoundPlaysOnceWithinItsLengthAUISoundEveryTime) {
    audio->PlaySound("hit");
    Tick(1.0);
    audio->PlaySound("hit");
    audio->PlaySound("boom");
    Tick(0.5);
    audio->PlaySound("hit");  // 1.5 s after it started: not yet
    Tick(0.01);
    audio->PlaySound("hit");
    audio->PlayUISound("click");
    audio->PlayUISound("click");
    audio->PlaySound("missing");
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"hit", "boom", "hit", "click", "click"}));
}

TEST_F(Audio, TheSwitchesDecideTheVolumeOnEveryAccessOnceLoaded) {
    audio->SetSoundVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->SoundSource()->volume(), 0.5f) << "before the settings load only the first access sets 1";
    saves->LoadSetting();
    saves->m_setting.BattleSoundOn = false;
    EXPECT_EQ(audio->SoundSource()->volume(), 0.0f);
    audio->m_battle_sound_on(true);
    EXPECT_EQ(audio->SoundSource()->volume(), 1.0f);
    EXPECT_TRUE(saves->m_setting.BattleSoundOn);

    // OnClick() and PlayOneShot() both play the component's own clip, twice here without a wait;
    // the other calls pass a name on to the manager.
    auto* ui = root->AddComponent<PlaySound>();
    ui->AudioClip = Clip("UI/Sound/tap", 0.1f);
    ui->OnClick();
    ui->PlayOneShot();
    ui->PlayGameSound("boom");
    ui->PlayUISound("click");
    ui->PlayMusic("battle");
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"tap", "tap", "boom", "click"}));
    EXPECT_EQ(audio->m_current_music_name, "battle");
    // Music started through the component does not loop.
    EXPECT_FALSE(audio->MusicSource()->loop);
}

}  // namespace
