#pragma once
// The HUD pages of the battle kinds: one shows per battle (campaign, PvP, campaign replay, PvP
// replay), hides itself otherwise and hands its widgets to the shared hub (BattleCommonUI). So
// far a page only decides whether it serves the battle; its widgets come with the pages' own work.
#include "engine/Component.h"

class BattleController;
class BattleInfo;

class BattleModePage : public engine::MonoBehaviour {
public:
    BattleModePage() = default;
    BattleModePage(const BattleModePage&) = default;

    // Shown exactly when it serves the screen's own battle.
    void Init(BattleController& screen);

protected:
    virtual bool Serves(const BattleInfo& info) const = 0;
};

class BattlePve : public BattleModePage {
protected:
    bool Serves(const BattleInfo& info) const override;
};
class BattlePvp : public BattleModePage {
protected:
    bool Serves(const BattleInfo& info) const override;
};
class BattleReplayPve : public BattleModePage {
protected:
    bool Serves(const BattleInfo& info) const override;
};
class BattleReplayPvp : public BattleModePage {
protected:
    bool Serves(const BattleInfo& info) const override;
};
