#pragma once
// The pop-ups that the tech and rune managers queue or open: a new tower (ShowNewTower, [tower
// tech type], shared on the social network), a tower or weapon upgraded (ShowTowerUp and
// ShowWeaponUp, [tech type, level]), a new rune (ShowNewRune, [rune id]) and a rune upgraded
// (ShowRuneUp, [rune id, new level]).
#include <cstdint>
#include <string>

#include "screens/heroes/AnnouncePopup.h"
#include "screens/heroes/ShareLink.h"

namespace engine {
class UINode;
}  // namespace engine

class ShowNewTowerController : public AnnouncePopup<AnnounceIdArgs> {
public:
    engine::Slot<engine::Button> m_button_share{this, "ButtonShare"};

    void Open() override;
    void OnClickShare();
    void LikeSuccess(bool shared);
    ShareLink::Request ShareRequest() const;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
};

// The tech's picture and name with the level it reached.
class TechLevelPopup : public AnnouncePopup<AnnounceLevelArgs> {
public:
    engine::Slot<engine::Text> m_text_level{this, "Level"};

    void Open() override;
    static void Build(engine::UINode& root);

protected:
    virtual const char* PanelName() const = 0;
};

class ShowTowerUpController : public TechLevelPopup {
protected:
    const char* PanelName() const override { return "ShowTowerUp"; }
};

class ShowWeaponUpController : public TechLevelPopup {
protected:
    const char* PanelName() const override { return "ShowWeaponUp"; }
};

class ShowNewRuneController : public AnnouncePopup<AnnounceIdArgs> {
public:
    void Open() override;
    static void Build(engine::UINode& root);
};

class ShowRuneUpController : public AnnouncePopup<AnnounceLevelArgs> {
public:
    engine::Slot<engine::Text> m_text_level{this, "Level"};

    void Open() override;
    static void Build(engine::UINode& root);
};
