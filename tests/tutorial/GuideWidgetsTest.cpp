// The guide layer's widgets on the sample set's assets: a dialogue box's one click per line and
// its pooled speakers, the highlight layer's framed copies, the opening movie's two ends, and the
// content's own objects on the layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/XUtility.h"
#include "core/ui/LocalizeWidgets.h"
#include "engine/Animator.h"
#include "engine/LayerMask.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "tests/tutorial/GuideLayerFixture.h"
#include "tutorial/GuideDialogue.h"
#include "tutorial/GuideHighLight.h"
#include "tutorial/StartMovie.h"
#include "tutorial/content/GuideContentObjects.h"
#include "tutorial/content/GuidePaths.h"
#include "tutorial/model/GuideConfig.h"

namespace {

using namespace guidetest;

class GuideWidgets : public GuideLayerFixture {
protected:
    // The dialogue test also says Blank_5, which has no entry here, to see a key shown in place of
    // its text.
    GuideWidgets() { kit.SetTexts({{"Story_Lunch", "Leader"}, {"Guide_Say_1", "Welcome"}, {"Story_Player", "You"}}); }
    // Pools are held by name in one static map that both dialogue boxes use, so this sees a pool
    // made by either box.
    static bool PoolExists() { return UISpawnPool::m_pools().count(GuideDialogue::kPoolName) != 0; }
    StartMovie* Movie() const { return kit.Find("UIRoot/Guide/TipsEffect/StartMovie")->GetComponent<StartMovie>(); }
    static void AddMusic(const std::string& name) {
        // The clip is registered under the music folder's path, while PlayMusic takes the bare
        // name. A test adds the clip before it asks for that music.
        engine::Resources::Add("Audio/Music/" + name, std::make_shared<engine::AudioClip>(name, 30.0f));
    }
};

// Follows one pooled speaker through its whole life: taken for a first line, handed back by a line
// without a speaker, taken again, and lost when the asset bundles are unloaded.
TEST_F(GuideWidgets, ADialogueAnswersOneClickPerLineWithItsSpeakerFromThePool) {
    GuideDialogue* box = guide->Dialogue();
    ASSERT_NE(box, nullptr) << "found while hidden";
    EXPECT_FALSE(kit.IsActive("Dialogue_Left"));
    EXPECT_EQ(guide->Dialogue2(), kit.Find("Dialogue_right")->GetComponent<GuideDialogue>());
    kit.Find("Dialogue_Left")->SetActive(true);

    int32_t finished = 0;
    // The three vectors are the speaker's local position, angles and scale under ModelRoot, as the
    // checks below read them back. The empty second argument is the clip name.
    box->Say("leader1", "", "Story_Lunch", "Guide_Say_1", {0, 0, 0.5f}, {0, 10, 0}, {2, 2, 2}, [&] { ++finished; });
    engine::GameObject* speaker = box->m_model.Get();
    ASSERT_NE(speaker, nullptr);
    // The pooled speaker is destroyed with its pool below; its id, not its address (which a new
    // object may reuse), tells the next pool's instance from it.
    const int64_t speakerId = speaker->GetInstanceID();
    EXPECT_EQ(speaker->transform()->parent(), kit.Find("Dialogue_Left/ModelRoot")->transform());
    EXPECT_EQ(speaker->layer(), engine::LayerMask::NameToLayer("UINpc"));
    EXPECT_EQ(speaker->transform()->localPosition(), (engine::Vector3{0, 0, 0.5f}));
    EXPECT_EQ(speaker->transform()->localScale(), (engine::Vector3{2, 2, 2}));
    // Only near 10, since an angle read back from a rotation carries rounding.
    EXPECT_NEAR(speaker->transform()->localEulerAngles().y, 10, 1e-3);
    auto* clips = speaker->GetComponent<engine::Animation>();
    EXPECT_TRUE(clips->IsPlaying("idle")) << "no clip named: the speaker's own";
    EXPECT_EQ(kit.TextOf("Dialogue_Left/Title"), "Leader");
    EXPECT_EQ(kit.TextOf("Dialogue_Left/Content"), "Welcome");
    kit.Step();
    EXPECT_TRUE(kit.Click("Dialogue_Left/ButtonNext"));
    EXPECT_TRUE(kit.Click("Dialogue_Left/ButtonNext"));
    // Two clicks but one count: the first click uses up the line's action, so a quick double tap
    // cannot skip the line that follows.
    EXPECT_EQ(finished, 1);

    // An empty speaker name clears m_model and returns the instance to its pool switched off but
    // not destroyed, which is why the pointers speaker and clips can still be used below.
    box->Say("", "", "Story_Player", "Blank_5", {}, {}, {1, 1, 1}, [&] { ++finished; });
    EXPECT_EQ(box->m_model.Get(), nullptr);
    EXPECT_FALSE(speaker->activeSelf()) << "back in its pool";
    EXPECT_EQ(kit.TextOf("Dialogue_Left/Title"), "You");
    EXPECT_EQ(kit.TextOf("Dialogue_Left/Content"), "Blank_5") << "a key without text shows the key";

    // Comparing addresses is sound here, unlike after the unloading, because the first instance is
    // still alive.
    box->Say("leader1", "normal", "Story_Lunch", "Guide_Say_1", {}, {}, {1, 1, 1}, {});
    EXPECT_EQ(box->m_model.Get(), speaker) << "the pool's one instance again";
    EXPECT_TRUE(clips->IsPlaying("normal"));
    EXPECT_FALSE(clips->IsPlaying("idle"));

    res->UnLoadAllAssetBundleWithoutMainfestAndCommonMap(true);
    kit.Step();
    EXPECT_FALSE(PoolExists());
    EXPECT_EQ(box->m_pool, nullptr);
    // Said through the other box, so the new pool is seen to depend on the shared name and not on
    // the box that made the first one.
    guide->Dialogue2()->Say("leader1", "", "Story_Player", "Blank_5", {}, {}, {1, 1, 1}, {});
    EXPECT_TRUE(PoolExists()) << "the next Say makes a new pool";
    ASSERT_NE(guide->Dialogue2()->m_model.Get(), nullptr);
    EXPECT_NE(guide->Dialogue2()->m_model.Get()->GetInstanceID(), speakerId);
}

TEST_F(GuideWidgets, TheGraphRunnersShortSayOnlyShowsTheBoxAndTriggersItsIn) {
    GuideDialogue* box = guide->Dialogue2();
    ASSERT_NE(box, nullptr);
    int32_t done = 0;
    box->Say("leader1", 1, "Guide_Say_1", [&] { ++done; });
    EXPECT_TRUE(kit.IsActive("Dialogue_right"));
    // The whole history is compared, so a second trigger or a different one would fail as well.
    EXPECT_EQ(kit.Find("Dialogue_right")->GetComponent<engine::Animator>()->triggerHistory(),
              std::vector<std::string>{"In"});
    EXPECT_EQ(kit.TextOf("Dialogue_right/Content"), "") << "its texts are not used";
    EXPECT_EQ(box->m_model.Get(), nullptr);
    kit.Step();
    // The button does take the click, so the 0 below shows that the action was never attached, not
    // that the click missed.
    EXPECT_TRUE(kit.Click("Dialogue_right/ButtonNext"));
    EXPECT_EQ(done, 0) << "the graph node goes on by itself";
}

// A restart keeps the UI root, and its entry loads the guide layer again: the highlight, off since
// its first wake, stays off (its mask would cover every screen), while the tips root is shown.
TEST_F(GuideWidgets, TheHighlightStaysOffWhenARestartLoadsTheGuideLayerAgain) {
    ASSERT_NE(UIManager::Instance, nullptr);
    UIManager::Instance->LoadGuide();
    kit.Step();
    EXPECT_FALSE(kit.IsActive("UIRoot/Guide/HighLight")) << "off until the first HighLightOn";
    UIManager::Instance->LoadGuide();
    kit.Step();
    EXPECT_FALSE(kit.IsActive("UIRoot/Guide/HighLight")) << "on again, with nothing lit";
    EXPECT_TRUE(kit.IsActive("UIRoot/Guide/TipsEffect"));
}

// Four paths go in and two frames come out. The step is run as a guide first, then the layer is
// called directly to see how frames add up and how they are removed.
TEST_F(GuideWidgets, TheHighlightCopiesItsTargetsAboveTheMaskUntilItGoesOff) {
    kit.Open(UIPanel::Main);
    kit.Step();
    // The source is hidden before the step, yet its frame must be active: whether a target is
    // shown does not decide whether it is copied.
    kit.Find("Main/Hint")->SetActive(false);
    EXPECT_FALSE(kit.IsActive("UIRoot/Guide/HighLight")) << "off until the first HighLightOn";
    Run([](GuideModel* g) {
        g->AddEvent(GuideEventType::HighLightOn,
                    {"", "UIRoot/UIpanel/Main/ButtonA", "UIRoot/UIpanel/Main/Hint", "UIRoot/UIpanel/Main/Nothing"});
    });
    GuideHighLight* layer = GuideHighLight::Ins;
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(kit.IsActive("UIRoot/Guide/HighLight"));
    ASSERT_EQ(layer->m_list_copy.size(), 2u) << "the empty path and the missing one are passed over";
    EXPECT_TRUE(LogHas("find object is null :   UIRoot/UIpanel/Main/Nothing"));
    EXPECT_TRUE(LogHas("Not Fond :UIRoot/UIpanel/Main/Nothing"));
    // Among siblings a higher index is drawn later and so on top; a frame at or below the mask's
    // index would be darkened with the rest.
    const int32_t maskIndex = kit.SiblingIndex("UIRoot/Guide/HighLight/Mask");
    const char* sources[] = {"Main/ButtonA", "Main/Hint"};
    // Frames keep the order of the paths that were found, so index i matches sources[i] although
    // the empty path came first in the step.
    for (size_t i = 0; i < 2; ++i) {
        engine::GameObject* frame = layer->m_list_copy[i].Get();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->activeSelf());
        EXPECT_GT(frame->transform()->GetSiblingIndex(), maskIndex) << "above the dark mask";
        ASSERT_EQ(frame->transform()->childCount(), 1);
        engine::Transform* copy = frame->transform()->GetChild(0);
        const engine::Transform* source = kit.Find(sources[i])->transform();
        EXPECT_EQ(copy->gameObject()->name(), source->gameObject()->name() + "(Clone)");
        EXPECT_NEAR(copy->position().x, source->position().x, 1e-3) << sources[i];
        EXPECT_NEAR(copy->position().y, source->position().y, 1e-3) << sources[i];
        EXPECT_NEAR(frame->transform()->position().x, source->position().x, 1e-3);
        EXPECT_EQ(source->parent(), kit.Find("Main")->transform()) << "the source stays";
    }
    // A second call does not clear the first: two frames plus one make three.
    layer->HighLightOn({"UIRoot/UIpanel/Main/ButtonB"});
    EXPECT_EQ(layer->m_list_copy.size(), 3u) << "added to the shown ones";
    // The references are copied out because HighLightOff empties the list. A Ref reads null once
    // its object is destroyed, so the last check tells destroyed frames from frames merely dropped
    // from the list.
    std::vector<engine::Ref<engine::GameObject>> frames = layer->m_list_copy;
    layer->HighLightOff();
    kit.Step();
    EXPECT_FALSE(kit.IsActive("UIRoot/Guide/HighLight"));
    EXPECT_TRUE(layer->m_list_copy.empty());
    for (const auto& frame : frames) EXPECT_EQ(frame.Get(), nullptr);
}

TEST_F(GuideWidgets, SkipEndsTheMovieAtOnceRestoresTheMusicAndRunsItsActionOnce) {
    AddMusic("music_main");
    // This is the music the movie must bring back, so it has to be playing before the movie
    // starts.
    audio->PlayMusic("music_main", true);
    StartMovie* movie = Movie();
    int32_t done = 0;
    movie->StartPlayMovie([&] { ++done; });
    EXPECT_TRUE(guide->waiting);
    ASSERT_NE(movie->movieGo.Get(), nullptr) << "the sample's template";
    EXPECT_EQ(audio->m_current_music_name, "StartMovie_EN") << "the sample's music, looping";
    EXPECT_TRUE(audio->MusicSource()->loop);
    EXPECT_TRUE(kit.IsActive("TipsEffect/StartMovie/MovieText"));
    kit.Step();
    EXPECT_TRUE(kit.Click("TipsEffect/StartMovie/SkipButton"));
    EXPECT_FALSE(guide->waiting);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(audio->m_current_music_name, "music_main");
    EXPECT_FALSE(kit.IsActive("TipsEffect/StartMovie"));
    EXPECT_EQ(movie->movieGo.Get(), nullptr);
    // Set by hand as a trap: the movie's end clears waiting, so an end timer still running after
    // the skip would clear it again and raise done to 2. The 13 seconds reach past the 12 second
    // clip.
    guide->waiting = true;
    kit.StepSeconds(13);
    EXPECT_EQ(done, 1) << "the end timer ends nothing later";
    EXPECT_TRUE(guide->waiting);
}

TEST_F(GuideWidgets, TheMovieStepEndsAfterTheClipInScaledTimeAndStopsItsOwnMusic) {
    // The language is set before the movie step runs, since it selects the music: StartMovie_TW
    // here, StartMovie_EN in the skip test.
    Setting::Language = LanguageType::tw;
    AddMusic("StartMovie_TW");
    Run([](GuideModel* g) {
        g->AddEvent(GuideEventType::PlayStartMovie);
        // This point is sent only when the movie step lets the guide go on, so it marks the step's
        // end.
        Point(g, "after");
    });
    EXPECT_TRUE(guide->waiting);
    EXPECT_EQ(audio->m_current_music_name, "StartMovie_TW");
    // At half speed 12 seconds advance the clip by 6, so it must still play. At full speed 6.5
    // more make 12.5, past its end. A timer in unscaled time would already have ended the movie at
    // the first check.
    engine::Time::SetTimeScale(0.5f);
    kit.StepSeconds(12);
    EXPECT_TRUE(Movie()->Playing()) << "the 12 s clip in scaled time";
    engine::Time::SetTimeScale(1);
    kit.StepSeconds(6.5);
    EXPECT_FALSE(Movie()->Playing());
    EXPECT_EQ(EventPoints(), std::vector<std::string>{"after"});
    EXPECT_EQ(audio->m_current_music_name, "") << "no music before: the movie's own is stopped";
}

}  // namespace

namespace {

// The content's own objects: every path the built-in content names under the guide layer is
// there, and a teaching card holds its step until its button is pressed.
TEST_F(GuideWidgets, TheContentsGuideLayerPathsAllResolveAndACardWaitsForItsButton) {
    GuideConfig content;
    content.Load();
    size_t layerPaths = 0;
    for (const std::string& path : tutorial::GuideContentPaths(content)) {
        // With a start position of 0, rfind matches only at the front, so this is a prefix test;
        // paths of panels and scenes are passed over.
        if (path.rfind("UIRoot/Guide/", 0) != 0) continue;
        ++layerPaths;
        EXPECT_NE(XUtility::FindObjectByPath(path).object, nullptr) << path;
    }
    // Without a count the loop would also pass on an empty list. 69 is the number of rows in
    // kNames of ExpectedGuideContent.h that begin with this prefix, so adding or removing a layer
    // path there changes this number too.
    EXPECT_EQ(layerPaths, 69u);
    for (std::string_view name : tutorial::GuideContentObjectNames())
        EXPECT_FALSE(kit.IsActive("UIRoot/Guide/TipsEffect/" + std::string(name))) << name << " starts hidden";
    auto* title =
        kit.Find("UIRoot/Guide/TipsEffect/NewTower_Teaching5/Window/Title")->GetComponent<Corvane::UILocalization>();
    ASSERT_NE(title, nullptr);
    // The key is built from the card's object name, between GuideCard_ and _Title.
    EXPECT_EQ(title->key, "GuideCard_NewTower_Teaching5_Title");

    const std::string card = "UIRoot/Guide/TipsEffect/NewTower_Teaching5";
    Run([&](GuideModel* g) {
        g->AddEvent(GuideEventType::Show, {card, "UIRoot/Guide/TipsEffect/OpenEye"});
        g->AddEvent(GuideEventType::PlayAnim, {"UIRoot/Guide/TipsEffect/OpenEye", "UI_OpenEye", ""});
        // The guide stops here until the button is pressed; the hiding step after it therefore
        // shows whether the press was taken.
        g->AddEvent(GuideEventType::Click, {card + "/Button"});
        g->AddEvent(GuideEventType::Hidden, {card, "UIRoot/Guide/TipsEffect/OpenEye"});
    });
    // Several frames let the guide pass the show and animation steps and reach the click step.
    // That it is still guide 40 afterwards shows it waits there.
    for (int i = 0; i < 5; ++i) kit.Step();
    EXPECT_TRUE(kit.IsActive(card));
    EXPECT_TRUE(
        kit.Find("UIRoot/Guide/TipsEffect/OpenEye")->GetComponent<engine::Animation>()->IsPlaying("UI_OpenEye"));
    EXPECT_EQ(guide->excute_id, 40);
    EXPECT_TRUE(kit.Click(card + "/Button"));
    for (int i = 0; i < 5; ++i) kit.Step();
    EXPECT_FALSE(kit.IsActive(card));
    EXPECT_EQ(guide->excute_id, 0) << "the guide ended";
}

}  // namespace
