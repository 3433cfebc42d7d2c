#pragma once
// The rating prompt, a view of the main screen (its `RateView`), which the main screen's rate
// button and the settings open: one to five stars, remembered on the device; four or more lead
// to the game's page in the channel's store, fewer to a thank-you view, which on one channel
// offers the channel aggregator's customer-service centre. Nothing is sent to the game server.
//
// Layout under the view: "Rate" (the prompt: "Stars/Star1".."Star5" buttons, each lit by its
// "Light" image, "ButtonSubmit", "ButtonCancel") and the follow-up views "AndRateUp4" ("ButtonOK"),
// "AndRateDown4" ("ButtonOK", "ButtonOKTaptap", "ButtonCancel"), "IosRateUp4", "IosRateDown4".
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"

namespace engine {
class UINode;
}

class RateViewPanel : public engine::MonoBehaviour {
public:
    // The aggregator's sub-channel on which the partner store and the service centre are offered.
    static constexpr int32_t kPartnerSubChannel = 994;
    // The fewest stars that lead to the store.
    static constexpr int32_t kStoreStars = 4;

    RateViewPanel() = default;
    RateViewPanel(const RateViewPanel&) = default;

    engine::Slot<engine::GameObject> Obj_Rate{this, "Rate"};
    engine::Slot<engine::Button> Button_Star1{this, "Rate/Stars/Star1"};
    engine::Slot<engine::Button> Button_Star2{this, "Rate/Stars/Star2"};
    engine::Slot<engine::Button> Button_Star3{this, "Rate/Stars/Star3"};
    engine::Slot<engine::Button> Button_Star4{this, "Rate/Stars/Star4"};
    engine::Slot<engine::Button> Button_Star5{this, "Rate/Stars/Star5"};
    engine::Slot<engine::Button> Button_Submit{this, "Rate/ButtonSubmit"};
    engine::Slot<engine::Button> Button_Cancel{this, "Rate/ButtonCancel"};
    // The lit star images, first to fifth (found when first shown).
    std::vector<engine::GameObject*> StarObjList;
    // The stars chosen in this showing; lasts only while the view lives.
    int32_t StarNumber = 0;
    engine::Slot<engine::GameObject> Obj_And_Rate_Up4{this, "AndRateUp4"};
    engine::Slot<engine::GameObject> Obj_And_Rate_Down4{this, "AndRateDown4"};
    engine::Slot<engine::GameObject> Obj_Ios_Rate_Up4{this, "IosRateUp4"};
    engine::Slot<engine::GameObject> Obj_Ios_Rate_Down4{this, "IosRateDown4"};
    engine::Slot<engine::Button> Button_AndRateUp4_OK{this, "AndRateUp4/ButtonOK"};
    engine::Slot<engine::Button> Button_AndRateDown4_OK{this, "AndRateDown4/ButtonOK"};
    engine::Slot<engine::Button> Button_AndRateDown4_OKTaptap{this, "AndRateDown4/ButtonOKTaptap"};
    engine::Slot<engine::Button> Button_AndRateDown4_Cancel{this, "AndRateDown4/ButtonCancel"};

    void OpenView();
    void OnClickStar1() { ShowStar(1); }
    void OnClickStar2() { ShowStar(2); }
    void OnClickStar3() { ShowStar(3); }
    void OnClickStar4() { ShowStar(4); }
    void OnClickStar5() { ShowStar(5); }
    void ShowStar(int32_t number);
    void OnClickCancel();
    void OnClickSubit();
    void HideRateView();
    void OnClickStarUp4OK();
    void OnClickStarDown4OK() { HideRateView(); }
    void OnClickStarDown4OKTaptap();
    void OnClickStarDown4Canel() { HideRateView(); }

    // The view, hidden: the prompt and its follow-up views.
    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    // The follow-up views of the running platform: fewer stars, then four or more.
    engine::GameObject* DownView() const;
    engine::GameObject* UpView() const;
    void LightStars(int32_t count);
};
