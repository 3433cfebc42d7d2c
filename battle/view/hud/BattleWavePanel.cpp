/*
 * Shows the coming waves with their remaining monsters, the countdown to the next wave, and a
 * banner when a wave starts. BattleWaveInfo subscribes to the battle's events and keeps one
 * BattleWaveList per coming wave; every spawn counts an icon down, and a list that reaches zero is
 * destroyed while the wave two ahead gets its own. The plate and the lists read their countdowns
 * from the spawn manager each frame instead of keeping timers. Widgets hold raw pointers to a
 * battle that can be freed before them, so frame updates and taps pass that pointer through Live
 * before using it. The functions at the end build the node templates which the widgets copy and
 * fill.
 */
#include "battle/view/hud/BattleWavePanel.h"

#include <algorithm>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/view/hud/BattleInfoPage.h"
#include "battle/view/hud/HudParts.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"

namespace {

using table::BattleType;

// Looked up at each call and never cached; null while there is no UI manager or no battle screen.
BattleController* Screen() {
    return UIManager::Instance ? UIManager::Instance->GetUI<BattleController>(UIPanel::Battle) : nullptr;
}

// The side while the shown screen still holds it: a later load frees the sides, and the widgets
// keep running their frames in between.
Battle* Live(Battle* side) {
    // The given pointer may already dangle, so it is only compared with the sides the screen
    // holds, and only after BattleAlive confirms them. Nothing may be read through it before this
    // returns it.
    BattleController* screen = Screen();
    if (!side || !screen || !screen->BattleAlive()) return nullptr;
    return side == screen->battle || side == screen->opponentBattle ? side : nullptr;
}

// In this mode all waves are merged into a single list, so Init, the spawn matching and the banner
// each branch on it. It reads the side directly and needs one known to be alive.
bool Climbing(const Battle& side) { return side.BattleInfo->BattleType == BattleType::ClimbingTower; }

void SetAlpha(engine::Image* image, float alpha) {
    if (image) image->color.a = alpha;
}

}  // namespace

// ---- icons ---------------------------------------------------------------------------------------

void BattleWaveIcon::Awake() {
    // The tap is taken by a button on the picture's own object; a picture without one just cannot
    // be tapped.
    if (!Icon) return;
    if (auto* button = Icon->gameObject()->GetComponent<engine::Button>())
        button->onClick.AddListener([this] { OnClickIcon(); }, Life());
}

// The monster row is kept by address, so it has to outlive the icon. The wave is kept by
// assignment and not by address, because InitAllWave passes a local one.
void BattleWaveIcon::Init(const std::string& picture, int32_t count, Battle* side, const table::MonsterDefine& row,
                          const SheetInfo& wave) {
    strIcon = picture;
    countValue = count;
    battle = side;
    monsterDefine = &row;
    waveDefine = wave;
    battlehud::ShowSprite(Icon, picture);
    if (Count) Count->SetText(std::to_string(countValue));
}

// Counts one spawned monster and tells whether none are left: from 3, the calls return false,
// false, true. The test is <= 0, so an icon that began at 0 also counts as used up.
bool BattleWaveIcon::DecCount() {
    --countValue;
    if (Count) Count->SetText(std::to_string(countValue));
    return countValue <= 0;
}

// Live comes first because the side's units are read below. The property set is a local and lasts
// only for the ShowEnemy call.
void BattleWaveIcon::OnClickIcon() {
    Battle* side = Live(battle);
    BattleController* screen = Screen();
    if (!side || !monsterDefine || !screen || !screen->m_battle_info_page) return;
    // A property set without a unit: the wave's monster type at level 1 with the wave's growth.
    MonsterProperty prop(side->Units(), nullptr, 1, *monsterDefine, "", waveDefine.HpGrowUp, waveDefine.GoldGrowUp);
    screen->m_battle_info_page->ShowEnemy(prop);
}

// ---- one wave's list -----------------------------------------------------------------------------

std::string BattleWaveList::TotalText(const Battle& side, int32_t total) {
    // PvP shows no fixed total, nor does a checkpoint whose Difficult is 7 or 0. A mode argument
    // of 0 skips the lookup, and a missing checkpoint row falls back to the plain number.
    const BattleInfo& info = *side.BattleInfo;
    if (info.IsPvp()) return "∞";
    const int32_t modeArg = BattleFunc::GetModeArg(info.Mode);
    if (modeArg != 0) {
        const table::CheckPointDefine* row = side.Config().GetCheckPointByid(modeArg);
        if (row && (row->Difficult == 7 || row->Difficult == 0)) return "∞";
    }
    return std::to_string(total);
}

void BattleWaveList::Init(Battle& side, int32_t wave, int32_t total, const SheetInfo& define) {
    gameObject()->SetName("wave" + std::to_string(wave));
    battle = &side;
    waveID = wave;
    // The time left when the list is built becomes the full length of its countdown, against which
    // Update measures.
    totalTime = static_cast<float>(side.SpawnManager->GetWaveStartLeftTime(wave));
    waveIcons.clear();
    // Waves count from 0 inside and from 1 on screen: wave 0 of 12 reads 1/12.
    if (WaveText) WaveText->SetText(base::Format("{0}/{1}", wave + 1, TotalText(side, total)));

    struct Kind {
        std::string picture;
        int32_t count = 0;
        const table::MonsterDefine* row = nullptr;
    };
    // One entry per picture, in order of first appearance. A vector with a linear search keeps
    // that order, and with it the order of the icons.
    std::vector<Kind> kinds;
    for (size_t i = 0; i < define.MonsterID.size(); ++i) {
        const table::MonsterDefine* row = side.Config().GetMonsterByid(define.MonsterID[i]);
        if (!row) {
            // The wave comes from the map file: a monster without a row shows no icon.
            base::LogError(base::Format("wave {0} names the monster {1} without a row", wave, define.MonsterID[i]));
            continue;
        }
        // The two lists may differ in length; a monster without a number adds 0.
        const int32_t number = i < define.MonsterNumber.size() ? define.MonsterNumber[i] : 0;
        auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.picture == row->Icon; });
        if (kind == kinds.end()) kind = kinds.insert(kinds.end(), Kind{row->Icon, 0, row});
        // An entry of 5 whose row has Count 2 adds 10; another entry of 3 with Count 1 and the
        // same picture brings that icon to 13.
        kind->count += number * row->Count;
        // Kept as built: the last row with a shared picture is the one a tap shows.
        kind->row = row;
    }
    if (IconGo && layeroutGroup) {
        UIManager::ClonePrefab(layeroutGroup.get(), IconGo.get(), static_cast<int32_t>(kinds.size()));
        battlehud::Relayout(layeroutGroup.get());
        engine::Transform* parent = layeroutGroup->transform();
        // Child i is filled from kind i; the childCount test keeps the index valid if there are
        // fewer children than kinds.
        for (size_t i = 0; i < kinds.size() && static_cast<int32_t>(i) < parent->childCount(); ++i) {
            auto* icon = parent->GetChild(static_cast<int32_t>(i))->gameObject()->GetComponent<BattleWaveIcon>();
            if (!icon) continue;
            icon->Init(kinds[i].picture, kinds[i].count, battle, *kinds[i].row, define);
            waveIcons.push_back(icon);
        }
    }
    // Has to follow the icon loop, since it fades the icons collected there.
    SetStyle();
}

void BattleWaveList::SetStyle() {
    // Sets fixed values and not steps, so a list can be styled repeatedly with the same result.
    // The icons change only in alpha and keep their tint.
    if (CDBg) CDBg->color = engine::Color(0, 0, 0, 0.6f);
    for (BattleWaveIcon* icon : waveIcons) SetAlpha(icon->Icon, 0.6f);
}

// True when this spawn used up the whole list. With icons A at 2 and B at 1, the spawns A, B, A
// give false, false, true.
bool BattleWaveList::OnSpawnMonster(int32_t wave, int32_t /*group*/, int32_t monsterId) {
    if (!battle) return false;
    // The merged climbing list has wave number 0 but stands for all waves, so it accepts spawns of
    // any wave.
    if (wave != waveID && !Climbing(*battle)) return false;
    const table::MonsterDefine* row = battle->Config().GetMonsterByid(monsterId);
    if (!row) return false;
    // Matched by picture and not by monster id, because Init merged the monsters by picture.
    auto icon = std::find_if(waveIcons.begin(), waveIcons.end(),
                             [&](const BattleWaveIcon* i) { return i->strIcon == row->Icon; });
    // DecCount must run for every matched spawn, as it does the counting. The other icons are
    // checked only once this one is used up.
    if (icon == waveIcons.end() || !(*icon)->DecCount()) return false;
    return std::all_of(waveIcons.begin(), waveIcons.end(), [](const BattleWaveIcon* i) { return i->countValue <= 0; });
}

void BattleWaveList::Update() {
    Battle* side = Live(battle);
    if (!side || !CDIcon) return;
    const float t = static_cast<float>(side->SpawnManager->GetWaveStartLeftTime(waveID));
    // Full while no countdown applies: the time is up, or CurWave is still -1 outside PvP.
    // Returning before SetActive keeps the dial, built hidden, out of sight until a real countdown
    // has begun.
    if (t <= 0 || (side->SpawnManager->CurWave() == -1 && !side->BattleInfo->IsPvp())) {
        CDIcon->SetFillAmount(1);
        return;
    }
    CDIcon->gameObject()->SetActive(true);
    // Built with 30 seconds left and now at 10, the dial shows 1 - 10/30, about 0.67. A list built
    // with no time left has totalTime 0 and would divide by zero without the test.
    CDIcon->SetFillAmount(totalTime > 0 ? 1 - t / totalTime : 1);
}

// ---- the list of coming waves --------------------------------------------------------------------

void BattleWaveInfo::Init(Battle& side, ISpawnManager& spawner) {
    battle = &side;
    spawnManager = &spawner;
    // New subscriptions drop the old ones: a second Init does not subscribe twice.
    m_subscriptions = std::make_shared<std::vector<base::Subscription>>();
    ::BattleEvent& events = *side.BattleEvent;
    m_subscriptions->push_back(events.WavePreStart.Subscribe([this](int32_t w) { OnWavePreStart(w); }, Life()));
    m_subscriptions->push_back(events.WaveSpawnMonster.Subscribe(
        [this](int32_t w, int32_t g, int32_t m) { OnSpawnMonster(w, g, m); }, Life()));
    m_subscriptions->push_back(events.WaveStart.Subscribe([this](int32_t w) { OnWaveStart(w); }, Life()));
    // Dropped together with the children below, since the map points at components on them.
    WaveLists.clear();
    if (ParentGo) {
        engine::Transform* parent = ParentGo->transform();
        // Goes from the last child down, so the remaining indices stay valid even if a destroyed
        // child leaves the parent at once.
        for (int32_t i = parent->childCount() - 1; i >= 0; --i)
            engine::Object::Destroy(parent->GetChild(i)->gameObject());
    }
    if (Climbing(side)) {
        InitAllWave();
    } else {
        // Outside climbing mode two lists are open from the start, as far as the battle has that
        // many waves; OnSpawnMonster later keeps the pair filled.
        if (spawner.TotalWave() >= 1) InitWave(0);
        if (spawner.TotalWave() >= 2) InitWave(1);
    }
    gameObject()->SetActive(true);
}

// The copy is activated because its template is inactive. The template must carry a
// BattleWaveList, which is used unchecked. The layout is redone after Init, when the icons are in
// place.
void BattleWaveInfo::Add(int32_t wave, int32_t total, const SheetInfo& define) {
    if (!WaveList || !ParentGo || !battle) return;
    engine::GameObject* copy = engine::Object::Instantiate(WaveList->gameObject(), ParentGo->transform());
    copy->SetActive(true);
    auto* list = copy->GetComponent<BattleWaveList>();
    list->Init(*battle, wave, total, define);
    WaveLists[wave] = list;
    battlehud::Relayout(ParentGo.get());
    gameObject()->SetActive(true);
}

void BattleWaveInfo::InitWave(int32_t wave) {
    // An open wave is left alone, so the pre-start event and the look-ahead in OnSpawnMonster can
    // both ask for the same one. The range test guards GetWaveDefine.
    if (!spawnManager || WaveLists.contains(wave)) return;
    if (wave < 0 || wave >= spawnManager->TotalWave()) return;
    Add(wave, spawnManager->TotalWave(), spawnManager->GetWaveDefine(wave));
}

void BattleWaveInfo::InitAllWave() {
    if (!spawnManager || spawnManager->TotalWave() < 1) return;
    // Cloned because the other waves are appended below, which must not alter the spawn manager's
    // own first wave.
    SheetInfo all = spawnManager->GetWaveDefine(0).Clone();
    for (int32_t w = 1; w < spawnManager->TotalWave(); ++w) {
        const SheetInfo& next = spawnManager->GetWaveDefine(w);
        // The four lists run in parallel, one index per monster entry, so all of them have to be
        // extended together.
        all.MonsterID.insert(all.MonsterID.end(), next.MonsterID.begin(), next.MonsterID.end());
        all.TimeToAppear.insert(all.TimeToAppear.end(), next.TimeToAppear.begin(), next.TimeToAppear.end());
        all.MonsterNumber.insert(all.MonsterNumber.end(), next.MonsterNumber.begin(), next.MonsterNumber.end());
        all.IntervalMonster.insert(all.IntervalMonster.end(), next.IntervalMonster.begin(), next.IntervalMonster.end());
    }
    // Filed as wave 0 of 1, the number the other methods expect for the merged list.
    Add(0, 1, all);
}

// Usually finds the list already open, as waves are opened ahead; it fills in one that is not.
void BattleWaveInfo::OnWavePreStart(int32_t wave) { InitWave(wave); }

void BattleWaveInfo::OnWaveStart(int32_t /*wave*/) {}

// Passes the spawn to the lists until one reports itself finished. Of 5 waves, when wave 0 runs
// out, list 1 is restyled and wave 2 opened; when wave 3 runs out, list 4 is restyled and nothing
// is left to open.
void BattleWaveInfo::OnSpawnMonster(int32_t wave, int32_t group, int32_t monsterId) {
    if (!spawnManager) return;
    for (auto it = WaveLists.begin(); it != WaveLists.end(); ++it) {
        if (!it->second->OnSpawnMonster(wave, group, monsterId)) continue;
        // The object is destroyed while the iterator still reaches it. Erasing then invalidates
        // the iterator, and InitWave may insert into the map, so the loop must end with the break.
        engine::Object::Destroy(it->second->gameObject());
        WaveLists.erase(it);
        const int32_t total = spawnManager->TotalWave();
        if (wave < total - 1) {
            auto next = WaveLists.find(wave + 1);
            if (next != WaveLists.end()) next->second->SetStyle();
        }
        if (wave < total - 2) InitWave(wave + 2);
        break;
    }
    gameObject()->SetActive(!WaveLists.empty());
}

// ---- the fight-now plate -------------------------------------------------------------------------

std::string BattleWavePlate::SecondsText(float seconds) {
    // From 10 seconds up the fraction is cut off, so 12.9 reads 12; below that one decimal is
    // shown, as in 9.4.
    if (seconds >= 10) return std::to_string(static_cast<int32_t>(seconds));
    return base::Format("{0:F1}", seconds);
}

void BattleWavePlate::Init(BattleController& screen) {
    battleController = &screen;
    battle = screen.battle;
    // A raw pointer into the battle, valid only as long as the battle is; Update therefore checks
    // Live before using it.
    spawnManager = battle ? battle->SpawnManager.get() : nullptr;
    // The screen outlives its battles, and the plate may have been left shown by the last one: its
    // countdown starts from this battle's frames, not from the last battle's pre-start.
    startFrameID = battle ? battle->Frame() : 0;
    // Init runs for each battle on the same button. Without this, one click would call
    // OnClickFightNow several times and record several inputs.
    if (FightNowButton) FightNowButton->onClick.RemoveAllListeners();
    if (FightNowProgress) FightNowProgress->SetFillAmount(0);
    // The label and the time take the same place, so only one is shown; Update swaps them once a
    // countdown runs.
    battlehud::Show(FightNowText ? FightNowText->gameObject() : nullptr, true);
    battlehud::Show(TimeText ? TimeText->gameObject() : nullptr, false);
    // Kept as built: the button hides when bound and the plate never shows it again itself; whether
    // it shows during the wait is the scene's (the pause controls carry a fight-now button too).
    if (FightNowButton) {
        FightNowButton->gameObject()->SetActive(false);
        FightNowButton->onClick.AddListener([this] { OnClickFightNow(); }, Life());
    }
}

// Marks the frame from which the progress bar is measured. The battle is read without Live here,
// so this must be called only while the battle is running.
void BattleWavePlate::OnWavePreStart(int32_t atWave) {
    gameObject()->SetActive(true);
    if (FightNowProgress) FightNowProgress->SetFillAmount(0);
    startFrameID = battle ? battle->Frame() : 0;
    wave = atWave;
}

void BattleWavePlate::OnWaveStart(int32_t /*wave*/) { gameObject()->SetActive(false); }

void BattleWavePlate::Update() {
    Battle* side = Live(battle);
    if (!side || !spawnManager) return;
    const int32_t expiry = spawnManager->SpawnWaveExprieTick();
    // An expiry of 0 means no wait is set; the plate is left as it is.
    if (expiry == 0) return;
    const int32_t now = side->Frame();
    if (now >= expiry) {
        gameObject()->SetActive(false);
        return;
    }
    const int32_t remaining = expiry - now;
    // Started at frame 100 with expiry 400, at frame 250 there remain 150 of 300 frames and the
    // bar is half full.
    const int32_t span = expiry - startFrameID;
    // The expiry is still ahead here, so this happens only if the start frame is not before it. It
    // also keeps the division below from a zero span.
    if (span < 1) {
        base::LogError("tick error");
        return;
    }
    if (FightNowProgress) FightNowProgress->SetFillAmount(1 - static_cast<float>(remaining) / static_cast<float>(span));
    battlehud::Show(FightNowText ? FightNowText->gameObject() : nullptr, false);
    if (TimeText) {
        TimeText->gameObject()->SetActive(true);
        TimeText->SetText(SecondsText(static_cast<float>(Fix64(remaining) * BattleDefine::FrameLen)));
    }
}

// The click only records an input and calls no spawner itself, so that the early wave is part of
// the battle's record. During auto-play nothing may be added.
void BattleWavePlate::OnClickFightNow() {
    Battle* side = Live(battle);
    if (!side || side->BattleInfo->IsAutoPlay()) return;
    side->BattleInfo->BattleRecord->Record(InputType::SpawnWave, {});
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("start_war");
    // Hidden at once, so that a second click cannot record the input again.
    if (FightNowButton) FightNowButton->gameObject()->SetActive(false);
}

// ---- the banner ----------------------------------------------------------------------------------

void BattleTipsEnemyCome::Init(BattleController& screen) {
    battle = screen.battle;
    // Replaced even when there is no battle, so the banner stops listening to the previous one in
    // either case.
    m_subscriptions = std::make_shared<std::vector<base::Subscription>>();
    if (battle)
        m_subscriptions->push_back(
            battle->BattleEvent->WaveStart.Subscribe([this](int32_t wave) { OnWaveStart(wave); }, Life()));
}

void BattleTipsEnemyCome::OnWaveStart(int32_t wave) {
    Battle* side = Live(battle);
    if (!side) return;
    gameObject()->SetActive(true);
    std::string text = side->SpawnManager->IsLastWave(wave)
                           ? Corvane::UILocalize::Get("Fight_Tip_LastWave")
                           : Corvane::UILocalize::Get("Fight_Tips_WaveComing", wave + 1);
    // The climbing banner names only the first wave; later ones still show it for the move points.
    if (Climbing(*side) && wave > 0) text.clear();
    if (Wave) Wave->SetText(text);
    const int32_t mp = side->Hero ? side->Hero->GetMPRecover() : 0;
    if (MovePoint) {
        // The recovery is held in tenths: 25 reads as 2.5 here, while the flying effect below gets
        // the whole part, 2. The first wave shows neither.
        MovePoint->SetText(Corvane::UILocalize::Get("Fight_Tips_GetPower", static_cast<float>(mp) / 10));
        MovePoint->gameObject()->SetActive(wave > 0 && mp > 0);
    }
    if (wave >= 1 && mp >= 1 && side->Fx && MpPositionGo) {
        const engine::Vector3 from = MpPositionGo->transform()->position();
        side->Fx->FlyFx(FixVector3(Fix64(from.x), Fix64(from.y), Fix64(from.z)), BattleItemType::MovePoint, mp / 10,
                        false);
    }
}

// ---- templates -----------------------------------------------------------------------------------

namespace battlehud {

void BuildWaveInfo(engine::UINode node) {
    auto* lists = node.Child("Lists").Size(300, 260).Add<engine::VerticalLayoutGroup>();
    lists->childForceExpandWidth = false;
    lists->childForceExpandHeight = false;
    // The template stands beside Lists and not in it, inactive, so it takes no place among the
    // copies; Add activates each copy.
    engine::UINode list = node.Child("WaveList").Size(300, 120).Active(false);
    list.Image("CDBg").Size(300, 40).Pos(0, 30);
    list.Image("CDIcon").Size(300, 40).Pos(0, 30).Active(false);
    list.Text("WaveText").Size(120, 36).Pos(0, 30);
    engine::UINode icons = list.Child("Icons").Size(300, 70).Pos(0, -40);
    auto* row = icons.Add<engine::HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    engine::UINode icon = icons.Child("Icon").Size(60, 60).Active(false);
    // A button and not a plain image, because BattleWaveIcon::Awake looks for one on the picture's
    // object.
    icon.Button("Icon").Size(60, 60);
    icon.Text("Count", "", 16).Size(40, 20).Pos(15, -22);
    icon.Add<BattleWaveIcon>();
    list.Add<BattleWaveList>();
    // Components are added from the inside out, icon, list, then panel, each after the children it
    // works with.
    node.Add<BattleWaveInfo>();
}

void BuildWavePlate(engine::UINode node) {
    node.Image("FightNowProgress").Size(160, 12).Pos(0, -36);
    node.Button("FightNowButton", "btn_fight_now").Size(160, 60);
    node.Text("FightNowText", "Fight_Now", 18).Size(160, 24).Pos(0, 40);
    // Same spot as the label above, hidden until a countdown replaces that label.
    node.Text("TimeText", "", 18).Size(160, 24).Pos(0, 40).Active(false);
    node.Add<BattleWavePlate>();
}

void BuildTipsEnemyCome(engine::UINode node) {
    node.Text("Wave").Size(400, 40);
    node.Text("MovePoint").Size(400, 30).Pos(0, -40).Active(false);
    // Draws nothing; it only marks a position under the banner.
    node.Child("MpPosition");
    node.Add<BattleTipsEnemyCome>();
}

}  // namespace battlehud
