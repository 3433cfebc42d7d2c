// The museum's pop-ups on the panel kit among the real museum manager: the level-up panel's
// facility icons and their tip, the statue announcements one after the other, and the movie with
// its music.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/UIManager.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "museum/MuseumSystem.h"
#include "museum/panels/MuseumPopups.h"
#include "tests/museum/panels/MuseumPanelsFixture.h"

namespace {

using museumpanelstest::MuseumPanelsFixture;
using Strings = std::vector<std::string>;

// Opens the level-up panel for a rise between two museum levels and reads back which facility
// pictures it shows. The expected pictures come from the level-0 rows of AddFacilities, whose
// museum level is the unlock level: 5 for facilities 7 and 8, 6 for facility 9.
class MuseumUpgradeTest : public MuseumPanelsFixture {
protected:
    // Steps one frame before fetching the controller. The result can be null, so callers assert it
    // before the first use.
    MuseumUpgradeController* OpenUp(int32_t from, int32_t to) {
        UIManager::OpenWith(UIPanel::MuseumUp, from, to);
        kit.Step();
        return kit.ui().GetUI<MuseumUpgradeController>(UIPanel::MuseumUp);
    }
    Strings Pictures(const MuseumUpgradeController& panel) const {
        Strings out;
        for (const engine::Image* icon : panel.Icons()) out.push_back(icon->spriteName());
        return out;
    }
};

TEST_F(MuseumUpgradeTest, TheLevelsOfARiseListTheFacilitiesTheyUnlockInLevelOrder) {
    Load(6);
    // The start level is excluded and the end level included, so 4 to 6 covers levels 5 and 6.
    // Facility 7's level-1 row needs museum level 4 and its level-2 row 9, but only its level-0
    // row counts as an unlock, so it appears once.
    MuseumUpgradeController* up = OpenUp(4, 6);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(kit.TextOf("MuseumUp/Level"), "6");
    EXPECT_EQ(Pictures(*up), (Strings{"Icon_Facility_7", "Icon_Facility_8", "Icon_Facility_9"}))
        << "level 5's two, then level 6's";

    // A rise that unlocks nothing hides the icons of the showing before.
    kit.Click("MuseumUp/Confirm");
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::MuseumUp));
    up = OpenUp(6, 8);
    EXPECT_EQ(Pictures(*up), Strings{});
    up = OpenUp(5, 5);
    EXPECT_EQ(Pictures(*up), Strings{}) << "no level above from";
    // The end is the largest int32_t: a plain count up to and including it would never pass its
    // own limit, so the panel has to finish some other way.
    up = OpenUp(0, 2147483647);
    EXPECT_EQ(Pictures(*up).size(), 9u) << "every unlock of the table, and no endless climb";
}

TEST_F(MuseumUpgradeTest, PressingAnIconShowsItsTipAndReleasingAnywhereHidesIt) {
    // Added before the panel opens, because the sound is expected as a one-shot of the opening
    // itself.
    engine::Resources::Add("UI/Sound/PlyerLevelUp", std::make_shared<engine::AudioClip>("PlyerLevelUp", 1));
    Load(6);
    MuseumUpgradeController* up = OpenUp(4, 6);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(OneShots(), Strings{"PlyerLevelUp"});
    // Icons are in unlock order: index 0 is facility 7, 1 is facility 8 and 2 is facility 9.
    const std::vector<engine::Image*> icons = up->Icons();
    ASSERT_EQ(icons.size(), 3u);
    const engine::Vector2 away = kit.ScreenCenter("MuseumUp/Level");
    struct Case {
        size_t icon;
        std::string name;
        std::string tips;
    };
    for (const Case& c : {Case{0, "Library", "Library one"}, Case{2, "Garden", ""}}) {
        engine::Touches::Down(kit.ScreenCenter(*icons[c.icon]->gameObject()));
        kit.Step();
        ASSERT_TRUE(kit.IsActive("MuseumUp/ItemIconTips")) << c.name;
        EXPECT_EQ(kit.TextOf("MuseumUp/ItemIconTips/Name"), c.name);
        EXPECT_EQ(kit.TextOf("MuseumUp/ItemIconTips/Content"), c.tips) << "a facility without a level-1 row: name only";
        // The finger slides off the icon before lifting, so the release lands on another control
        // and must still hide the tip.
        engine::Touches::Move(away);
        kit.Step();
        EXPECT_TRUE(kit.IsActive("MuseumUp/ItemIconTips")) << "shown while held";
        engine::Touches::Up(away);
        kit.Step();
        EXPECT_FALSE(kit.IsActive("MuseumUp/ItemIconTips")) << c.name;
    }
    // Released where it was pressed.
    engine::Touches::Down(kit.ScreenCenter(*icons[1]->gameObject()));
    kit.Step();
    EXPECT_TRUE(kit.IsActive("MuseumUp/ItemIconTips"));
    engine::Touches::Up(kit.ScreenCenter(*icons[1]->gameObject()));
    kit.Step();
    EXPECT_FALSE(kit.IsActive("MuseumUp/ItemIconTips"));
}

using MuseumStatueGetTest = MuseumPanelsFixture;

// Unlocks reach the panel through the manager's event. The loop then samples the label every
// frame, noting each new text and when it first appeared, so both order and spacing can be checked
// afterwards.
TEST_F(MuseumStatueGetTest, StatuesUnlockedTogetherAreAnnouncedOneAfterTheOtherInOneShowing) {
    Load(3);
    // Tied as the client's root ties it.
    auto tie = museum->onUnlockStatue.Subscribe([](int32_t id) { MuseumUnlockStatueController::UnlockStatue(id); });
    for (int32_t id : {10001, 10002}) ASSERT_TRUE(museum->UnlockStatue(id));
    MuseumSystem::unlockStatueList_().push_back(777);  // no row: skipped
    ASSERT_TRUE(museum->UnlockStatue(10004));
    struct Shown {
        std::string desc;
        double at;
    };
    std::vector<Shown> shown;
    bool fourth = false;
    // Runs on while nothing has been shown yet, then until the panel closes. The frame cap keeps a
    // panel that never opens or never closes from hanging the test.
    for (int32_t frame = 0; frame < 400 && (shown.empty() || UIManager::IsOpened(UIPanel::StatueGet)); ++frame) {
        kit.Step();
        const std::string desc = kit.TextOf("StatueGet/Desc");
        // A text that stays up for many frames is recorded once, and an empty label is ignored.
        if (!desc.empty() && (shown.empty() || shown.back().desc != desc))
            shown.push_back({desc, engine::Time::realtimeSinceStartup()});
        // Unlocked while the second statue is on show and 10004 still waits, so it has to join the
        // end of the queue. The flag stops further unlocks after the first success.
        if (shown.size() == 2 && !fourth) fourth = museum->UnlockStatue(20001);  // while shown
    }
    ASSERT_TRUE(fourth);
    Strings descs;
    for (const Shown& s : shown) descs.push_back(s.desc);
    EXPECT_EQ(descs, (Strings{"New statue: statue_10001", "New statue: statue_10002", "New statue: statue_10004",
                              "New statue: statue_20001"}));
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i].at - shown[i - 1].at, 2 - 1e-6) << i;
    // Read after the panel closed: the image keeps the picture of the last statue announced,
    // 20001.
    EXPECT_EQ(kit.Find("StatueGet/Image")->GetComponent<engine::Image>()->spriteName(), "statueIcon_2");
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::StatueGet)) << "closed once the queue is empty";
    EXPECT_TRUE(MuseumSystem::unlockStatueList_().empty());
}

class MuseumMovieTest : public MuseumPanelsFixture {
protected:
    MuseumMovieTest() {
        // A 1.5-second movie.
        engine::TemplateBuilders::Register("TestMuseumMovie", [](engine::GameObject& root) {
            auto controller = std::make_shared<engine::AnimatorController>();
            // The default state is deliberately not the first in the list: Intro lasts 9 seconds
            // and Play 1.5, so taking the wrong one changes when the movie ends.
            controller->defaultState = "Play";
            engine::AnimatorStateDef intro;
            intro.name = "Intro";
            intro.length = 9;
            engine::AnimatorStateDef play;
            play.name = "Play";
            play.length = 1.5f;
            controller->states = {intro, play};
            // The animator sits on a child, so the panel must look below the movie's root to find
            // it.
            engine::GameObject* child = engine::GameObject::Create("Scene");
            child->transform()->SetParent(root.transform(), false);
            child->AddComponent<engine::Animator>()->runtimeAnimatorController = controller;
        });
        engine::Resources::Add(
            MuseumMovieController::kMoviePath,
            std::make_shared<engine::PrefabAsset>("TestMuseumMovie",
                                                  engine::TemplateBuilders::Build("TestMuseumMovie", "MuseumMovie")));
        AddMusic("StartMovie_EN");
        AddMusic("music_main");
    }
};

TEST_F(MuseumMovieTest, TheMoviePlaysWithTheLanguagesMusicUntilItsEndOrTheStopButton) {
    Load(3);
    for (const bool stop : {false, true}) {
        // Started before each opening, so the panel has a track to remember and bring back.
        audio->PlayMusic("music_main", true);
        kit.Open(UIPanel::MuseumMov);
        kit.Step();
        auto* panel = kit.ui().GetUI<MuseumMovieController>(UIPanel::MuseumMov);
        ASSERT_NE(panel, nullptr);
        engine::GameObject* movie = panel->movie.Get();
        ASSERT_NE(movie, nullptr) << stop;
        EXPECT_EQ(movie->transform()->parent(), panel->transform());
        EXPECT_EQ(movie->transform()->localPosition().y, 1000);
        EXPECT_EQ(audio->m_current_music_name, "StartMovie_EN");
        EXPECT_TRUE(audio->MusicSource()->loop);
        EXPECT_EQ(panel->lastMusicName, "music_main");
        // Tracks the object's lifetime, so it can be tested after destruction, when the raw
        // pointer may no longer be used.
        const engine::Ref<engine::GameObject> made(movie);
        if (stop) {
            EXPECT_TRUE(kit.Click("MuseumMov/StopMovie"));
        } else {
            // At 1.2 seconds the 1.5-second state is still running; another 0.5 makes 1.7, past
            // its end but far short of Intro's 9.
            kit.StepSeconds(1.2);
            EXPECT_TRUE(UIManager::IsOpened(UIPanel::MuseumMov)) << "the first state's length, not the first listed";
            kit.StepSeconds(0.5);
        }
        kit.Step();
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::MuseumMov)) << stop;
        EXPECT_FALSE(made) << "the movie object is gone";
        EXPECT_EQ(audio->m_current_music_name, "music_main");
    }
}

}  // namespace
