#pragma once
// The small panels around the arena panel: the matching wait (UIPanel::Matching), whose only
// action cancels the search; the grade-up pop-up (UIPanel::PvpGradeUp), which shows the new grade
// and the items granted for it and credits them when it closes, by its button or the back key; and the arena
// hub, a choice between the arena and the endless ladder with the ladder's lock and the season's
// countdown. The hub has no panel value: its template is registered by name ("Arena").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ItemModel.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/UIController.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "pvp/PvpPanelArgs.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

class MatchingController : public UIController {
public:
    MatchingController() = default;
    MatchingController(const MatchingController&) = default;

    engine::Slot<engine::Button> m_button_match_cancel{this, "Window/ButtonCancel"};

    void Open() override;
    void Close() override;
    void OnClickEscape() override;
    // 202 without a callback and the panel closed at once; the match callback stays pending.
    void OnclickMatchCancel();

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
};

class PvpGradeUpController : public ArgsPanel<PvpGradeUpArgs> {
public:
    PvpGradeUpController() = default;
    PvpGradeUpController(const PvpGradeUpController&) = default;

    engine::Slot<engine::GameObject> ArenaModelParent{this, "Window/Items"};
    engine::Slot<engine::GameObject> ArenaModel{this, "Window/Items/Item"};
    engine::Slot<engine::Text> Text_MedalNum{this, "Window/Medal"};
    engine::Slot<engine::Text> Text_ArenaLv{this, "Window/Level"};
    engine::Slot<engine::Text> Text_ArenaName{this, "Window/Name"};
    engine::Slot<engine::Image> Image_Arena{this, "Window/Picture"};
    engine::Slot<engine::Button> Button_CloseArenaLvUp{this, "Window/ButtonClose"};
    engine::Slot<engine::GameObject> Obj_RewardWords{this, "Window/RewardWords"};
    std::optional<std::vector<ItemModel>> modelList;

    void Open() override;
    // Closes, then credits the items with the gain tip, once, whichever way it was closed.
    void Close() override;
    void OnClickClose();

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    void CreditItems();
};

class ArenaController : public UIController {
public:
    static constexpr const char* kTemplateName = "Arena";

    ArenaController() = default;
    ArenaController(const ArenaController&) = default;

    engine::Slot<engine::Button> Button_Pvp{this, "Window/ButtonPvp"};
    engine::Slot<engine::Button> Button_EndLessLadder{this, "Window/ButtonLadder"};
    engine::Slot<engine::GameObject> Obj_LadderLock{this, "Window/ButtonLadder/Lock"};
    engine::Slot<engine::Text> Text_EndLessCloseTime{this, "Window/ButtonLadder/CloseTime"};
    engine::Slot<engine::Text> Text_LockLadder{this, "Window/ButtonLadder/Lock/Text"};
    engine::Slot<engine::Button> Button_Close{this, "Window/ButtonClose"};
    bool locked = true;

    void Open() override;
    void Close() override;
    void JumpToPvp();
    void JumpToEndLessLadder();
    void CloseUI();

    // The children and the controller on `root`.
    static void Build(engine::UINode& root);
    // The template by name (it has no panel value).
    static void RegisterTemplate();

protected:
    void Awake() override;
    void Update() override;
};
