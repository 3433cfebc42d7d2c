#include "museum/panels/MuseumPopups.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "base/Log.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIManager.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumRules.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"

namespace {

using accessors::Tables;

void SetText(engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

// The length of the first clip the movie's animator plays: its controller's first state.
float FirstClipLength(const engine::GameObject& movie) {
    const auto* animator = movie.GetComponentInChildren<engine::Animator>(true);
    if (!animator || !animator->runtimeAnimatorController) return 0;
    const engine::AnimatorController& controller = *animator->runtimeAnimatorController;
    for (const engine::AnimatorStateDef& state : controller.states)
        if (state.name == controller.defaultState) return state.length;
    return controller.states.empty() ? 0 : controller.states.front().length;
}

std::string MovieMusic() {
    const LanguageType language = SaveManager::Instance ? SaveManager::Instance->m_device.Language : Setting::Language;
    std::string name(LanguageName(language));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return "StartMovie_" + name;
}

}  // namespace

// ---- the museum movie ---------------------------------------------------------------------------

void MuseumMovieController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 1});
    root.Button("StopMovie", "btn_close", "UI_Skip").Size(160, 70).Pos(540, 300);
}

void MuseumMovieController::Awake() {
    if (StopMovie) StopMovie->onClick.AddListener([this] { UIManager::Close(this); }, Life());
}

void MuseumMovieController::OnEnable() {
    movieTime = 0;
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(movieResource);
    if (engine::GameObject* source = prefab ? prefab->gameObject() : nullptr) {
        engine::GameObject* made = engine::Object::Instantiate(source, transform());
        made->transform()->SetLocalPosition({0, kMovieHeight, 0});
        movie = made;
        movieTime = FirstClipLength(*made);
    } else {
        base::LogWarning("MuseumMov: no movie \"" + movieResource + "\"; the stop button ends the panel");
    }
    if (AudioManager* audio = AudioManager::Instance) lastMusicName = audio->StartMovieMusic(MovieMusic());
}

void MuseumMovieController::Update() {
    if (movieTime <= 0) return;
    movieTime -= engine::Time::deltaTime();
    if (movieTime <= 0) UIManager::Close(this);
}

void MuseumMovieController::OnDisable() {
    if (AudioManager* audio = AudioManager::Instance) audio->EndMovieMusic(lastMusicName, MovieMusic());
    if (engine::GameObject* made = movie.Get()) engine::Object::Destroy(made);
    movie = nullptr;
}

void RegisterMuseumPanelAssets() {
    engine::TemplateBuilders::Register(MuseumMovieController::kMovieBuilder, [](engine::GameObject& root) {
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->defaultState = "Movie";
        engine::AnimatorStateDef movie;
        movie.name = "Movie";
        movie.length = 30;
        controller->states.push_back(std::move(movie));
        root.AddComponent<engine::Animator>()->runtimeAnimatorController = std::move(controller);
    });
}

// ---- statue announcements -----------------------------------------------------------------------

void MuseumUnlockStatueController::Build(engine::UINode& root) {
    engine::AnimationClip clip;
    clip.name = kClip;
    clip.length = 2;
    root.Add<engine::Animation>()->AddClip(std::move(clip));
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.6f}).Raycast(false);
    root.Image("Image").Size(240, 240).Pos(0, 60).Raycast(false);
    root.Text("Desc", "", 30).Size(800, 60).Pos(0, -120).Raycast(false);
}

void MuseumUnlockStatueController::UnlockStatue(int32_t id) {
    MuseumSystem::unlockStatueList_().push_back(id);
    UIManager::Open(UIPanel::StatueGet);
}

void MuseumUnlockStatueController::Update() {
    if (animation && animation->IsPlaying(kClip)) return;
    auto& queue = MuseumSystem::unlockStatueList_();
    while (!queue.empty()) {
        const int32_t id = queue.front();
        queue.erase(queue.begin());
        if (UnlockStatueTip(id)) return;
    }
    UIManager::Close(this);
}

bool MuseumUnlockStatueController::UnlockStatueTip(int32_t id) {
    const table::MuseumStatueDefine* row = Tables() ? Tables()->GetMuseumStatueById(id) : nullptr;
    if (!row) {
        base::LogWarning("StatueGet: statue " + std::to_string(id) + " has no row: not announced");
        return false;
    }
    if (image) image->SetSpriteName("statueIcon_" + std::to_string(row->Quality));
    SetText(desc, Corvane::UILocalize::Get("UI_Museum_Get_Statue_Tips", Corvane::UILocalize::Get(row->Name)));
    if (animation) animation->Play(kClip);
    return true;
}

// ---- the level-up panel -------------------------------------------------------------------------

void MuseumUpgradeController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    root.Text("Level", "", 60).Size(200, 80).Pos(0, 200).Raycast(false);
    engine::UINode list = root.Child("Facilities");
    list.Size(800, 140).Pos(0, 20);
    auto* row = list.Add<engine::HorizontalLayoutGroup>();
    row->spacing = 20;
    list.Image("Icon").Size(120, 120);
    root.Button("Confirm", "btn_yellow", "Common_Button_Yes").Size(240, 90).Pos(0, -220);
    engine::UINode box = root.Image("ItemIconTips").Size(400, 200).Pos(0, 180).Raycast(false);
    box.Active(false);
    auto* tips = box.Add<::ItemIconTips>();
    tips->ItemName = box.Text("Name", "", 28).Size(380, 40).Pos(0, 60).Raycast(false).Get<engine::Text>();
    tips->ItemContent = box.Text("Content", "", 22).Size(380, 120).Pos(0, -30).Raycast(false).Get<engine::Text>();
}

void MuseumUpgradeController::Awake() {
    if (confirm) confirm->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    // A release anywhere on the panel hides the tip; a press that began on an icon is released
    // to that icon, which hides it too.
    if (engine::GameObject* bg = engine::FindByPath(*gameObject(), "Bg"))
        EventTriggerListener::Get(bg)->onUp += [this](engine::GameObject*) { HideTip(); };
}

void MuseumUpgradeController::Open() {
    UIController::Open();
    const MuseumSystem* museum = MuseumSystem::Instance;
    SetText(level, std::to_string(museum ? museum->Level() : 0));
    if (AudioManager::Instance) AudioManager::Instance->PlayUISound("PlyerLevelUp");
    InitUnlockFacility(args.from, args.to);
}

void MuseumUpgradeController::InitUnlockFacility(int32_t from, int32_t to) {
    HideTip();
    std::vector<const table::MuseumFacilityDefine*> rows;
    if (const table::Config* config = Tables()) {
        // No level above the table's highest unlocks anything: a wild argument ends there.
        int32_t highest = 0;
        for (const auto& row : config->MuseumLevel) highest = std::max(highest, row.Level);
        for (int64_t lv = static_cast<int64_t>(from) + 1; lv <= std::min(to, highest); ++lv)
            for (const table::MuseumFacilityDefine* row : config->GetUnlockFacilityByLevel(static_cast<int32_t>(lv)))
                if (row) rows.push_back(row);
    }
    if (!icon) return;
    UIManager::ClonePrefab(icon->gameObject(), static_cast<int32_t>(rows.size()));
    engine::Transform* parent = icon->transform()->parent();
    for (size_t i = 0; i < rows.size() && parent && static_cast<int32_t>(i) < parent->childCount(); ++i) {
        engine::GameObject* cell = parent->GetChild(static_cast<int32_t>(i))->gameObject();
        if (auto* picture = cell->GetComponent<engine::Image>()) picture->SetSpriteName(rows[i]->Icon);
        EventTriggerListener* relay = EventTriggerListener::Get(cell);
        relay->onDown.Clear();
        relay->onUp.Clear();
        relay->onDown +=
            [this, type = rows[i]->Type, name = rows[i]->Name](engine::GameObject*) { ShowTip(type, name); };
        relay->onUp += [this](engine::GameObject*) { HideTip(); };
    }
}

std::vector<engine::Image*> MuseumUpgradeController::Icons() const {
    std::vector<engine::Image*> out;
    engine::Transform* parent = icon ? icon->transform()->parent() : nullptr;
    for (int32_t i = 0; parent && i < parent->childCount(); ++i) {
        engine::GameObject* cell = parent->GetChild(i)->gameObject();
        if (cell->activeSelf())
            if (auto* picture = cell->GetComponent<engine::Image>()) out.push_back(picture);
    }
    return out;
}

void MuseumUpgradeController::ShowTip(int32_t facilityType, const std::string& nameKey) {
    if (!ItemIconTips) return;
    SetText(ItemIconTips->ItemName, Corvane::UILocalize::Get(nameKey));
    const table::MuseumFacilityDefine* first = Tables() ? museum::FacilityRow(*Tables(), facilityType, 1) : nullptr;
    if (!first)
        base::LogWarning("MuseumUp: facility " + std::to_string(facilityType) + " has no level-1 row: its name only");
    SetText(ItemIconTips->ItemContent, first ? Corvane::UILocalize::Get(first->Tips) : std::string());
    ItemIconTips->gameObject()->SetActive(true);
}

void MuseumUpgradeController::HideTip() {
    if (ItemIconTips) ItemIconTips->gameObject()->SetActive(false);
}

// ---- the facility cell --------------------------------------------------------------------------

void MuseumFacilityController::Build(engine::UINode& cell) {
    cell.Text("Name", "", 26).Size(240, 36).Pos(0, 60).Raycast(false).Add<Corvane::UILocalization>();
    cell.Text("Level", "", 24).Size(240, 32).Pos(0, 24).Raycast(false);
    cell.Image("Image").Size(120, 120).Pos(0, -50).Raycast(false);
    cell.Image("Upgrade", "icon_arrow_up").Size(40, 40).Pos(100, -50).Raycast(false);
    cell.Image("LevelFull", "icon_max").Size(60, 30).Pos(100, -90).Raycast(false);
}
