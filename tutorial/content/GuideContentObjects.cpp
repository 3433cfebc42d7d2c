/*
 * Builds the guide's hidden display objects under one parent and publishes their names.
 * BuildGuideContentObjects walks the name tables and hands each name to a small builder for its
 * kind, which sets up the picture, texts and button and then switches the object off. The same
 * tables feed kNames, so the two loops over them must keep the same order. Texts are created empty
 * with a localisation key derived from the object's name.
 */
#include "tutorial/content/GuideContentObjects.h"

#include <array>
#include <string>

#include "core/ui/LocalizeWidgets.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"

namespace tutorial {
namespace {

constexpr std::string_view kPointers[] = {"FollowTips",  "FollowFinger",    "FollowHero",
                                          "FollowHero2", "FollowPriest",    "FollowSkill",
                                          "FollowSpear", "FollowTrebuchet", "FollowPVPitem"};
constexpr std::string_view kHints[] = {"Guide_Tips_Gems", "Guide_Tips_Battle", "Guide_Tips_StartBattle",
                                       "Guide_Tips_StartBattle3"};
constexpr std::string_view kCards[] = {"GodTutorial1",         "MonsterTipsTutorial1", "MonsterTipsTutorial2",
                                       "MonsterTipsTutorial3", "NewTower_Teaching1",   "NewTower_Teaching2",
                                       "NewTower_Teaching5",   "NewTower_Teaching6",   "NewTower_Teaching7",
                                       "NewTower_Teaching106", "NewTower_Teaching203", "NewTower_Teaching205",
                                       "NewTower_Teaching303", "NewTower_Teaching306", "NewTower_Teaching404"};
constexpr std::string_view kTowerEffects[] = {"NewTower-106", "NewTower-203", "NewTower-205", "NewTower-302",
                                              "NewTower-303", "NewTower-306", "NewTower-404"};

// The three single ones are Letter, FollowPVP and OpenEye: 1 + 9 + 1 + 4 + 15 + 7 + 1 = 38 names.
constexpr size_t kObjectCount =
    1 + std::size(kPointers) + 1 + std::size(kHints) + std::size(kCards) + std::size(kTowerEffects) + 1;
// Filled at compile time in the order BuildGuideContentObjects creates the objects: hints at 0 to
// 3, cards from 4, tower effects from 19, Letter at 26, pointers from 27, then FollowPVP at 36 and
// OpenEye at 37. A new single object needs a line here and one more in kObjectCount; a count that
// is too small fails to compile, one that is too large leaves empty names at the end.
constexpr std::array<std::string_view, kObjectCount> kNames = [] {
    std::array<std::string_view, kObjectCount> names{};
    size_t n = 0;
    for (std::string_view h : kHints) names[n++] = h;
    for (std::string_view c : kCards) names[n++] = c;
    for (std::string_view e : kTowerEffects) names[n++] = e;
    names[n++] = "Letter";
    for (std::string_view p : kPointers) names[n++] = p;
    names[n++] = "FollowPVP";
    names[n++] = "OpenEye";
    return names;
}();

constexpr float kOpenEyeSeconds = 3.0f;

// Key("Letter", "Title") gives "GuideCard_Letter_Title". Renaming an object therefore also changes
// the keys its texts are looked up by.
std::string Key(std::string_view object, std::string_view part) {
    return "GuideCard_" + std::string(object) + "_" + std::string(part);
}

// A text that shows a key's text once the texts have loaded.
engine::UINode Localized(engine::UINode& parent, std::string name, std::string key, int32_t size) {
    engine::UINode text = parent.Text(std::move(name), "", size);
    text.Raycast(false);
    text.Add<Corvane::UILocalization>()->key = std::move(key);
    return text;
}

// Every object starts hidden: a step shows it.
engine::UINode Hidden(engine::UINode node) {
    node.Active(false);
    return node;
}

void Pointer(engine::UINode& tips, std::string_view name) {
    engine::UINode pointer = tips.Image(std::string(name), "guide_finger");
    // The pointer lies over its target, so it must not take the tap meant for the target.
    pointer.Size(96, 96).Raycast(false);
    Hidden(pointer);
}

// The PvP pointer carries a label and its own button: the match step waits for a tap on it.
void PvpPointer(engine::UINode& tips) {
    engine::UINode pointer = tips.Image("FollowPVP", "guide_finger");
    pointer.Size(320, 140).Raycast(false);
    Localized(pointer, "Text", Key("FollowPVP", "Content"), 22).Size(300, 80).Pos(0, 20);
    pointer.Button("Button", "btn_yellow", "UI_OK").Size(160, 50).Pos(0, -45);
    Hidden(pointer);
}

void Hint(engine::UINode& tips, std::string_view name) {
    engine::UINode hint = tips.Image(std::string(name), "guide_tip_frame");
    hint.Size(420, 150).Pos(0, 200).Raycast(false);
    engine::UINode box = hint.Child("InfoBox");
    box.Stretch();
    // The text is 20 units smaller than the 420 by 150 frame each way, which leaves a margin of 10
    // on every side.
    Localized(box, "Text", Key(name, "Content"), 22).Size(400, 130);
    Hidden(hint);
}

void Card(engine::UINode& tips, std::string_view name) {
    engine::UINode card = tips.Image(std::string(name));
    card.Stretch().Tint({0, 0, 0, 0.6f});
    engine::UINode window = card.Image("Window", "guide_card");
    window.Size(720, 480).Raycast(false);
    Localized(window, "Title", Key(name, "Title"), 30).Size(660, 60).Pos(0, 180);
    Localized(window, "Content", Key(name, "Content"), 24).Size(660, 280).Pos(0, 10);
    // The button hangs on the card itself, so its path is "<card>/Button", while the letter's is
    // "Letter/Window/Button". Measured from the centre, it spans -236 to -164, inside the window's
    // lower edge at -240 and below the content, which ends at -130.
    card.Button("Button", "btn_yellow", "UI_OK").Size(220, 72).Pos(0, -200);
    Hidden(card);
}

void TowerEffect(engine::UINode& tips, std::string_view name) {
    engine::UINode effect = tips.Image(std::string(name), "guide_new_tower");
    effect.Size(160, 160).Raycast(false);
    Hidden(effect);
}

void OpenEye(engine::UINode& tips) {
    engine::UINode cover = tips.Image("OpenEye");
    // An opaque black cover over the whole parent that still lets taps through.
    cover.Stretch().Tint({0, 0, 0, 1}).Raycast(false);
    engine::AnimationClip clip;
    clip.name = "UI_OpenEye";
    clip.length = kOpenEyeSeconds;
    cover.Add<engine::Animation>()->AddClip(std::move(clip));
    Hidden(cover);
}

void Letter(engine::UINode& tips) {
    engine::UINode letter = tips.Image("Letter");
    letter.Stretch().Tint({0, 0, 0, 0.6f});
    engine::UINode window = letter.Image("Window", "guide_letter");
    window.Size(760, 520);
    Localized(window, "Title", Key("Letter", "Title"), 30).Size(700, 60).Pos(0, 200);
    Localized(window, "Content", Key("Letter", "Content"), 24).Size(700, 320).Pos(0, 10);
    window.Button("Button", "btn_yellow", "UI_OK").Size(220, 72).Pos(0, -205);
    Hidden(letter);
}

}  // namespace

void BuildGuideContentObjects(engine::UINode& guide) {
    engine::Transform* tipsT = guide.transform()->Find("TipsEffect");
    // The first hint stands for the whole set: if it is there, the objects were built before, and
    // building again would double them all.
    if (!tipsT || tipsT->Find(std::string(kNames.front()))) return;
    engine::UINode tips(*tipsT->gameObject());
    // Later siblings draw above: the cards above the hints, the pointers above the cards (a pointer
    // may mark a card's button), the eye-opening cover above everything.
    for (std::string_view h : kHints) Hint(tips, h);
    for (std::string_view c : kCards) Card(tips, c);
    for (std::string_view e : kTowerEffects) TowerEffect(tips, e);
    Letter(tips);
    for (std::string_view p : kPointers) Pointer(tips, p);
    PvpPointer(tips);
    OpenEye(tips);
}

// The span points at a constant with static lifetime, so callers may keep it.
std::span<const std::string_view> GuideContentObjectNames() { return kNames; }

}  // namespace tutorial
