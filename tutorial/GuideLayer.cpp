/*
 * Builds the guide's interface in code under the existing "UIRoot/Guide" object and registers what
 * the guide's assets need. BuildGuideLayer hands that object to one helper per widget group, and
 * each helper adds its own children, sizes and components. Dialogue boxes, backdrop and choice box
 * are filled while inactive, then switched on and off once so that their components wake with the
 * parts in place. "HighLight" and "TipsEffect" are looked up, not made, and their contents are
 * left out when they are absent. Sibling order decides what is drawn on top, so the order of the
 * calls matters.
 */
#include "tutorial/GuideLayer.h"

#include <memory>
#include <string>

#include "core/ui/ListWidgets.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "tutorial/GuideDialogue.h"
#include "tutorial/GuideHighLight.h"
#include "tutorial/StartMovie.h"
#include "tutorial/content/GuideContentObjects.h"

namespace tutorial {
namespace {

constexpr engine::Color kDark{0, 0, 0, 0.6f};
// Shared by the boxes and the backdrop, so both come and go in the same time.
constexpr float kBoxClip = 0.3f;

// A named end event is placed at the clip's own length: Clip("Out", 0.3, "OnFinishOut") carries
// one event at 0.3. With no name the clip has no events.
engine::AnimationClip Clip(std::string name, float length, std::string endEvent = "") {
    engine::AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    if (!endEvent.empty()) clip.events.push_back({length, std::move(endEvent)});
    return clip;
}

// A child made asleep: its components wake once it is complete (Wake), with their parts found.
engine::UINode Asleep(engine::UINode& parent, std::string name) {
    engine::UINode node = parent.Child(std::move(name));
    node.Active(false);
    return node;
}

// Wakes the components, then leaves the object hidden as the scripts expect it.
void Wake(engine::UINode& node) {
    node.Active(true);
    node.Active(false);
}

// Text would otherwise catch taps meant for the button behind or around it.
void Label(engine::UINode text) { text.Raycast(false); }

// `left` only picks a sign. The left box has its model at x = -480 and its texts at +60, the right
// box +480 and -60, so the words always lean away from the speaker.
void DialogueBox(engine::UINode& guide, std::string name, bool left) {
    engine::UINode box = Asleep(guide, std::move(name));
    // Anchored along the whole bottom edge: the width of 0 adds nothing to the parent's width, and
    // the pivot at the bottom makes the 260 grow upwards.
    box.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size(0, 260).Pos(0, 0);
    box.Image("Frame").Stretch().Tint(kDark).Raycast(false);
    const float side = left ? -1.0f : 1.0f;
    engine::UINode model = box.Child("ModelRoot");
    model.Size(300, 300).Pos(side * 480, 130);
    engine::UINode title = box.Text("Title", "", 28);
    title.Size(600, 40).Pos(side * -60, 90);
    Label(title);
    engine::UINode content = box.Text("Content", "", 24);
    content.Size(900, 140).Pos(side * -60, 0);
    Label(content);
    // The whole box takes the tap that goes on.
    box.Button("ButtonNext").Stretch().Tint({1, 1, 1, 0});
    auto* animation = box.Add<engine::Animation>();
    animation->AddClip(Clip("In", kBoxClip));
    // The event finds its handler by this text, so renaming the handler means changing it here
    // too.
    animation->AddClip(Clip("Out", kBoxClip, "OnFinishOut"));
    box.Add<engine::Animator>();
    box.Add<GuideDialogue>();
    Wake(box);
}

void DialogueBackground(engine::UINode& guide) {
    engine::UINode bg = Asleep(guide, "Dialogue_BG");
    bg.Stretch();
    bg.Add<engine::Image>();
    bg.Tint(kDark);
    auto* animation = bg.Add<engine::Animation>();
    animation->AddClip(Clip("GuideTalkingBGIn", kBoxClip));
    animation->AddClip(Clip("GuideTalkingBGOut", kBoxClip, "HideObj"));
    // The target is the backdrop itself, so the event ending "GuideTalkingBGOut" hides the object
    // that plays the clip.
    bg.Add<AnimationEventCtrl>()->Obj = bg.gameObject();
    Wake(bg);
}

void ChoiceBox(engine::UINode& guide) {
    engine::UINode choose = Asleep(guide, "Dialogue_Choose");
    choose.Stretch();
    engine::UINode grid = choose.Child("List").Stretch().Child("Grid");
    grid.Size(600, 420).Pos(0, 60);
    // Counts from 1 because the names do, Clone1 to Clone3. Their y runs 150, 20, -110: a step of
    // 130 for buttons 100 high leaves gaps of 30.
    for (int32_t i = 1; i <= 3; ++i) {
        engine::UINode option = grid.Button("Clone" + std::to_string(i), "", " ");
        option.Size(560, 100).Pos(0, 150 - 130.0f * static_cast<float>(i - 1));
    }
    engine::UINode bubble = choose.Image("TalkingBubble");
    bubble.Size(900, 180).Pos(0, -250).Raycast(false);
    engine::UINode name = bubble.Image("ImageName");
    name.Size(300, 50).Pos(-300, 90).Raycast(false);
    Label(name.Text("Text", "", 26).Stretch());
    Label(bubble.Text("Text", "", 24).Size(860, 120));
    Wake(choose);
}

void HighLightLayer(engine::UINode& guide) {
    // Find is not checked here; the caller calls this only once it has found "HighLight".
    engine::UINode layer(guide.Find("HighLight"));
    layer.Image("Mask").Stretch().Tint({0, 0, 0, 0.7f});
    layer.Image("Light", "guide_light_frame").Raycast(false).Active(false);
    layer.Add<GuideHighLight>();
}

void OpeningMovie(engine::UINode& tips) {
    engine::UINode movie = tips.Image("StartMovie");
    // Hidden before StartMovie is added and not woken here, unlike the dialogue boxes: the
    // component first wakes when the movie is shown.
    movie.Active(false);
    movie.Stretch().Tint({0, 0, 0, 1});
    engine::UINode caption = movie.Text("MovieText", "", 28);
    caption.Size(1000, 60).Pos(0, -300).Raycast(false).Active(false);
    // Anchor and pivot are both the top right corner, so the button stays 20 units inside it at
    // any screen size.
    movie.Button("SkipButton", "", "Skip").Size(160, 60).Anchors({1, 1}, {1, 1}).Pivot({1, 1}).Pos(-20, -20);
    movie.Add<StartMovie>();
}

// The opening movie: one clip in its animator, whose length the movie plays for.
void BuildStartMovie(engine::GameObject& root) {
    // Made on the first call and shared by every movie root built later, so a change made through
    // one of them reaches all.
    static const auto controller = std::make_shared<engine::AnimatorController>(
        engine::AnimatorController{"play", {{"play", "", 12.0f, false, "", {}}}});
    root.AddComponent<engine::Animator>()->runtimeAnimatorController = controller;
}

// A speaker: its own idle clip, and the moods the scripts ask for.
void BuildSpeaker(engine::GameObject& root) {
    auto* animation = root.AddComponent<engine::Animation>();
    for (const char* mood : {"idle", "normal", "notcare", "stand", "happy", "afraid", "anger"}) {
        engine::AnimationClip clip = Clip(mood, 2.0f);
        // Set before the clip is moved into the component; afterwards `clip` no longer holds it.
        clip.wrapMode = engine::WrapMode::Loop;
        animation->AddClip(std::move(clip));
    }
    animation->clip = "idle";
    animation->playAutomatically = true;
}

}  // namespace

void RegisterGuideAssets() {
    engine::TemplateBuilders::Register("GuideStartMovie", BuildStartMovie);
    engine::TemplateBuilders::Register("GuideSpeaker", BuildSpeaker);
    // A layer that already bears the name is kept, so calling this again does not use up a second
    // one.
    if (engine::LayerMask::NameToLayer(GuideDialogue::kModelLayer) >= 0) return;
    // The first free user layer.
    for (int32_t layer = 8; layer < 32; ++layer) {
        // Layers 0 to 7 belong to the engine and a mask has 32 bits, hence 8 to 31. With 8 and 9
        // named, 10 is taken; with all of them named, none is defined.
        if (!engine::LayerMask::LayerToName(layer).empty()) continue;
        engine::LayerMask::Define(layer, GuideDialogue::kModelLayer);
        return;
    }
}

bool BuildGuideLayer() {
    engine::GameObject* root = engine::GameObject::Find("UIRoot/Guide");
    if (!root) return false;
    engine::Transform* guideT = root->transform();
    // One box stands for the whole layer: it is made on every full build, so finding it means the
    // rest was built too.
    if (guideT->Find("Dialogue_Left")) return true;
    engine::UINode guide(*root);
    // Made first, so it lies beneath the other widgets added here.
    engine::UINode black = Asleep(guide, "BlackGround");
    black.Stretch();
    black.Add<engine::Image>();
    black.Tint({0, 0, 0, 1});
    // Before the boxes, so that it darkens what is behind them and not the boxes themselves.
    DialogueBackground(guide);
    DialogueBox(guide, "Dialogue_Left", true);
    DialogueBox(guide, "Dialogue_right", false);
    ChoiceBox(guide);
    if (engine::Transform* highlight = guideT->Find("HighLight")) {
        HighLightLayer(guide);
        // "HighLight" was there before the boxes and would be drawn under them; moving it to the
        // end puts it above.
        highlight->SetAsLastSibling();
    }
    if (engine::Transform* tips = guideT->Find("TipsEffect")) {
        engine::UINode tipsNode(*tips->gameObject());
        OpeningMovie(tipsNode);
        // Moved after "HighLight", so the opening movie and its skip button end up above the
        // highlight's mask.
        tips->SetAsLastSibling();
    }
    // Comes after OpeningMovie, so anything it adds under "TipsEffect" follows StartMovie there.
    BuildGuideContentObjects(guide);
    return true;
}

}  // namespace tutorial
