#pragma once
// The guide engine's manager: it loads the guide content at the entry into the game, keeps the
// progress (the running guide and the executed ones) in the device's settings or the player's
// server record, answers the happenings the screens report with the guides whose triggers hold,
// runs one guide at a time step by step, and applies the feature unlockings and hint objects.
//
//   entry into the game  -> LoadGuide: content, progress, unlockings, hints, CheckGuide
//   a screen's happening -> OnOpenedUI, OnClickPve, ...: a matching guide starts (StartOneGuide)
//   a waiting step       -> waiting; its release (CanClickPve, InvokeAction, ...) clears it
//
// Step kinds are one table by kind number (GuideStepKinds.cpp); a kind without an entry is logged
// and passed over. The guide runs as a routine of this component, polling `waiting` every 0.1 s of
// scaled time; consecutive steps that do not wait run in one frame.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Event.h"
#include "base/FixVector2.h"
#include "base/OrderedMap.h"
#include "core/ManagerComponent.h"
#include "core/ui/PanelViews.h"
#include "core/ui/UIHooks.h"
#include "engine/LifeToken.h"
#include "engine/Routine.h"
#include "tutorial/GuideScene.h"
#include "tutorial/model/GuideConfig.h"
#include "tutorial/model/GuideEnums.h"

namespace engine {
class Button;
class GameObject;
class Toggle;
struct Gesture;
}  // namespace engine

class BattleGuide;
class GuideDialogue;
class GuideBattleView;
class GuideHeroInfoView;
class GuideMuseumView;
class GuidePrologue;

// The event panel's tabs that the entry into the game opens it on when no guide starts. The event
// panel implements it and registers itself while it lives (GuideManager::m_eventPanel, by declaration); the
// panel is opened by value with the tab's toggle (engine::Toggle*) as its one argument.
class GuideEventPanelView {
public:
    virtual ~GuideEventPanelView() = default;
    // The sign-in tab (Toggle_Sign).
    virtual engine::Toggle* SignTab() = 0;
    // The tab of the last notice item; nullptr when the notice list is empty.
    virtual engine::Toggle* LastNoticeTab() = 0;
};

class GuideManager : public ManagerComponent<GuideManager>, public UIGuideListener, public GuideSceneObjects {
public:
    // One step kind: runs the step and answers the scaled seconds the routine pauses after it
    // (Free), 0 for none.
    using StepKind = float (GuideManager::*)(const GuideEvent& step);
    static constexpr size_t kStepKindCount = 51;

    // ---- content and progress --------------------------------------------------------------
    std::string m_data_path = "guide.dat";
    char split_char = ',';
    int32_t excute_id = 0;  // the running guide; 0 = none
    // The executed guides in the order added (an id may repeat), 64-bit as the server record keeps
    // them: an id past 32 bits names no guide and is written back as it stands.
    std::vector<int64_t> excuted;
    base::OrderedMap<int32_t, GuideModel> m_guides;  // in load order
    std::vector<std::string> m_names;                // the content's object paths; a step's key indexes it
    std::vector<GuideUnlocking> m_unlockings;
    std::vector<GuideTiping> m_tipings;
    base::OrderedMap<std::string, engine::Ref<engine::Button>> m_button_events;  // ButtonClick triggers by path

    // ---- widgets and scene objects of the steps ---------------------------------------------
    engine::Ref<GuideDialogue> m_dialogue_1;
    engine::Ref<GuideDialogue> m_dialogue_2;
    std::map<std::string, engine::Ref<engine::GameObject>> m_objs;  // the object lookup's cache
    // The opening scene's objects (guideGo, sculptureGo, assistGo, heroGo, monsterGo, moveSpd)
    // are the GuideSceneObjects fields this manager carries.
    engine::Ref<GuidePrologue> prologue;

    // ---- the running step ----------------------------------------------------------------
    int32_t step = 0;  // index into the running guide's steps
    bool waiting = false;
    bool check_touch_up = false;
    engine::Ref<engine::Button> wait_button;
    engine::Ref<engine::Button> skip_button;
    engine::Ref<engine::Toggle> wait_toggle;
    std::map<GuideAction, std::function<void()>> m_actions;
    int32_t click_pve = 0;
    int32_t click_pve_only = 0;
    int32_t m_start_pve = 0;
    int32_t m_pve_battle_start = 0;
    bool SkipEditTeam = false;
    bool VictorMove = true;
    bool MovePointEffect = true;
    int32_t pvp_guide_id = 0;
    int32_t m_museum_pickup_count = 0;
    int32_t m_museum_pickup_current = 0;
    int32_t m_click_statue = 0;
    // Starts the guided robot match of `pvp_guide_id` (from the first frame, the battle session's
    // BattleSystem::StartGuideRobotPvp); none, or a refused start: the step is logged and passed
    // over.
    std::function<bool()> StartGuideRobotPvp;

    // ---- the loop and the button branches ---------------------------------------------------
    LogicStatus while_status = LogicStatus::None;
    int32_t while_start_step = 0;
    int32_t while_end_step = 0;
    int32_t m_pass_pve_level = 0;
    int32_t m_pass_pve_star = 0;
    LogicStatus button_if_status = LogicStatus::None;
    std::vector<int32_t> button_if_start_step;
    int32_t button_if_end_step = 0;
    struct BranchListener {
        engine::Ref<engine::Button> button;
        base::EventToken token = 0;
    };
    std::vector<BranchListener> button_if_actions;

    // ---- loading and progress ---------------------------------------------------------------
    // Called once by the entry into the game: the content (built in with Setting::LoadByCode, else
    // the file m_data_path), the unlockings, the progress, the hints, then CheckGuide and the event
    // panel's tab. Nothing with Setting::CloseGuide. A second call logs and changes nothing.
    void LoadGuide();
    // What LoadGuide does once it has the content (steps 5 to 8).
    void LoadGuideConfig(GuideConfig config);
    // The guides by id and the names list; the progress from its store.
    void LoadGuideData(const GuideConfig& config);
    // The progress to its store: the settings' Guide text with Setting::GuideLocal, else the
    // player's server record, sent with GuideUpdate (136).
    void Save();
    bool FinishAllGuide() const { return excuted.size() >= m_guides.size(); }
    void StartGuide();
    // True while one of the opening guides (1 to 6) runs.
    bool IsRuning() const { return excute_id >= 1 && excute_id <= 6; }
    // Whether LoadGuide has begun loading (CloseGuide leaves it false), and whether it took the
    // content (the file arrives on a later frame).
    bool LoadGuideAsked() const { return m_load_started; }
    bool GuidesLoaded() const { return m_loaded; }
    bool Executed(int32_t guideId) const;
    // The built-in content (GuideConfig::Load of tutorial/content/).
    static GuideConfig BuiltInGuides();

    // nullptr removes it.
    PanelView<GuideEventPanelView> m_eventPanel;
    // The battle screen's guide view and the museum map, which offer themselves by declaration.
    PanelView<GuideBattleView> m_battleView;
    PanelView<GuideMuseumView> m_museumView;
    // The battle screen's view while the screen holds its battle, and the museum map while one
    // lives; nullptr otherwise (or without a guide manager).
    static GuideBattleView* BattleView();
    static GuideMuseumView* MuseumView();
    // The hero info panel, for the press step.
    PanelView<GuideHeroInfoView> m_heroInfo;

    // ---- triggers ---------------------------------------------------------------------------
    void OnOpenedUI(UIPanel panel) override;
    void OnClickButton(engine::Button* clicked);
    void OnClickPve(int32_t level);
    void OnClickPveBattle(int32_t checkPointId);
    void OnPveBattleEnd(int32_t checkPointId);
    void OnClickWuJin();
    void OnClickRuQin();
    void OnClickPvp();
    void OnClickTower();
    void OnClickWeapon();
    void OnClickSymbol();
    // Starts the guide unless one runs ("另一个引导在执行!").
    void PreOneGuide(const GuideModel& guide);
    // The end of a guide: the hints again, then the guides waiting for this one's end.
    void OnFinishGuide(const GuideModel& guide);
    // The object at the path: the cache while its object lives, else a search (logged when it
    // finds nothing).
    engine::GameObject* GetObj(const std::string& path);
    // The path of a step's key; nullptr (logged) for a key that is no number or outside the list.
    const std::string* GetNameByKey(std::string_view key) const;
    // The object of a step's key; nullptr for a bad key or a missing object.
    engine::GameObject* GetObjByKey(std::string_view key);

    // ---- releases of waiting steps ----------------------------------------------------------
    void SetAction(GuideAction action, std::function<void()> callback);
    void InvokeAction(GuideAction action);
    // Asked by the campaign map before it acts on a tap (a level, or a battle type + 10000).
    bool CanClickPve(int32_t level);
    void OnPveStart(int32_t level);
    void OnMuseumPickup();
    void OnStatueClick(int32_t statueId);
    void OnClickBattleStart(int32_t checkPointId);

    // ---- the interface steps' widgets and click waits ---------------------------------------
    // The left and right dialogue boxes ("UIRoot/Guide/Dialogue_Left", ".../Dialogue_right"),
    // found through the shared lookup (a hidden box too) and kept while they live; nullptr
    // without the box.
    GuideDialogue* Dialogue();
    GuideDialogue* Dialogue2();
    // The release of a click wait on a button, and on a toggle (only its switching on counts).
    void Onclick();
    void Onclick(bool isOn);
    // A press wait's action: item row 1000 selected on the hero info panel and one book fed.
    void Onpress();
    // A touch released over the interface: while check_touch_up is set, a hit on the awaited
    // button or toggle (or a part of it) ends the wait and clicks it.
    void On_TouchUp(const engine::Gesture& gesture);

    // ---- unlockings and hints ---------------------------------------------------------------
    void LoadUnloking(std::vector<GuideUnlocking> unlockings);
    // The unlockings whose objects stand on `panel`, applied again when it opens: a screen made
    // after the content was loaded (the tower info screen) gets its lock then.
    void ApplyUnlockings(UIPanel panel);
    void ApplyUnloking(const GuideUnlocking& unlocking, engine::GameObject* real, engine::GameObject* lock);
    void OnPveChanged(int32_t level);
    void OnGuideFinish();
    void LoadTiping(std::vector<GuideTiping> tipings);

    // ---- the scripted battle scene (GuideScene), started on this component ------------------
    engine::Routine Step() { return Scene().Step(); }
    engine::Routine Step1() { return Scene().Step1(); }
    engine::Routine Step2() { return Scene().Step2(); }
    engine::Routine Step3() { return Scene().Step3(); }
    engine::Routine HeroMove() { return Scene().HeroMove(); }
    engine::Routine FadeIn() { return Scene().FadeIn(); }
    engine::Routine AssistMove(std::vector<engine::Vector2> points) { return Scene().AssistMove(std::move(points)); }
    GuideScene& Scene();

    // ---- the prologue (GuidePrologue.cpp) -----------------------------------------------------
    // Loads the scene "prologue" beside the others (looked at every 0.1 s), takes its prologue
    // (PrologueCanvas/Canvas) and skip button ("Button_skip", given a button when it has none)
    // and plays it; its end clears `waiting` and unloads the scene. A scene that is missing or
    // holds no prologue is logged, clears `waiting` and ends the routine.
    engine::Routine LoadPrologue();
    // Stops the prologue, clears `waiting` and unloads the scene "prologue".
    void SkipPrologue();

    // ---- the interpreter --------------------------------------------------------------------
    engine::Routine StartOneGuide(GuideModel guide);
    // The action that clears `waiting` while this manager lives.
    std::function<void()> Release();
    void OnWhileInvoke();
    void OnEndWhileInvoke();
    void OnclickButtonIf(int32_t branch);
    // Waits `time` scaled seconds, then calls the action if it is set (the caller starts it).
    engine::Routine OnFreeEnd(float time, std::function<void()> action);
    // A PassPveByStar loop's end: the level's record reached the stars.
    void OnPveChange(int32_t level);
    static const std::array<StepKind, kStepKindCount>& StepKinds();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CheckGuide();
    void ReadContentText(const std::string& text);
    void OpenEventTab();
    void MatchTriggers(GuideTrigger kind, const std::function<bool(std::string_view parameter)>& sameEvent);
    void MatchTriggers(GuideTrigger kind);
    void MatchTriggers(GuideTrigger kind, int32_t argument);
    void RegisterButton(const std::string& path);
    void RetryButtons();
    bool SkipHolds(const GuideModel& guide);
    float RunStep(const GuideEvent& e);
    void RemoveBranchListeners();
    void AddBranchListeners(std::string_view keys, int32_t branch);
    int32_t StarOfLevel(int32_t level) const;

    // The interface kinds (GuideInterfaceKinds.cpp) and the click waits (GuideClicks.cpp).
    float StepHidden(const GuideEvent& e);
    float StepShow(const GuideEvent& e);
    float StepClick(const GuideEvent& e);
    float StepClickOnly(const GuideEvent& e);
    float StepPress(const GuideEvent& e);
    float StepClickInvoke(const GuideEvent& e);
    float StepCanClick(const GuideEvent& e);
    float StepCanotClick(const GuideEvent& e);
    float StepFollowTarget(const GuideEvent& e);
    float StepMoveTarget(const GuideEvent& e);
    float StepMove(const GuideEvent& e);
    float StepMoveTween(const GuideEvent& e);
    float StepPlayAnim(const GuideEvent& e);
    float StepPlayMusic(const GuideEvent& e);
    float StepPlaySound(const GuideEvent& e);
    float StepSwitchScene(const GuideEvent& e);
    float StepSay(const GuideEvent& e);
    float StepSay2(const GuideEvent& e);
    float StepHighLightOn(const GuideEvent& e);
    float StepHighLightOff(const GuideEvent& e);
    float StepOpenUI(const GuideEvent& e);
    float StepCloseUI(const GuideEvent& e);
    float StepCreatObj(const GuideEvent& e);
    float StepPlayStartMovie(const GuideEvent& e);
    float StepText(const GuideEvent& e);
    float StepCreateGameObject(const GuideEvent& e);
    float StepRemoveGameObject(const GuideEvent& e);
    float StepPositionAddition(const GuideEvent& e);
    float StepMoveTargetUIToWorld(const GuideEvent& e);
    // A click wait on the object of the key (Click, and ClickOnly after check_touch_up); false,
    // logged, when it has neither button nor toggle.
    bool BeginClickWait(const GuideEvent& e, bool masks);
    // Forgets the awaited control and takes the release's listener off it.
    void EndClickWait();
    void SetMasks(bool on);
    float SayOn(GuideDialogue* box, const GuideEvent& e);
    GuideDialogue* FindDialogue(engine::Ref<GuideDialogue>& kept, const char* path);
    void LogStep(const GuideEvent& e, const std::string& why) const;

    // The Wait and Start kinds and the battle, campaign map and museum kinds (GuideBattleKinds.cpp).
    float StepWait(const GuideEvent& e);
    float StepStart(const GuideEvent& e);
    float StepMoveBattleCamera(const GuideEvent& e);
    float StepSpawnBoss(const GuideEvent& e);
    float StepUnderBattle(const GuideEvent& e);
    float StepLockPve(const GuideEvent& e);
    float StepMoveMuseumCamera(const GuideEvent& e);
    float StepSpawnHelper(const GuideEvent& e);
    float StepMovePveCamera(const GuideEvent& e);
    float StepScene(const GuideEvent& e);
    float StepAssistMove(const GuideEvent& e);
    engine::Routine WaitBornMonster(int32_t monsterId);
    // The current battle's hooks; nullptr, logged, without one.
    BattleGuide* CurrentBattleGuide(const GuideEvent& e);
    // Cells written "(x, y)|(x, y)..."; nothing when one does not read.
    static std::optional<std::vector<FixVector2>> Cells(std::string_view text);

    // The flow kinds of the interpreter.
    float StepSavePoint(const GuideEvent& e);
    float StepFree(const GuideEvent& e);
    float StepAddGuideEventPoint(const GuideEvent& e);
    float StepStartWhile(const GuideEvent& e);
    float StepEndWhile(const GuideEvent& e);
    // The hero-skill and forbidden-build loops, run again and ended by the battle's hooks.
    void ArmBattleLoop(const GuideEvent& e, int32_t loop);
    float StepStartButtonIf(const GuideEvent& e);
    float StepStartButtonElseIf(const GuideEvent& e);
    float StepEndButtonIf(const GuideEvent& e);

    bool m_loaded = false;
    bool m_load_started = false;
    std::unique_ptr<GuideScene> m_scene;
    // A PassPveByStar loop whose stars were there at its start goes on at its end at once.
    bool m_pass_pve_met = false;
    // The PassPveByStar loop waiting for its stars (counted, so that a stale notice knows it is one).
    bool m_pass_pve_open = false;
    int32_t m_pass_pve_loop = 0;
    std::vector<std::string> m_pending_buttons;  // ButtonClick paths not found yet
    // Lock buttons already given their tip (a screen opened again keeps its listener).
    std::vector<engine::Ref<engine::Button>> m_lock_buttons;
    // The release listener on wait_button or wait_toggle, and the press action's on its button.
    base::EventToken m_click_listener = 0;
    engine::Ref<engine::Button> m_press_button;
    base::EventToken m_press_listener = 0;
    base::Subscription m_touchUp;
    base::Subscription m_pveChanged;
    base::Subscription m_pveStart;
    base::Subscription m_passPveChange;
};
