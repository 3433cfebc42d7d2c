/*
 * Puts the battle HUD's node trees together in code. BuildPages hangs the door toggle and four
 * pages (PvE, PvP and a replay of each) on the given root, while BuildPause fills a separate
 * panel. The pages are composed from shared builders, some local to this code and others kept with
 * their widgets, such as BuildWavePlate. A builder like Items adds its widget to a node and
 * creates the named children below it. Names and nesting matter as much as looks, because widgets
 * refer to their parts by path, as the slots in BattleWavePanel.h do.
 */
#include "battle/view/hud/HudTemplates.h"

#include <string>

#include "battle/view/hud/BattleMapLimitNode.h"
#include "battle/view/hud/BattleModePage.h"
#include "battle/view/hud/BattlePause.h"
#include "battle/view/hud/BattlePauseSpeed.h"
#include "battle/view/hud/BattlePvpPlayer.h"
#include "battle/view/hud/BattleUnitSkill.h"
#include "battle/view/hud/BattleWavePanel.h"
#include "battle/view/hud/PropBattle.h"
#include "battle/view/hud/TalkBubbles.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/DoorBattleDrag.h"
#include "battle/view/render/FlyObj.h"
#include "core/ui/TouchWidgets.h"
#include "engine/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"

namespace battlehud {

namespace {

// The emoji buttons of the PvP page, by sprite.
constexpr const char* kEmojis[] = {"emoji_1", "emoji_2", "emoji_3", "emoji_4", "emoji_5", "emoji_6"};

}  // namespace

// The returned node lets the caller place the group and hang more under it, as the PvE page does
// with its wave plate. The replays pass fightNow as false and so get no ButtonStart.
engine::UINode BuildPauseSpeed(engine::UINode page, bool fightNow, const char* name) {
    engine::UINode node = page.Child(name);
    node.Add<BattlePauseSpeed>();
    if (fightNow) node.Button("ButtonStart", "btn_fight_now").Size(100, 70).Pos(-100, 0);
    engine::UINode pause = node.Button("ButtonStop", "btn_pause").Size(70, 70).Pos(0, 0);
    // Of the two marks on the pause button only Stop is active at first, so a new page shows the
    // state of a running battle.
    pause.Child("Play").Active(false);
    pause.Child("Stop");
    engine::UINode speed = node.Button("ButtonSpeed", "btn_speed").Size(70, 70).Pos(80, 0);
    speed.Text("SpeedText").Active(false);
    speed.Image("SpeedImage", "speed_x1");
    node.Child("PauseTips").Active(false);
    return node;
}

namespace {

void Player(engine::UINode page, const char* name) {
    engine::UINode node = page.Child(name);
    node.Add<BattlePvpPlayer>();
    node.Text("Name");
    node.Text("HP");
    node.Text("Medal");
    node.Slider("HpSlider", 0, 1, 1);
    node.Image("HeadIcon");
    node.Image("FrameIcon");
}

// The node name is a parameter because the PvP replay holds two of these, one for each side, while
// the live page keeps a single one in its corner.
engine::UINode Items(engine::UINode page, const char* name) {
    engine::UINode node = page.Child(name);
    node.Add<PropBattle>();
    engine::UINode cut = node.Button("PropCdDownButton", "btn_prop_cd").Size(70, 70).Pos(0, 0);
    cut.Add<engine::CanvasGroup>();
    cut.Text("PropCdDownCost");
    engine::UINode more = node.Button("ButtonAdd", "btn_prop_slot").Size(70, 70).Pos(80, 0);
    more.Add<engine::CanvasGroup>();
    more.Text("MoreItemCost");
    node.Slider("CdSlider").Size(150, 14).Pos(40, -45);
    engine::UINode items = node.Child("Items").Pos(170, 0);
    items.Add<engine::ToggleGroup>();
    engine::UINode cell = items.Toggle("Model").Size(70, 70);
    cell.Add<PropItem>();
    cell.Add<BattleDrag>();
    cell.Image("Icon", "bag");
    cell.Image("IconForbiden").Active(false);
    auto* toggle = cell.Get<engine::Toggle>();
    // The cell has to be tied to the group explicitly: being a child of Items, which carries the
    // ToggleGroup, is not relied on here.
    toggle->SetGroup(items.Get<engine::ToggleGroup>());
    return node;
}

}  // namespace

// Shared by the PvP page and both replays; only the PvE replay asks for LifeText. The live PvE
// page doesn't use it, since its skill node and wave list sit under other names and parents.
void BuildCounters(engine::UINode page, bool life) {
    page.Text("GoldText");
    page.Text("MovePointText");
    if (life) page.Text("LifeText");
    page.Child("TipsNoMP");
    BattleUnitSkill::Build(page, "UnitSkill");
    BuildWaveInfo(page.Child("WaveInfo").Pos(500, 250));
}

namespace {

// The prop flight's template: its two ends, the icon, the flight's animation; the copy moves as a
// whole.
void FlyModel(engine::UINode page) {
    engine::UINode model = page.Child("FlyObjModel").Active(false);
    auto* fly = model.Add<FlyObj>();
    // FlyObj gets its parts by direct assignment, so these pointers refer to nodes inside this
    // model. The two ends lie 800 apart, at -400 and 400 on either side of the model.
    fly->PosFrom = model.Child("PosFrom").Pos(-400, 0).transform();
    fly->PosTo = model.Child("PosTo").Pos(400, 0).transform();
    fly->Image_Icon = model.Image("Icon").Get<engine::Image>();
    fly->SelfAnimation = model.Add<engine::Animation>();
    fly->CloneObj = model.gameObject();
}

// A side's player badge over its hero, hidden until the page starts it.
void Badge(engine::UINode page, const char* name) {
    engine::UINode badge = page.Child(name).Active(false);
    badge.Add<UIFollowTarget>();
    badge.Image("IconFrame");
    badge.Image("Icon");
    badge.Text("Name");
    badge.Child("TipsNode");
    badge.Add<BattleTipsMeInPvp>();
}

void AutoPlay(engine::UINode page) {
    // Under the screen's settings button, clear of the field a finger plays on.
    engine::UINode corner = page.Child("TopRight").Pos(580, 200);
    // Both buttons take the same place in the corner, so one of them has to start hidden; the page
    // opens with ButtonRobotOFF showing.
    corner.Button("ButtonRobotON", "btn_robot_on").Size(80, 80).Active(false);
    corner.Button("ButtonRobotOFF", "btn_robot_off").Size(80, 80);
}

}  // namespace

void BuildPages(engine::UINode& root) {
    engine::UINode door = root.Toggle("Door").Active(false);
    door.Add<BattleDrag>();
    door.Add<DoorBattleDrag>();
    door.Add<engine::CanvasGroup>();
    root.Child("FollowDoorGo").Active(false);

    engine::UINode pve = root.Child("PvE");
    pve.Add<BattlePve>();
    pve.Text("GoldText");
    engine::UINode loot = pve.Child("LootBar").Pos(0, 320);
    loot.Text("HP").Pos(-120, 0);
    loot.Text("MP").Pos(120, 0);
    loot.Child("TipsPower");
    BattleUnitSkill::Build(pve, "BottomRight");
    BuildWaveInfo(pve.Child("TopLeft").Child("EnemyBarRoot").Pos(-150, 250));
    BattleMapLimitNode::Build(pve.Child("MapLimit").Pos(-450, 250));
    engine::UINode bottomLeft = BuildPauseSpeed(pve, true, "BottomLeft").Pos(-480, 60);
    // The plate hangs under the pause and speed group, so it moves along with it: the group's
    // (-480, 60) plus this (0, 100) puts it at (-480, 160) on the page.
    BuildWavePlate(bottomLeft.Child("FightNowRoot").Size(160, 60).Pos(0, 100));
    pve.Text("Score");
    AutoPlay(pve);

    engine::UINode pvp = root.Child("PvP");
    pvp.Add<BattlePvp>();
    BuildCounters(pvp, false);
    Player(pvp, "Player");
    Player(pvp, "OpponentPlayer");
    // The left edge above the hero's button and the skill row: the opponent check, the emoji switch
    // with its list beside it, and the battle items above them.
    engine::UINode corner = pvp.Child("BottomLeft").Pos(-570, -60);
    corner.Button("ButtonCheck", "btn_check_opponent").Size(80, 80);
    // A live match has no speed control: the tutorial's steps find an empty mark there.
    corner.Child("ButtonSpeed");
    // The corner stacks upwards in steps of 90: the check button at 0, the emoji switch at 90 and
    // the items at 180. The two 80-high buttons thus keep a gap of 10, which a larger size would
    // use up.
    Items(corner, "Layout").Pos(0, 180);
    pvp.Text("SpawnMonsterTime");
    FlyModel(pvp);
    Badge(pvp, "BattleTipsMeInPvp");
    corner.Toggle("ButtonEmoji").Size(80, 80).Pos(0, 90);
    engine::UINode list = corner.Child("EmojiList").Pos(90, 90).Active(false);
    auto* animation = list.Add<engine::Animation>();
    // The clips carry just a name and a length of 0.2 s. A new clip is made on each pass because
    // AddClip takes it by move.
    for (const char* clip : {"EmojiListIn", "EmojiListOut"}) {
        engine::AnimationClip shown;
        shown.name = clip;
        shown.length = 0.2f;
        animation->AddClip(std::move(shown));
    }
    float x = 0;
    // The row runs from x = 0 to 310 in steps of 62, leaving 6 between buttons 56 wide. Each entry
    // of kEmojis serves as both node name and sprite name, so renaming one changes both.
    for (const char* emoji : kEmojis) {
        list.Button(emoji, emoji).Size(56, 56).Pos(x, 0).Get<engine::Image>()->SetSpriteName(emoji);
        x += 62;
    }
    // Pos and Active apply to the outer Emoji node, whereas Size applies to the image created
    // inside it. Activating the outer node is therefore enough to show the picture.
    pvp.Child("Emoji").Pos(-200, 120).Active(false).Image("EmojiImage").Size(90, 90);
    pvp.Child("OpponentEmoji").Pos(200, 120).Active(false).Image("OpponentEmojiImage").Size(90, 90);
    // BuildPauseSpeed normally creates this node, but this page doesn't call it and so adds its
    // own.
    pvp.Child("PauseTips").Active(false);
    AutoPlay(pvp);

    engine::UINode replay = root.Child("ReplayPvE");
    replay.Add<BattleReplayPve>();
    BuildCounters(replay, true);
    BattleMapLimitNode::Build(replay.Child("MapLimit").Pos(-450, 250));
    // With no fight-now corner on this page, the plate is a direct child under its own name, below
    // the wave list that BuildCounters put at (500, 250).
    BuildWavePlate(replay.Child("WavePlate").Size(160, 60).Pos(500, 120));
    BuildPauseSpeed(replay, false);
    replay.Text("ReplayTimeText");

    engine::UINode replayPvp = root.Child("ReplayPvP");
    replayPvp.Add<BattleReplayPvp>();
    BuildCounters(replayPvp, false);
    // The counters built above cover one side only; the other side's nodes are added by hand with
    // the Opponent prefix, which keeps names on the page distinct.
    replayPvp.Text("OpponentGoldText");
    replayPvp.Text("OpponentMovePointText");
    BattleUnitSkill::Build(replayPvp, "OpponentUnitSkill");
    Player(replayPvp, "Player");
    Player(replayPvp, "OpponentPlayer");
    BuildPauseSpeed(replayPvp, false);
    Items(replayPvp, "PropBattle");
    Items(replayPvp, "OpponentPropBattle");
    replayPvp.Text("ReplayTimeText");
    replayPvp.Text("SpawnMonsterTime");
    FlyModel(replayPvp);
    Badge(replayPvp, "BattleTipsMeInPvp");
    Badge(replayPvp, "OpponentBattleTipsMeInPvp");
    replayPvp.Button("ReportButton", "btn_report");
    replayPvp.Button("OpponentReportButton", "btn_report");
}

void BuildPause(engine::UINode& panel) {
    panel.Add<BattlePause>();
    // A column in the middle of the screen, the two switches side by side below it: each button
    // apart, so that none lies under another one (restart and save-and-exit each keep a place of
    // their own, shown or not).
    panel.Button("ButtonResume", "btn_resume").Size(240, 80).Pos(0, 180);
    // The column steps down by 100 with buttons 80 high, which leaves 20 between neighbours.
    // ButtonSaveAndExit keeps its slot at -120 even while hidden, so showing it moves nothing.
    panel.Button("ButtonRestart", "btn_restart").Size(240, 80).Pos(0, 80);
    panel.Button("ButtonExit", "btn_exit").Size(240, 80).Pos(0, -20);
    panel.Button("ButtonSaveAndExit", "btn_save_exit").Size(240, 80).Pos(0, -120).Active(false);
    // The switches sit at -60 and 60 and are 80 wide, so 40 stays free between them. Their top
    // edge at -190 clears the column's bottom edge at -160.
    engine::UINode music = panel.Button("MusicButton", "btn_music").Size(80, 80).Pos(-60, -230);
    music.Child("MusicOn");
    music.Child("MusicOff");
    engine::UINode sound = panel.Button("SoundButton", "btn_sound").Size(80, 80).Pos(60, -230);
    sound.Child("SoundOn");
    sound.Child("SoundOff");
}

}  // namespace battlehud
