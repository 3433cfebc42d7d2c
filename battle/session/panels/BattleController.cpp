/*
 * Runs the in-battle screen over one battle side, or two when there is an opponent. Opening it
 * clears what an earlier battle left, takes raw pointers out of the sides, attaches the stepper
 * that drives them, sets up the HUD pages and only then subscribes to the sides' events, so that a
 * handler finds its page ready. From there the events flow through thin handlers into the common
 * HUD, while clicks and encyclopedia tips pause the battle. The screen outlives the scene that
 * holds the battle, so its pointers are dropped when that scene is unloaded, and a life token
 * taken from the stepper tells whether the simulation still exists.
 */
#include "battle/session/panels/BattleController.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleGuideView.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleUpdate.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/SheetInfo.h"
#include "battle/sim/units/Hero.h"
#include "battle/view/BattleScene.h"
#include "battle/view/BattleStepper.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/BattleModePage.h"
#include "battle/view/hud/BattlePause.h"
#include "battle/view/hud/BattleScreenParts.h"
#include "battle/view/hud/BattleTest.h"
#include "battle/view/hud/HudTemplates.h"
#include "battle/view/hud/PokedexTipInBattle.h"
#include "battle/view/input/BattleCancelRegion.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/render/FacePath.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/Debuger.h"
#include "core/SaveManager.h"
#include "core/ui/GameQuality.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/FindObjects.h"
#include "engine/GUI.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "modes/dungeon/BattleDungen.h"
#include "player/PlayerSystem.h"

namespace {

// The encyclopedia's kinds (table Pokedex, Type) the screen offers.
constexpr int32_t kEnemyTips = 1;
constexpr int32_t kTerrainTips = 2;
// The terrain tip offered on every map but the one below, whether or not the map has the brush.
constexpr int32_t kDoorBrush = 28;
// The map on which neither that tip nor any enemy tip is offered.
constexpr std::string_view kTipFreeMap = "map1000.Text";

// The pointer form of any_cast gives null on a mismatch instead of throwing. The match is on the
// exact type: an argument holding anything but a Battle* counts as no side.
Battle* SideOf(const std::any& value) {
    const auto* side = std::any_cast<Battle*>(&value);
    return side ? *side : nullptr;
}

// The latest load's scene when it holds this side as its own.
BattleScene* SceneOf(const Battle& own) {
    BattleScene* scene = BattleScene::Latest().get();
    // The checks go from the scene to its run to the side count, so Side(0) is only reached when
    // there is one. The comparison is by address: a newer load playing the same map is still not
    // this battle's scene.
    if (!scene || !scene->Run || scene->Run->SideCount() == 0 || &scene->Run->Side(0) != &own) return nullptr;
    return scene;
}

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

// The arguments go by position, own side first and opponent second. It accepts every list, even an
// empty one: a missing or mistyped entry becomes null, and Open is the place that turns down a
// null own side.
bool BattleArgs::FromObjects(const UIObjects& objs, BattleArgs& out, std::string& /*why*/) {
    out.battle = objs.size() > 0 ? SideOf(objs[0]) : nullptr;
    out.opponentBattle = objs.size() > 1 ? SideOf(objs[1]) : nullptr;
    return true;
}

BattleController::BattleController() : m_guideView(std::make_unique<BattleGuideView>(*this)) {}
// Defaulted here and not in the header, since destroying the guide view needs its complete type.
BattleController::~BattleController() = default;

void BattleController::Awake() {
    if (OptionButton) OptionButton->onClick.AddListener([this] { OnClickOption(); }, Life());
    BindUnitFuncButtons();
    if (BattlePause) BattlePause->RefreshSoundMusic();
    // The battle's objects live in the game scene, this screen on the UI root, which a restart
    // keeps: once a scene load has taken the battle root, the screen goes with it.
    engine::SceneManager::sceneUnloaded().Add(
        [this](engine::Scene*) {
            // A set raw pointer whose Get() gives null means the root was bound and has since been
            // destroyed. A screen without a bound root, or whose root survived this unload, is
            // left alone.
            if (m_root.Raw() && !m_root.Get()) LetGoOfFreedScene();
        },
        Life());
}

// Order matters here: the screen closes while the sides still exist, then the pointers into the
// scene are cleared, then the scene that holds the sides is released, and the side pointers go
// last because the comparisons before that need them.
void BattleController::LetGoOfFreedScene() {
    // Cleared first, so that a later scene unload does not come back here for the same battle.
    m_root = nullptr;
    if (gameObject()->activeSelf()) {
        Close();
        gameObject()->SetActive(false);
    }
    stepper = nullptr;
    battleInput = nullptr;
    mapView = nullptr;
    // Its views are gone: the scene's sides go once nothing on the screen reads them.
    BattleScene* scene = BattleScene::Latest().get();
    if (scene && !scene->Run) scene = nullptr;
    // Only a scene that still holds this very side is released. If another battle has been loaded
    // meanwhile, Latest() already names its scene, and that one must stay.
    if (scene && scene->Run->SideCount() > 0 && &scene->Run->Side(0) == battle) {
        // The session must not name a side that goes with the scene: a guide's battle step run
        // before the next battle would read it.
        if (BattleSystem::Instance && BattleSystem::Instance->m_battle == battle)
            BattleSystem::Instance->m_battle = nullptr;
        BattleScene::Latest() = nullptr;
    }
    battle = nullptr;
    opponentBattle = nullptr;
    // With the token gone BattleAlive() is false, which turns the pause and debug paths into
    // no-ops until the next battle is attached.
    m_battleLife.reset();
}

// Covers a screen destroyed without Close. After a normal close this is a second LetGo, so LetGo
// has to bear being called twice.
void BattleController::OnDestroy() { m_guideView->LetGo(); }

GuideBattleView* BattleController::OfferedGuideView() const { return m_guideView.get(); }

engine::GameObject* BattleController::TipsAddGoldPosition() const {
    // Only the replay flag decides, so a live PvP battle uses the InPve position too.
    return battleInfo && battleInfo->IsReplay ? TipsAddGoldPositionInReplay.get() : TipsAddGoldPositionInPve.get();
}

void BattleController::Open() {
    // The screen is still opened and then closed through the UI manager, instead of just
    // returning, so that the manager does not keep a panel that never finished opening. Nothing
    // has been bound or subscribed by this call at that point.
    if (!args.battle) {
        // Every step reads the own side.
        base::LogError("the battle screen was opened without its own battle side");
        UIController::Open();
        UIManager::Close(this);
        return;
    }
    // 1.
    IsPause = false;
    // The option button sets the time scale to 0, and the scale is global to the engine: without
    // this a battle left from the pause panel would hand a frozen clock to the next one.
    engine::Time::SetTimeScale(1);
    Show(FunctionHero.get(), false);
    Show(FunctionTower.get(), false);
    Show(FunctionDoor.get(), false);
    if (OptionButton) OptionButton->gameObject()->SetActive(true);
    // The template leaves the pause panel shown so that its widgets wake up, so the first opening
    // has to hide it, as does a restart made from that panel.
    if (BattlePause) BattlePause->gameObject()->SetActive(false);
    HideBattleInfoPage();
    SetUINodeVisible(true);
    // 2. - 3.
    Bind(*args.battle, args.opponentBattle);
    // Comes after Bind, so the guide view finds the new battle's pointers on the screen. Close
    // gives the hold back.
    m_guideView->Hold();
    // 4.
    AttachStepper();
    // 5.
    if (SaveManager::Instance && SaveManager::Instance->m_device.AutoQuality)
        gameObject()->GetOrAddComponent<GameQuality>()->Begin();
    // 6. - 7.
    if (BattlePause) BattlePause->Init(*this);
    InitPages();
    // 8. A resumed or replayed log first runs behind the replay loading's cover.
    if (battle->Frame() < battleInfo->LastFrameID() || (battleInfo->IsReplay && !battleInfo->IsPvp())) {
        // Null when AttachStepper found no stepper on the side; the cover is opened all the same.
        // For example, a side at frame 0 with a last frame of 1200 gets the cover, while at 0 of 0
        // only a replay that is not PvP does.
        BattleUpdate* driven = stepper ? stepper->Stepper() : nullptr;
        UIManager::Open(BattleReplayLoadArgs{.battle = battle, .battleUpdate = driven});
    }
    // 9. The hero's road range is the marker its view made beside the model ("RoadSing").
    auto* heroView = hero ? dynamic_cast<UnitViewComponent*>(hero->View) : nullptr;
    // Any missing link (no hero, no view, a view of another class, no range marker) ends in null
    // here, and the follow targets then keep what they had.
    if (engine::Transform* range = heroView ? heroView->RoadRange() : nullptr) {
        if (FunctionHero)
            if (auto* follow = FunctionHero->GetComponent<UIFollowTarget>()) follow->Target = range;
        if (MovePointTipsFollow) MovePointTipsFollow->Target = range;
    }
    // 10. - 12.
    Subscribe();
    // 13. Every gold display starts right.
    battle->BattleEvent->DispatchGoldChanged(battle->Gold());
    const int32_t movePoints = hero && hero->Prop ? hero->Prop->MovePoint() : 0;
    // Called directly and not dispatched as an event, so this first value reaches the screen's own
    // displays but not the hero's talk, which listens to the event. Before and after are equal
    // because nothing has moved yet.
    OnMovePointChanged(movePoints, movePoints);
    // 14.
    OfferTerrainTips();
    // 15.
    if (battleInfo->IsReplay && !battleInfo->IsPvp() && VideoReport) VideoReport->Init(*battleInfo);
    // 16.
    UIController::Open();
}

// Everything taken here is a plain pointer into the side or its scene and owns nothing. The
// selection and the encyclopedia pause are reset as well, since they belong to the former battle.
void BattleController::Bind(Battle& own, Battle* opponent) {
    battle = &own;
    opponentBattle = opponent;
    curUnit = nullptr;
    pauseByPokedex = false;
    buildManager = own.BuildManager.get();
    config = &own.Config();
    map = own.Map.get();
    battleInfo = own.BattleInfo;
    hero = own.Hero;
    spawnManager = own.SpawnManager.get();
    // Null when the latest scene does not hold this side as its first. Root, input, map view and
    // camera then all become null together, so none of them is left over from an earlier scene.
    BattleScene* scene = SceneOf(own);
    m_root = scene ? scene->RootGo : nullptr;
    battleInput = scene ? scene->RootGo->GetComponent<BattleInput>() : nullptr;
    // The back link: input found on the scene's root reports to this screen.
    if (battleInput) battleInput->battleController = this;
    mapView = scene ? scene->OwnView : nullptr;
    engine::Camera* camera = scene ? scene->GameCamera : nullptr;
    // The follow panels live on the UI root and survive a restart, while the camera goes with the
    // scene, so each binding has to hand them the new one.
    for (engine::GameObject* panel :
         {FunctionHero.get(), FunctionTower.get(), FunctionDoor.get(), FunctionGodTower.get()})
        if (panel)
            if (auto* follow = panel->GetComponent<UIFollowTarget>()) follow->Camera = camera;
    if (MovePointTipsFollow) MovePointTipsFollow->Camera = camera;
}

void BattleController::AttachStepper() {
    stepper = nullptr;
    // Dropped before the check below, so that a side without a stepper leaves BattleAlive() false
    // and not answering for the battle before it.
    m_battleLife.reset();
    if (!battle->Stepper) {
        base::LogError("the battle side has no stepper: it does not run");
        return;
    }
    BattleScene* scene = SceneOf(*battle);
    // Without a scene the driver sits on the screen's own object, so the battle still runs.
    engine::GameObject* root = scene ? scene->RootGo : gameObject();
    // One driver per root: a second open on the same battle must not step it twice a frame.
    stepper = root->GetOrAddComponent<BattleStepper>();
    stepper->Init(*battle->Stepper, battle, opponentBattle);
    // The token is the stepper's, not the side's: once it expires, BattleAlive() is false even
    // though the battle pointer is still set.
    m_battleLife = battle->Stepper->Life();
    // The map was built and shown before the stepper ran, when its decorations could face only the
    // world's (0, 0): now they face the road.
    for (FacePath* face : engine::FindObjectsOfType<FacePath>()) face->FacePos(face->GetPathPos());
}

void BattleController::InitPages() {
    // Reset comes before the pages and Init after them: the common HUD drops the former battle's
    // state first and picks up the active page last.
    if (BattleCommonUI) BattleCommonUI->Reset();
    // Each page hides itself unless it serves this battle, so the hub sees the active page's.
    if (BattlePve) BattlePve->Init(*this);
    if (BattlePvp) BattlePvp->Init(*this);
    if (BattleReplayPve) BattleReplayPve->Init(*this);
    if (BattleReplayPvp) BattleReplayPvp->Init(*this);
    if (BattleTest) BattleTest->Init(*this);
    if (BattleDungen) BattleDungen->Init(*this);
    if (BattleCommonUI) BattleCommonUI->Init(*this);
    if (BattleTipsEnemyCome) BattleTipsEnemyCome->Init(*this);
    if (HeroTalk) HeroTalk->Init(*this);
}

// Drops the former subscriptions first: opening twice without a Close between would otherwise
// handle each event twice, or keep handlers on the old battle.
void BattleController::Subscribe() {
    m_subscriptions.clear();
    auto keep = [this](base::Subscription s) { m_subscriptions.push_back(std::move(s)); };
    ::BattleEvent& own = *battle->BattleEvent;
    keep(own.WaveStart.Subscribe([this](int32_t wave) { OnWaveStart(wave); }));
    keep(own.WavePreStart.Subscribe([this](int32_t wave) { OnWavePreStart(wave); }));
    keep(own.GameResult.Subscribe([this](int32_t result) { OnGameResult(result); }));
    keep(own.GoldChanged.Subscribe([this](Fix64 gold) { OnGoldChanged(gold); }));
    // Life comes by reference, so a listener may change it on the way. The own side's handler
    // passes the reference on, while the opponent's takes a copy and can only display it.
    keep(own.LifeChangedEvent.Subscribe([this](int32_t& life, int32_t maxLife) { OnHeroLifeChange(life, maxLife); }));
    keep(own.MovePointChanged.Subscribe([this](int32_t before, int32_t after) { OnMovePointChanged(before, after); }));
    keep(own.TowerBuild.Subscribe([this](Tower* tower) { OnTowerBuild(tower); }));
    // A removed tower runs the same handler as a built one, since either way the tower displays
    // have to be brought up to date.
    keep(own.TowerDespawn.Subscribe([this](Tower* tower) { OnTowerBuild(tower); }));
    keep(own.HeroSkillUnlocked.Subscribe([this] { OnHeroSkillUnlocked(); }));
    if (HeroTalk) {
        ::HeroTalk* talk = HeroTalk.get();
        // The talk is captured as a raw pointer, so its own life token goes along: it may be
        // destroyed before this screen's subscriptions are cleared.
        keep(own.MovePointChanged.Subscribe(
            [talk](int32_t before, int32_t after) { talk->OnMovePointChanged(before, after); }, talk->Life()));
    }
    if (opponentBattle) {
        ::BattleEvent& other = *opponentBattle->BattleEvent;
        keep(other.LifeChangedEvent.Subscribe(
            [this](int32_t& life, int32_t maxLife) { OnOpponentHeroLifeChange(life, maxLife); }));
        keep(other.MovePointChanged.Subscribe(
            [this](int32_t before, int32_t after) { OnOpponentMovePointChanged(before, after); }));
        keep(other.GoldChanged.Subscribe([this](Fix64 gold) { OnOpponentGoldChanged(gold); }));
        keep(other.TowerBuild.Subscribe([this](Tower* tower) { OnOpponentTowerBuild(tower); }));
        keep(other.TowerDespawn.Subscribe([this](Tower* tower) { OnOpponentTowerBuild(tower); }));
    }
    // These come on top of the general handlers, so in a dungeon battle a gold change reaches both
    // the common HUD and the dungeon page.
    if (battleInfo->BattleType == table::BattleType::Dungen && BattleDungen) {
        ::BattleDungen* page = BattleDungen.get();
        const engine::LifeToken life = page->Life();
        keep(own.DrawCard.Subscribe([page](const HandCardList& cards) { page->OnDrawCard(cards); }, life));
        keep(own.CardChanged.Subscribe([page] { page->OnCardChanged(); }, life));
        keep(own.DrawTechCard.Subscribe([page](const HandTechCardList& cards) { page->OnDrawTechCard(cards); }, life));
        keep(own.GoldChanged.Subscribe([page](Fix64 gold) { page->GoldChanged(gold); }, life));
        keep(own.ChooseTechCard.Subscribe([page] { page->OnChooseTechCard(); }, life));
    }
}

// The set gives the brushes in ascending order, each once, and the door brush is appended after
// them. Brushes {3, 28} on an ordinary map give 3, 28, 28 and an empty set gives just 28. On the
// tip-free map the map's own brushes are still returned, without the extra one.
std::vector<int32_t> BattleController::TerrainTipTypes(const std::set<int32_t>& brushes, std::string_view mapFile) {
    std::vector<int32_t> types(brushes.begin(), brushes.end());
    // Deliberately offered on maps without doors too (a second time on a map with one).
    if (mapFile != kTipFreeMap) types.push_back(kDoorBrush);
    return types;
}

void BattleController::OfferTerrainTips() {
    if (!PlayerSystem::Instance) return;
    ::Map* logical = map ? map->Logical() : nullptr;
    PlayerSystem::Instance->ShowNewTips(
        kTerrainTips, TerrainTipTypes(logical ? logical->GetAllBrushType() : std::set<int32_t>{}, battleInfo->MapID));
}

// Ends the event flow and what the opening started, but keeps the battle pointers; those are
// cleared when the scene is freed, or replaced by the next Bind.
void BattleController::Close() {
    UIController::Close();
    m_guideView->LetGo();
    m_subscriptions.clear();
    // The component exists only if some opening found automatic quality switched on, hence the
    // check.
    if (auto* quality = GetComponent<GameQuality>()) quality->End();
    ClearPokedexTips();
}

void BattleController::OnPopUp() {
    UIController::OnPopUp();
    // Resumes only a pause that PauseByPokedex made. One made with the option button leaves the
    // flag false, so another panel closing above the screen does not end it.
    if (!pauseByPokedex) return;
    pauseByPokedex = false;
    if (BattleCommonUI) BattleCommonUI->OnResume();
}

void BattleController::OnClickEscape() {
    // Escape works as a toggle: it resumes when the pause panel is up and otherwise acts as the
    // option button.
    if (BattlePause && BattlePause->gameObject()->activeSelf())
        BattlePause->OnClickResume();
    else
        OnClickOption();
}

// ---- battle events ----

void BattleController::OnWavePreStart(int32_t wave) {
    if (BattleCommonUI) BattleCommonUI->OnWavePreStart(wave);
}

void BattleController::OnWaveStart(int32_t wave) {
    if (BattleCommonUI) BattleCommonUI->OnWaveStart(wave);
    // The HUD has its wave by now; these conditions only hold back the enemy tips.
    if (battleInfo->MapID == kTipFreeMap || !spawnManager || !map || !PlayerSystem::Instance) return;
    // The row is picked with the spawn manager's wave and not the event's argument, and an index
    // outside the map's waves, negative ones included, offers no tips.
    const int32_t current = spawnManager->CurWave();
    const std::vector<SheetInfo>& waves = map->Waves();
    if (current < 0 || static_cast<size_t>(current) >= waves.size()) return;
    std::vector<int32_t> types;
    // Tips go by monster type, not by monster: rows of types 5, 5 and 7 give {5, 7}, in order of
    // first appearance. An id without a row is skipped.
    for (int32_t monsterId : waves[static_cast<size_t>(current)].MonsterID)
        if (const table::MonsterDefine* row = config->GetMonsterByid(monsterId, nullptr))
            if (std::find(types.begin(), types.end(), row->TypeID) == types.end()) types.push_back(row->TypeID);
    PlayerSystem::Instance->ShowNewTips(kEnemyTips, types);
}

void BattleController::OnGoldChanged(Fix64 gold) {
    // Prices and their colours follow the gold.
    if (FunctionTower && FunctionTower->activeSelf()) RefreshTowerFunc();
    if (BattleCommonUI) BattleCommonUI->OnGoldChanged(gold);
}

void BattleController::OnOpponentGoldChanged(Fix64 gold) {
    if (BattleCommonUI) BattleCommonUI->OnOpponentGoldChanged(gold);
}

void BattleController::OnHeroLifeChange(int32_t& life, int32_t maxLife) {
    if (BattleCommonUI) BattleCommonUI->OnHeroLifeChange(life, maxLife);
    // Life is read after the common HUD had its turn. The offer to continue is for a live invade
    // battle only; a replay must follow its log and so never opens it.
    if (battleInfo->BattleType == table::BattleType::Invade && !battleInfo->IsReplay && life <= 0)
        UIManager::Open(BattleEndInvadeContinueArgs{.battle = battle});
}

void BattleController::OnOpponentHeroLifeChange(int32_t life, int32_t maxLife) {
    if (BattleCommonUI) BattleCommonUI->OnOpponentHeroLifeChange(life, maxLife);
}

void BattleController::OnMovePointChanged(int32_t /*before*/, int32_t after) {
    // Move points are counted in tenths: 35 is shown as 3.5.
    if (MovePointFollowText) MovePointFollowText->SetText(base::Format("{0}", static_cast<double>(after) / 10.0));
    Show(MovePointFollowTip.get(), after > 0);
    // The value is an integer, so "below 1" is the exact opposite of "above 0": one of the two
    // tips is shown, never both. At 0 it is the one for no move points.
    Show(NoMovePointFollowTip.get(), after < 1);
    if (BattleCommonUI) BattleCommonUI->OnMovePointChanged(after);
}

void BattleController::OnOpponentMovePointChanged(int32_t before, int32_t after) {
    if (BattleCommonUI) BattleCommonUI->OnOpponentMovePointChanged(before, after);
}

void BattleController::OnTowerBuild(Tower* tower) {
    if (BattleCommonUI) BattleCommonUI->OnTowerBuild(tower);
}

void BattleController::OnOpponentTowerBuild(Tower* tower) {
    if (BattleCommonUI) BattleCommonUI->OnOpponentTowerBuild(tower);
}

void BattleController::OnHeroSkillUnlocked() {
    if (BattleDungen) BattleDungen->RefreshSkills();
}

// ---- HUD ----

void BattleController::SetUINodeVisible(bool visible) {
    // Asking for the current state does nothing, so the slide animation does not play again when,
    // say, a battle opens with the HUD already in.
    if (visible == ui_visible) return;
    ui_visible = visible;
    if (auto* animation = GetComponent<engine::Animation>()) animation->Play(visible ? "BattleIn" : "BattleOut");
}

void BattleController::HideBattleInfoPage() {
    // The early return also keeps OnHidden from running for a page that was not shown.
    if (!m_battle_info_page || !m_battle_info_page->gameObject()->activeSelf()) return;
    m_battle_info_page->gameObject()->SetActive(false);
    m_battle_info_page->OnHidden();
}

void BattleController::OnClickOption() {
    // The button may still be clicked after the simulation is gone; nothing below may touch the
    // battle then.
    if (!BattleAlive()) return;
    // Deliberately: a live PvP battle keeps running behind the pause panel.
    if (!opponentBattle || battleInfo->IsReplay) {
        battle->Pause(true);
        // Pausing the battle stops the simulation, while the time scale stops what runs on engine
        // time, such as the ageing of encyclopedia tips. Open sets it back to 1 for the next
        // battle.
        engine::Time::SetTimeScale(0);
    }
    if (BattlePause) BattlePause->gameObject()->SetActive(true);
    if (AudioManager::Instance) AudioManager::Instance->SetMusicVolumeHalf();
}

// ---- encyclopedia tips ----

void BattleController::AddTips(int32_t pokedexId) {
    if (!TipModel) return;
    engine::GameObject* model = TipModel->gameObject();
    // The template is hidden before it is copied, so the copy starts hidden too and appears only
    // once it has its place and scale. The template itself stays hidden.
    model->SetActive(false);
    engine::Transform* parent = model->transform()->parent();
    engine::GameObject* copy = engine::Object::Instantiate(model, parent);
    copy->transform()->SetLocalPosition(model->transform()->localPosition());
    copy->transform()->SetLocalScale(model->transform()->localScale());
    copy->SetActive(true);
    auto* tip = copy->GetComponent<PokedexTipInBattle>();
    // The id and the screen have to be set before Init, which fills the tip for them.
    tip->PokedexID = pokedexId;
    tip->screen = this;
    tip->Init();
    // The list holds plain pointers. A tip must leave it whenever its object is destroyed, as
    // expiry and ClearPokedexTips both do; otherwise the next frame would age a freed tip.
    PokedexTipList.push_back(tip);
}

void BattleController::UpdatePokedexTip() {
    if (PokedexTipList.empty()) return;
    // Scaled time: tips do not age while the game clock stands.
    const float dt = engine::Time::deltaTime();
    for (PokedexTipInBattle* tip : PokedexTipList) tip->LifeTime -= dt;
    // The test also destroys the object, which works because erase_if asks once per entry. A tip
    // with 0.01 s left in a frame of 0.016 s falls to -0.006 and goes now, and one at exactly 0
    // goes as well.
    std::erase_if(PokedexTipList, [](PokedexTipInBattle* tip) {
        if (tip->LifeTime > 0) return false;
        engine::Object::Destroy(tip->gameObject());
        return true;
    });
}

void BattleController::PauseByPokedex() {
    if (!BattleAlive()) return;
    // A live PvP battle cannot be halted for reading, so it runs on and the flag stays unset. A
    // PvP replay does pause.
    if (!battleInfo->IsPvp() || battleInfo->IsReplay) {
        battle->Pause(true);
        // Remembered so that OnPopUp knows this pause is its own to undo.
        pauseByPokedex = true;
    }
}

void BattleController::ClearPokedexTips() {
    for (PokedexTipInBattle* tip : PokedexTipList) engine::Object::Destroy(tip->gameObject());
    PokedexTipList.clear();
}

// ---- frame ----

void BattleController::Update() {
    UpdatePokedexTip();
    UpdateSelectUnit();
}

void BattleController::OnGUI() {
    // BattleAlive() has to come before the game state, which is read through the battle's info.
    // The label goes once the battle has a result.
    if (!Debuger::DebugOn || !BattleAlive() || battleInfo->GameState != ::GameState::Unfinish) return;
    engine::GUI::Label(engine::Rect(300, 0, 120, 100), DebugLabel());
}

// Reads the battle without a check, so callers must have asked BattleAlive() first. Without a
// stepper the last number is 0.
std::string BattleController::DebugLabel() const {
    const BattleUpdate* driven = stepper ? stepper->Stepper() : nullptr;
    return base::Format("塔:{0} 怪:{1} 地:{2} T:{3}", static_cast<int32_t>(battle->Towers.size()),
                        static_cast<int32_t>(battle->Monsters.size()), static_cast<int32_t>(battle->Dummys.size()),
                        driven ? driven->BattleDeltaTime : int64_t{0});
}

// ---- the battle starter's view ----

bool BattleController::IsOpen() const { return UIManager::IsOpened(UIPanel::Battle); }

bool BattleController::BattleRunning() const { return BattleAlive() && battleInfo->GameState == ::GameState::Unfinish; }

bool BattleController::IsPvp() const { return battleInfo && battleInfo->IsPvp(); }

// Tells its caller why nothing happened: Empty when the HUD has no speed control, NotSetUp when
// the control is there but not ready, and only Applied means that the speed was passed on.
ConsoleBattleScreen::SpeedSlot BattleController::SetCurrentSpeed(float spd) {
    ::BattlePauseSpeed* speeds = BattleCommonUI ? BattleCommonUI->BattlePauseSpeed.get() : nullptr;
    if (!speeds) return SpeedSlot::Empty;
    if (!speeds->setUp) return SpeedSlot::NotSetUp;
    speeds->SetCurrentSpeed(spd);
    return SpeedSlot::Applied;
}

// Both halves are needed: the pointer is null before the first battle and after the scene is
// freed, but between the stepper's end and that clearing only the token shows that the battle is
// over.
bool BattleController::BattleAlive() const { return battle && !m_battleLife.expired(); }

// ---- template ----

void BattleController::Build(engine::UINode& root) {
    auto* animation = root.Add<engine::Animation>();
    // SetUINodeVisible plays these clips by name, so the names have to match there.
    for (const char* clip : {"BattleIn", "BattleOut"}) {
        engine::AnimationClip shown;
        shown.name = clip;
        shown.length = 0.3f;
        animation->AddClip(std::move(shown));
    }
    root.Child("Bar").Stretch();
    root.Child("BattleCommonUI").Add<::BattleCommonUI>();
    root.Child("TipsAddGoldPositionInPve");
    root.Child("TipsAddGoldPositionInReplay");
    battlehud::BuildTipsEnemyCome(root.Child("BattleTipsEnemyCome").Active(false));
    root.Child("TopRight").Pos(580, 310).Button("ButtonSet", "btn_option").Size(80, 80);
    // The cancel regions: their image is the region; hidden until a drag shows them. A strip along
    // the top edge, away from the map's middle, where the camera brings what a drag aims at.
    for (const char* region : {"CancelItemRegion", "CancelSkillRegion", "CancelBuildRegion"}) {
        engine::UINode node = root.Child(region).Active(false);
        // Anchored along the whole top edge with the pivot on it, so the width 0 means "as wide as
        // the parent" and the 90 reaches downwards: under a parent 1280 wide the region is 1280 by
        // 90.
        node.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 90).Pos(0, 0);
        node.Add<engine::Image>();
        node.Add<BattleCancelRegion>();
    }
    for (const char* panel : {"FunctionHero", "FunctionFighter", "FunctionGodTower", "FunctionDoor"})
        root.Child(panel).Active(false).Add<UIFollowTarget>();
    BuildUnitFunc(root);
    engine::UINode follow = root.Child("MovePointTipsFollow");
    // The target and camera are left empty here: Bind supplies the camera, and Open the hero's
    // range marker.
    follow.Add<UIFollowTarget>();
    follow.Text("MovePointFollowText");
    follow.Child("NoMovePointFollowTip");
    follow.Child("MovePointFollowTip");
    battlehud::BuildPages(root);
    engine::UINode test = root.Child("BattleTest");
    ::BattleTest::Build(test);
    engine::UINode dungeon = root.Child("BattleDungen");
    ::BattleDungen::Build(dungeon);
    // Shown in the template so that its widgets wake with the screen; the opening hides it.
    engine::UINode pause = root.Child("BattlePause");
    battlehud::BuildPause(pause);
    BattleInfoPage::Build(root.Child("BattleInfoPage").Active(false));
    engine::UINode talk = root.Child("HeroTalk");
    talk.Add<UIFollowTarget>();
    talk.Text("Content");
    talk.Add<::HeroTalk>();
    engine::UINode message = root.Child("BgTalk").Active(false);
    message.Text("InfoText");
    message.Button("CloseButton");
    message.Add<BgTalk>();
    // Shown by its first report (a replay's opening or a PvP replay's report buttons): hidden, it
    // leaves the map's touches alone in every other battle.
    engine::UINode report = root.Child("VideoReport").Active(false);
    ::VideoReport::Build(report);
    report.Add<::VideoReport>();
    // Hidden because it serves only as the pattern that AddTips copies; the copies become its
    // siblings under the same parent.
    engine::UINode tip = root.Child("NewEnemy").Child("TipModel").Active(false);
    tip.Add<PokedexTipInBattle>();
    tip.Image("Icon");
    tip.Text("Title");
    tip.Button("MoreInfo", "btn_more").Size(60, 60);
}
