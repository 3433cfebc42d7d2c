/*
 * Splits the card's animation between a timed routine and the frame update. Init fills the card
 * and sets the bar at once; AddExp starts DoFly, which slides the card, throws the sparks and
 * credits the museum. ShowProgress writes the texts but returns the bar's share, so Init can apply
 * it directly while DoFly makes it a target. The two sides meet in from, to and SliderChange: the
 * routine raises the flag, and Update steps the slider until it arrives and lowers the flag. Init
 * has to run before AddExp, or the bar starts from an old value.
 */
#include "player/panels/PlayerExpBar.h"

#include <algorithm>
#include <memory>

#include "base/Log.h"
#include "core/ResManager.h"
#include "core/ui/EffectWidgets.h"
#include "engine/Asset.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumSystem.h"
#include "player/PlayerSystem.h"
#include "player/panels/PlayerPanelParts.h"

using namespace playerpanels;

namespace {

// Half a second matches DoFly's first wait, so the card is in place before the bar may move.
engine::AnimationClip Slide(const char* name) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.length = 0.5f;
    return clip;
}

// Drops the depth so that both ends of a flight lie at z = 0; an absent marker gives the origin.
engine::Vector3 FlatWorld(engine::GameObject* go) {
    if (!go) return {};
    const engine::Vector3 p = go->transform()->position();
    return {p.x, p.y, 0};
}

// The package's spark look of a prefix and index; none (logged) when the package lacks it.
engine::GameObject* PackageLook(std::string_view prefix, int32_t index) {
    // Prefix "experience" with index 2 gives "UI/Sequence/experience2".
    const std::string path = std::string(PlayerExpBar::kLookFolder) + std::string(prefix) + std::to_string(index);
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    engine::GameObject* look = asset ? asset->gameObject() : nullptr;
    if (!look) base::LogWarning("PlayerExpBar: no spark look \"" + path + "\"");
    return look;
}

}  // namespace

void RegisterPlayerExpBarAssets() {
    engine::TemplateBuilders::Register(PlayerExpBar::kSparkBuilder, [](engine::GameObject& root) {
        // Without raycasts a spark passing over a button does not take its click.
        engine::UINode(root).Image("Spark", "experience").Size(40, 40).Raycast(false);
    });
}

void PlayerExpBar::Build(engine::UINode& node) {
    node.Image("Frame").Size(110, 110).Pos(-220, 0).Raycast(false);
    node.Image("Head").Size(96, 96).Pos(-220, 0).Raycast(false);
    node.Text("Name", "", 26).Size(260, 36).Pos(0, 30).Raycast(false);
    node.Text("Level", "", 26).Size(80, 36).Pos(200, 30).Raycast(false);
    engine::UINode bar = node.Slider("ExpBar");
    bar.Size(360, 24).Pos(0, -20);
    bar.Text("Value", "", 20).Size(360, 24).Raycast(false);
    // The sparks land near the bar's left end: at a width of 360 its edge is at -180.
    bar.Child("ExpTo").Size(10, 10).Pos(-170, 0);
    node.Child("ExpFrom").Size(10, 10).Pos(0, -300);
    auto* animation = node.Add<engine::Animation>();
    animation->AddClip(Slide(kInClip));
    animation->AddClip(Slide(kOutClip));
    // Added last, when the children that its slots name by path already exist.
    node.Add<PlayerExpBar>();
}

void PlayerExpBar::Awake() {
    // The pool's instances came from bundles that are gone: the next fly-in makes it again.
    if (ResManager::Instance)
        m_cleaned = ResManager::Instance->CleanedAllBundle.Subscribe(
            [this] {
                if (effectPool) engine::PoolManager::Destroy(effectPool->poolName());
                effectPool = nullptr;
            },
            Life());
}

float PlayerExpBar::ShowProgress() {
    const MuseumSystem* museum = MuseumSystem::Instance;
    const int64_t level = museum ? museum->Level() : 0;
    const int64_t exp = museum && museum->museum ? museum->museum->exp() : 0;
    const table::Config* config = Tables();
    // The row of level + 1 holds what the next level needs; where there is none, the bar is full
    // and the text is the maximum label. The bound keeps level + 1 within int32_t.
    const table::MuseumLevelDefine* next =
        config && level < INT32_MAX ? config->GetMuseumLevelByLevel(static_cast<int32_t>(level + 1)) : nullptr;
    float value = 1;
    if (next) {
        // A next row that needs nothing would divide by zero: the bar shows full.
        value = next->Exp > 0 ? std::clamp(static_cast<float>(exp) / static_cast<float>(next->Exp), 0.0f, 1.0f) : 1.0f;
        // The text keeps the raw numbers while the bar is clamped: 30 of 120 fills 0.25, and 150
        // of 120 reads "150/120" on a full bar.
        SetText(ExpText.get(), std::to_string(exp) + "/" + std::to_string(next->Exp));
    } else {
        SetText(ExpText.get(), Corvane::UILocalize::Get("UI_Museum_Level_Max"));
    }
    SetText(LevelText.get(), std::to_string(level));
    return value;
}

void PlayerExpBar::Init() {
    const float value = ShowProgress();
    if (ExpSlider) ExpSlider->SetValueWithoutNotify(value);
    const PlayerSystem* players = PlayerSystem::Instance;
    const PlayerModel* player = players ? players->m_player.get() : nullptr;
    SetText(NameText.get(), player ? player->m_name : std::string());
    SetIcon(HeadFrameImage.get(), players ? players->GetFrameItemInfo() : nullptr);
    SetIcon(HeadIconImage.get(), players ? players->GetHeadItemInfo() : nullptr);
    // With both ends equal, Update has no distance to cover until DoFly sets a new target.
    from = to = ExpSlider ? ExpSlider->value() : value;
}

void PlayerExpBar::AddExp(int32_t expAdd) {
    gameObject()->SetActive(true);
    StartCoroutine(DoFly(expAdd));
}

engine::Routine PlayerExpBar::DoFly(int32_t expAdd) {
    gameObject()->SetActive(true);
    AnimationInOut(true);
    FlyExp(expAdd);
    co_await engine::WaitForSeconds(0.5f);
    // Nothing is credited yet: if from equals to, Update writes the same value again and clears
    // the flag.
    SliderChange = true;
    co_await engine::WaitForSeconds(0.5f);
    AnimationInOut(false);
    // The credit must come before ShowProgress, which reads the level and experience back from the
    // museum.
    if (MuseumSystem::Instance) MuseumSystem::Instance->AddExp(expAdd, "battle End", false, false);
    // The bar runs to what it would show now (the new level's share after a level rise).
    to = ShowProgress();
    SliderChange = true;
    co_await engine::WaitForSeconds(2.0f);
    gameObject()->SetActive(false);
}

// Moves a fixed 0.05 per call, whatever the frame time, so a full sweep takes about 20 updates. A
// level rise can put the target below the start, and the bar then runs backwards.
void PlayerExpBar::Update() {
    if (!SliderChange || !ExpSlider) return;
    const bool down = from > to;
    float next = from;
    if (from > to)
        next = from - kSliderStep;
    else if (from < to)
        next = from + kSliderStep;
    // Stops a step from passing the target: from 0.42 to 0.5 the bar goes to 0.47, then 0.52 is
    // cut to 0.5 and the run ends.
    if (down ? next <= to : next >= to) {
        next = to;
        SliderChange = false;
    }
    ExpSlider->SetValueWithoutNotify(next);
    if (!SliderChange) from = to;
    from = ExpSlider->value();
}

void PlayerExpBar::AnimationInOut(bool isIn) {
    if (!anim) return;
    anim->Stop();
    anim->Play(isIn ? kInClip : kOutClip);
}

// Lets the bar run and slides the card out after 1.5 s in all; it neither credits experience nor
// hides the object.
engine::Routine PlayerExpBar::WaitAnimation() {
    co_await engine::WaitForSeconds(0.5f);
    SliderChange = true;
    co_await engine::WaitForSeconds(1.0f);
    AnimationInOut(false);
}

void PlayerExpBar::ReleaseEffectPool() {
    // Goes by name and asks first, since a listed pool may not have been made yet or may already
    // be gone.
    for (const std::string& name : poolNameList)
        if (engine::PoolManager::ContainsKey(name)) engine::PoolManager::Destroy(name);
    effectPool = nullptr;
}

void PlayerExpBar::FlyExp(int32_t count) {
    // Three looks, and one spark per point up to ten. No callback is passed, because DoFly credits
    // by time and not by a spark's arrival.
    FlyEffect(kPoolName, 3, count, FlatWorld(ExpFromTr.get()), FlatWorld(ExpToTr.get()), 1, 10, nullptr);
}

void PlayerExpBar::FlyEffect(const std::string& prefix, int32_t effectCount, int32_t count, const Start& start,
                             engine::Vector3 end, int32_t loopUnit, int32_t maxLoops,
                             const std::function<void(int32_t)>& onFinish) {
    if (count < 1 || effectCount < 1) return;
    effectPool = GetEffectPool(prefix, transform(), prefix, effectCount, PackageLook);
    if (!effectPool) return;
    // One spark per loopUnit, at least 1 and at most maxLoops. A count of 25 with unit 1 and limit
    // 10 gives n = 10 and per = 2. As n never exceeds count, per is at least 1.
    const int32_t n = std::min(std::max(1, loopUnit > 0 ? count / loopUnit : count), std::max(1, maxLoops));
    const int32_t per = count / n;
    for (int32_t i = 1; i <= n; ++i) {
        const std::string look = prefix + std::to_string(engine::Random::Range(1, effectCount + 1));
        engine::Transform* spark = effectPool->Spawn(look);
        if (!spark) continue;
        spark->gameObject()->SetLayerByName("UI");
        auto* fly = spark->gameObject()->GetComponent<GoldFlyFx>();
        if (!fly) fly = spark->gameObject()->AddComponent<GoldFlyFx>();
        fly->BezierFlyTotalTime = EffectFlyTime;
        fly->SetPool(effectPool);
        // A pooled spark may still carry the callback of an earlier flight.
        fly->onFinish = nullptr;
        if (onFinish) {
            // The callback gets a running total, not a share. The last spark reports the whole
            // count, which takes up the division's remainder: 25 over 10 sparks gives 2, 4, up to
            // 18, then 25.
            const int32_t total = i == n ? count : i * per;
            fly->onFinish = [onFinish, total] { onFinish(total); };
        }
        // A callback start is asked again for each spark, so sparks of one call can leave from
        // different points.
        const engine::Vector3 from3 = std::holds_alternative<engine::Vector3>(start)
                                          ? std::get<engine::Vector3>(start)
                                          : std::get<std::function<engine::Vector3()>>(start)();
        fly->Fly(from3, end, false, false);
    }
}

engine::SpawnPool* PlayerExpBar::GetEffectPool(const std::string& poolName, engine::Transform* parent,
                                               const std::string& prefix, int32_t count, const TemplateOf& templateOf) {
    // Binds the prefix, so the pool asks for looks by index alone; without templateOf each look is
    // null.
    return engine::PoolManager::EffectPool(
        poolName, parent, count, [&](int32_t index) { return templateOf ? templateOf(prefix, index) : nullptr; });
}
