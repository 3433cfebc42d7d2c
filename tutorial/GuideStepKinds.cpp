// The step kinds the interpreter runs, by kind number. A kind with no entry is logged and passed
// over; each feature adds its kinds here, one line each.
#include "tutorial/GuideManager.h"

// The step table is indexed by the number of the kind, so a kind added to the enum without raising
// kStepKindCount stops the build here. Only the counts are compared: the kinds' values must also
// stay below kStepKindCount, because the array's operator[] does not check its index.
static_assert(base::EnumTable<GuideEventType>::kEntries.size() == GuideManager::kStepKindCount);

// Returns one table shared by every caller, built on the first call and kept until the program
// ends. Entry n holds the handler of kind n. A kind that is not assigned below stays null, so
// whoever reads the table has to test the entry before calling through it.
const std::array<GuideManager::StepKind, GuideManager::kStepKindCount>& GuideManager::StepKinds() {
    static const std::array<StepKind, kStepKindCount> kinds = [] {
        // The empty braces set every entry to null. Without them a kind left out below could hold
        // an indeterminate value that passes a null test.
        std::array<StepKind, kStepKindCount> t{};
        // Hands back a reference into t, so each line below writes straight into the slot of its
        // kind. Assigning the same kind twice keeps the later handler, with no error.
        auto at = [&t](GuideEventType kind) -> StepKind& { return t[static_cast<size_t>(kind)]; };
        at(GuideEventType::SavePoint) = &GuideManager::StepSavePoint;
        at(GuideEventType::Free) = &GuideManager::StepFree;
        at(GuideEventType::AddGuideEventPoint) = &GuideManager::StepAddGuideEventPoint;
        at(GuideEventType::StartWhile) = &GuideManager::StepStartWhile;
        at(GuideEventType::EndWhile) = &GuideManager::StepEndWhile;
        at(GuideEventType::StartButtonIf) = &GuideManager::StepStartButtonIf;
        at(GuideEventType::StartButtonElseIf) = &GuideManager::StepStartButtonElseIf;
        at(GuideEventType::EndButtonIf) = &GuideManager::StepEndButtonIf;
        // The interface.
        at(GuideEventType::Hidden) = &GuideManager::StepHidden;
        at(GuideEventType::Show) = &GuideManager::StepShow;
        at(GuideEventType::Click) = &GuideManager::StepClick;
        at(GuideEventType::ClickOnly) = &GuideManager::StepClickOnly;
        at(GuideEventType::Press) = &GuideManager::StepPress;
        at(GuideEventType::ClickInvoke) = &GuideManager::StepClickInvoke;
        at(GuideEventType::CanClick) = &GuideManager::StepCanClick;
        at(GuideEventType::CanotClick) = &GuideManager::StepCanotClick;
        at(GuideEventType::FollowTarget) = &GuideManager::StepFollowTarget;
        at(GuideEventType::MoveTarget) = &GuideManager::StepMoveTarget;
        at(GuideEventType::Move) = &GuideManager::StepMove;
        at(GuideEventType::MoveTween) = &GuideManager::StepMoveTween;
        at(GuideEventType::PlayAnim) = &GuideManager::StepPlayAnim;
        at(GuideEventType::PlayMusic) = &GuideManager::StepPlayMusic;
        at(GuideEventType::PlaySound) = &GuideManager::StepPlaySound;
        at(GuideEventType::SwitchScene) = &GuideManager::StepSwitchScene;
        at(GuideEventType::Say) = &GuideManager::StepSay;
        at(GuideEventType::Say2) = &GuideManager::StepSay2;
        at(GuideEventType::HighLightOn) = &GuideManager::StepHighLightOn;
        at(GuideEventType::HighLightOff) = &GuideManager::StepHighLightOff;
        at(GuideEventType::OpenUI) = &GuideManager::StepOpenUI;
        at(GuideEventType::CloseUI) = &GuideManager::StepCloseUI;
        at(GuideEventType::CreatObj) = &GuideManager::StepCreatObj;
        at(GuideEventType::PlayStartMovie) = &GuideManager::StepPlayStartMovie;
        at(GuideEventType::Text) = &GuideManager::StepText;
        at(GuideEventType::CreateGameObject) = &GuideManager::StepCreateGameObject;
        at(GuideEventType::RemoveGameObject) = &GuideManager::StepRemoveGameObject;
        at(GuideEventType::PositionAddition) = &GuideManager::StepPositionAddition;
        at(GuideEventType::MoveTargetUIToWorld) = &GuideManager::StepMoveTargetUIToWorld;
        // Waits and starts; the battle, campaign map and museum.
        at(GuideEventType::Wait) = &GuideManager::StepWait;
        at(GuideEventType::Start) = &GuideManager::StepStart;
        at(GuideEventType::MoveBattleCamera) = &GuideManager::StepMoveBattleCamera;
        at(GuideEventType::SpawnBoss) = &GuideManager::StepSpawnBoss;
        at(GuideEventType::UnderBattle) = &GuideManager::StepUnderBattle;
        at(GuideEventType::LockPve) = &GuideManager::StepLockPve;
        at(GuideEventType::MoveMuseumCamera) = &GuideManager::StepMoveMuseumCamera;
        at(GuideEventType::SpawnHelper) = &GuideManager::StepSpawnHelper;
        at(GuideEventType::MovePveCamera) = &GuideManager::StepMovePveCamera;
        // Four kinds share StepScene, so the table entry alone does not tell which scene step was
        // asked for; the handler has to learn that from the step being run. AssistMove has a
        // handler of its own.
        at(GuideEventType::Step) = &GuideManager::StepScene;
        at(GuideEventType::Step1) = &GuideManager::StepScene;
        at(GuideEventType::Step2) = &GuideManager::StepScene;
        at(GuideEventType::Step3) = &GuideManager::StepScene;
        at(GuideEventType::AssistMove) = &GuideManager::StepAssistMove;
        // The finished table is copied or moved into a const static, so handlers can be added only
        // inside this lambda, not while the game runs.
        return t;
    }();
    return kinds;
}
