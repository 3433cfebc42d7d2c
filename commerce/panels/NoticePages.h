#pragma once
// The events panel's server pages: NoticeItem (a notice with pictures, countdown, jump button and
// activity rows), NoticeSellItem (a sale with pictures, countdown and the currency bar; its offers
// are the panel's cells) and NoticeRewardItem (one activity row). The notice manager makes and
// fills them; each tab shows its page.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/ItemIcon.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "pvp/NoticeSystem.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

// One activity: its gifts, its text and "cur/target" or the completed text.
class NoticeRewardItem : public engine::MonoBehaviour {
public:
    NoticeRewardItem() = default;
    NoticeRewardItem(const NoticeRewardItem&) = default;

    engine::Slot<ItemIcon> IconModel{this, "Gifts/ItemIcon"};
    engine::Slot<engine::Text> Text_Progress{this, "Progress"};
    engine::Slot<engine::Text> Text_Info{this, "Info"};
    std::vector<ItemIcon*> IconList;

    void UpdateInfo(const SprotoType::notice::ActivityInfo& info);

    static void Build(engine::UINode& row);
};

// What the notice and sale pages share: the stored strings, the end time and its countdown, the
// pictures and the tab (made by the panel beside its other tabs).
class NoticePageBase : public engine::MonoBehaviour, public NoticePageView {
public:
    NoticePageBase() = default;
    NoticePageBase(const NoticePageBase&) = default;

    std::string Str_Link, Str_Title, Str_Content, Str_Button;
    // Whole Unix seconds (a float would round today's times to 128 s steps); 0: not set, -1: no end.
    int64_t EndTime = 0;
    std::shared_ptr<engine::Texture2D> Texture_Small, Texture_Big;
    engine::Slot<engine::Text> Text_Title{this, "Title"};
    engine::Slot<engine::Text> Text_Content{this, "Content"};
    engine::Slot<engine::Text> Text_Time{this, "Time"};
    engine::Slot<engine::RawImage> Image_Big{this, "ImageBig"};
    // On the tab: its two small pictures (normal and greyed) and the new mark.
    engine::RawImage* Image_Small = nullptr;
    engine::RawImage* Image_SmallGray = nullptr;
    engine::Toggle* ToggleSelf = nullptr;
    engine::GameObject* Obj_New = nullptr;
    std::shared_ptr<SprotoType::notice::NoticeInfo> NoticeInfo;
    int32_t Index = 0;
    bool DoOnceSymbol = false;

    // Hands the tab made for this page.
    void SetTab(engine::Toggle* tab);

    // NoticePageView
    int32_t PageIndex() const override { return Index; }
    engine::Toggle* PageTab() override { return ToggleSelf; }
    engine::LifeToken PageLife() const override { return Life(); }
    void SetBigPicture(std::shared_ptr<engine::Texture2D> picture) override { Texture_Big = std::move(picture); }
    void InitImageSmall(std::shared_ptr<engine::Texture2D> picture) override;

    virtual void OnClickToggle(bool value);

    // The tab's template children: "Label", "Small", "SmallGray", "New".
    static void BuildTab(engine::UINode& tab);

protected:
    // The shared part of InitNotice.
    void Store(const std::string& title, const std::string& content, const std::string& buttonTitle,
               const std::string& link, int64_t endTime, int32_t index,
               const std::shared_ptr<SprotoType::notice::NoticeInfo>& info, bool noTipsRed);
    // The shared part of UpdateNotice.
    void ShowStored();
    void ShowTimeLeft(int64_t left);
    void Start() override;
    void Update() override;

private:
    // The seconds the time label shows, so that a frame within the same second writes nothing.
    int64_t m_shownLeft = INT64_MIN;
};

class NoticeItem : public NoticePageBase {
public:
    NoticeItem() = default;
    NoticeItem(const NoticeItem&) = default;

    int32_t JumpId = -1;
    engine::Slot<engine::Text> Text_Button{this, "ButtonJump/Label"};
    engine::Slot<engine::Button> Button_Jump{this, "ButtonJump"};
    engine::Slot<NoticeRewardItem> RewardModel{this, "Rewards/NoticeRewardItem"};
    std::vector<NoticeRewardItem*> RewardList;

    void InitNotice(const std::string& title, const std::string& content, const std::string& buttonTitle,
                    int32_t jumpId, const std::string& link, int64_t endTime, int32_t index,
                    const std::shared_ptr<SprotoType::notice::NoticeInfo>& info, bool noTipsRed);
    void UpdateNotice() override;
    void JumpToView();
    // One activity row per activity, in list order (the rows are reused).
    void UpdateRewardInfo(const std::vector<std::shared_ptr<SprotoType::notice::ActivityInfo>>& list);

    void Fill(const std::shared_ptr<SprotoType::notice::NoticeInfo>& info, int32_t index, bool noTipsRed) override;

    // "Title", "Content", "Time", "ImageBig", "ButtonJump" with "Label", "Rewards" with its hidden
    // row.
    static void Build(engine::UINode& page);

protected:
    void Start() override;
};

class NoticeSellItem : public NoticePageBase {
public:
    NoticeSellItem() = default;
    NoticeSellItem(const NoticeSellItem&) = default;

    engine::Slot<engine::Text> Text_Button{this, "Button/Label"};
    engine::Slot<engine::Text> Text_Button2{this, "Button2/Label"};
    engine::Slot<ItemIcon> ResIcon{this, "ResBar/ItemIcon"};

    void InitNotice(const std::string& title, const std::string& content, const std::string& buttonTitle,
                    const std::string& link, int32_t endTime, int32_t index,
                    const std::shared_ptr<SprotoType::notice::NoticeInfo>& info, bool noTipsRed);
    void UpdateNotice() override;
    void UpdateSellInfo(int32_t noticeId,
                        const std::vector<std::shared_ptr<SprotoType::notice::NoticeSell>>& sellInfoList);
    void InitResBar(const std::vector<std::shared_ptr<SprotoType::notice::NoticeSell>>& noticeSells);
    void UpdateResBar();
    void OnClickToggle(bool value) override;

    void Fill(const std::shared_ptr<SprotoType::notice::NoticeInfo>& info, int32_t index, bool noTipsRed) override;

    // "Title", "Content", "Time", "ImageBig", "Button" and "Button2" with "Label", "ResBar" with
    // its hidden icon.
    static void Build(engine::UINode& page);

protected:
    void Start() override;
};
