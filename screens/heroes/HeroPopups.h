#pragma once
// The hero screens' announcement pop-ups: a level-up (ShowHeroUp), a star-up (ShowHeroWake), a
// star hero received (ShowNewHero, which credits its pieces when taken), the stardust exchange
// that an owned hero's star hero opens first (StardustExchange), a new skin (ShowNewHeroSkin) and
// skin pieces turned into stardust (SkinExchange). The new-hero and new-skin pop-ups share what
// they announce on the social network.
#include <cstdint>
#include <string>
#include <tuple>

#include "player/PlayerPanelArgs.h"
#include "screens/heroes/AnnouncePopup.h"
#include "screens/heroes/ShareLink.h"

namespace engine {
class UINode;
}  // namespace engine

class ShowHeroUpController : public AnnouncePopup<ShowHeroUpArgs> {
public:
    engine::Slot<engine::Text> m_text_before{this, "LevelBefore"};
    engine::Slot<engine::Text> m_text_after{this, "LevelAfter"};

    void Open() override;
    static void Build(engine::UINode& root);
};

// ShowHeroWake: [hero id]; the stars the owned hero has now.
class ShowHeroWakeController : public AnnouncePopup<AnnounceIdArgs> {
public:
    engine::Slot<engine::Image> m_image_star{this, "Stars/Star"};

    void Open() override;
    static void Build(engine::UINode& root);
};

class ShowNewHeroController : public AnnouncePopup<ShowNewHeroArgs> {
public:
    engine::Slot<engine::Image> m_image_star{this, "Stars/Star"};
    engine::Slot<engine::Button> m_button_share{this, "ButtonShare"};
    int32_t m_hero_id = 0;
    int32_t m_star = 0;

    void Open() override;
    // Takes the hero, then closes: the item count × the pieces the hero needs in all for that star
    // are credited as the star's wake pieces (ItemSystem::AddItem); an owned hero below its last
    // star opens the stardust exchange first. The back key takes it too, so no star hero is lost.
    void OnClickOk() override;
    void OnClickShare();
    void LikeSuccess(bool shared);
    ShareLink::Request ShareRequest() const;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    bool m_taken = false;
};

// StardustExchange: no arguments; the stardust the player holds.
class StardustExchangeController : public AnnouncePopup<AnnounceNoArgs> {
public:
    engine::Slot<engine::Text> m_text_count{this, "Count"};

    void Open() override;
    static void Build(engine::UINode& root);
};

class ShowNewHeroSkinController : public AnnouncePopup<ShowNewHeroSkinArgs> {
public:
    engine::Slot<engine::Text> m_text_hero{this, "HeroName"};
    engine::Slot<engine::Text> m_text_converted{this, "Converted"};
    engine::Slot<engine::Button> m_button_share{this, "ButtonShare"};
    // The hero the shown skin belongs to; 0 for a skin without a row.
    int32_t m_hero_id = 0;

    void Open() override;
    void OnClickShare();
    void LikeSuccess(bool shared);
    ShareLink::Request ShareRequest() const;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
};

class SkinExchangeController : public AnnouncePopup<SkinExchangeArgs> {
public:
    engine::Slot<engine::Text> m_text_amount{this, "Amount"};

    void Open() override;
    static void Build(engine::UINode& root);
};
