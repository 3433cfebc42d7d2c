/*
 * Builds three kinds of marker that float over the campaign map, and fills and refreshes two of
 * them. Each Build lays out child widgets under the names the header's slots look up, then adds
 * the follow component and the marker component to the same node. The branch marker and the
 * chapter marker fetch the map camera afresh from PveSystem's touch view whenever they are told to
 * follow, so they can be pointed at a rebuilt map. The chapter marker stores its chapter and needs
 * in Init, and Refresh then reads those fields each time the campaign or museum experience
 * changes.
 */
#include "screens/main/MainMapMarkers.h"

#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "config/CommonRules.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"
#include "modes/PveViews.h"
#include "modes/map/PveMapTouch.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"
#include "screens/heroes/ScreenParts.h"

using screenparts::SetShown;
using screenparts::SetText;

namespace {

void ShowItemIcon(engine::Image* image, int32_t itemId) {
    const table::Config* config = ResManager::Config.get();
    if (!image || !config) return;
    if (const table::ItemDefine* row = config->GetItemByid(itemId)) image->SetSpriteName(row->Icon);
}

engine::Camera* MapCamera() {
    PveMapTouchView* touch = PveSystem::Instance ? PveSystem::Instance->MapTouchView() : nullptr;
    return touch ? touch->MapCamera() : nullptr;
}

}  // namespace

void MainBranchTopIcon::Build(engine::UINode& marker) {
    marker.Size(200, 120);
    marker.Text("Name", "", 22).Size(200, 36).Pos(0, -50).Raycast(false);
    marker.Image("Head").Size(80, 80).Raycast(false);
    marker.Image("Frame").Size(90, 90).Raycast(false);
    marker.Add<UIFollowTarget>();
    marker.Add<MainBranchTopIcon>();
}

void MainBranchTopIcon::Init(int32_t pveLevel, const std::string& name, int32_t headId, int32_t frameId) {
    SetText(m_text_name, name);
    ShowItemIcon(Image_Head, headId);
    ShowItemIcon(Image_Frame, frameId);
    // An empty name means there is no player to show, so the portrait and its frame are hidden
    // even though their sprites were just set.
    SetShown(Image_Head.get(), !name.empty());
    SetShown(Image_Frame.get(), !name.empty());
    const table::Config* config = ResManager::Config.get();
    if (!config || !PveSystem::Instance) return;
    const auto it = config->_chapterEndlessDict.find(pveLevel);
    if (it == config->_chapterEndlessDict.end()) return;
    // The dictionary stores the linked campaign level raised by 10000, so a stored 10030 refers to
    // level 30. FollowIcon does the same subtraction, and the two must stay in step or the marker
    // would be judged by one level and placed over another.
    const int32_t level = it->second - 10000;
    const table::CheckPointDefine* base = config->GetBaseCheckPointDefine(level);
    // The marker appears only when the base level exists and all its crystals have been received.
    // The early returns above leave the active state as it was.
    gameObject()->SetActive(base && PveSystem::Instance->HasReceivedAllCrystal(base->id));
    FollowIcon(pveLevel);
}

void MainBranchTopIcon::FollowIcon(int32_t pveLevel) {
    const table::Config* config = ResManager::Config.get();
    if (!config || !PveSystem::Instance) return;
    const auto it = config->_chapterEndlessDict.find(pveLevel);
    if (it == config->_chapterEndlessDict.end()) return;
    PveCheckPointIconView* icon = PveSystem::Instance->GetIconByPveLevel(it->second - 10000);
    // With no icon for the level the target is cleared, and the null is passed on below so that
    // the follower doesn't keep a target from an earlier map.
    m_target = icon ? icon->Anchor().gameObject() : nullptr;
    if (m_follow_target) {
        m_follow_target->Camera = MapCamera();
        m_follow_target->Target = m_target ? m_target->transform() : nullptr;
        m_follow_target->Follow();
    }
}

void MainBranchTopIcon::OnDisable() { base::LogInfo("ondisable"); }

void MainUnlockBigLevel::Build(engine::UINode& marker) {
    marker.Size(320, 160);
    marker.Text("Name", "", 26).Size(320, 40).Pos(0, 50).Raycast(false);
    marker.Text("Star", "", 22).Size(320, 32).Raycast(false);
    marker.Image("StarMark").Size(30, 30).Pos(-150, 0).Raycast(false);
    marker.Text("Museum", "", 22).Size(320, 32).Pos(0, -40).Raycast(false);
    marker.Image("MuseumMark").Size(30, 30).Pos(-150, -40).Raycast(false);
    marker.Add<UIFollowTarget>();
    marker.Add<MainUnlockBigLevel>();
}

void MainUnlockBigLevel::Awake() {}

// Reads chapterLevel, so Init has to run first. Init doesn't call this itself; whoever makes the
// marker must do so.
void MainUnlockBigLevel::FollowLand() {
    PveMapTouchView* touch = PveSystem::Instance ? PveSystem::Instance->MapTouchView() : nullptr;
    if (!m_follow_target) return;
    m_follow_target->Camera = touch ? touch->MapCamera() : nullptr;
    m_follow_target->Target = touch ? touch->GetLandCenter(chapterLevel) : nullptr;
    m_follow_target->Follow();
}

void MainUnlockBigLevel::Init(int32_t chapterId) {
    // Stored before Refresh runs, because Refresh takes the chapter from this field and not from
    // an argument.
    chapterLevel = chapterId;
    const table::Config* config = ResManager::Config.get();
    const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
    // A chapter past the lists needs nothing.
    needStar = common ? table::CommonRules::ChapterUnlockStars(*common, chapterId).value_or(0) : 0;
    needMuseumLv = common ? table::CommonRules::ChapterUnlockMuseumLevel(*common, chapterId).value_or(0) : 0;
    SetText(m_text_name, Corvane::UILocalize::Get("ChapterNumber", chapterId) + " " +
                             Corvane::UILocalize::Get("Chapter_Name" + std::to_string(chapterId)));
    Refresh();
}

void MainUnlockBigLevel::Refresh() {
    PveSystem* pve = PveSystem::Instance;
    PveMapCloudView* cloud = pve ? pve->MapCloudView() : nullptr;
    // Chapter 1 and anything lower counts as unlocked without asking the cloud view. From chapter
    // 2 on, a missing cloud view counts as locked, so the marker stays up until the map can say
    // otherwise.
    const bool unlocked = chapterLevel < 2 || (cloud && cloud->IsUnlocked(chapterLevel));
    gameObject()->SetActive(!unlocked);
    if (unlocked) return;
    SetShown(StarGo.get(), false);
    SetShown(m_text_star.get(), false);
    SetShown(MuseumGo.get(), false);
    const table::Config* config = ResManager::Config.get();
    const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
    if (!common || !pve) return;
    // A chapter that isn't open yet has its title replaced by the coming-soon text and shows no
    // requirements.
    if (!table::CommonRules::IsChapterOpen(*common, chapterLevel)) {
        SetText(m_text_name, Corvane::UILocalize::Get(table::CommonRules::kChapterComingSoon));
        return;
    }
    if (needStar < 1 && needMuseumLv < 1) return;
    const table::CheckPointDefine* last = config->GetBaseCheckPointDefine(pve->LastPassLevel());
    // Requirements are shown just for the chapter the player is about to enter: the level after
    // the last passed one must be this chapter's first. Locked chapters further on keep only their
    // title.
    if (!last || table::Config::GetFirstLevel(chapterLevel) != last->next_level(*config)) return;
    const int32_t stars = pve->Star();
    SetShown(m_text_star.get(), true);
    SetText(m_text_star, Corvane::UILocalize::Get("UI_ChapterUnlock", base::Format("[{0}/{1}]", stars, needStar)));
    // The mark stands for a need still unmet. With 12 stars of 20 the text reads [12/20] and the
    // mark shows; at 20 the mark goes while the text stays. The museum level below works the same
    // way.
    SetShown(StarGo.get(), stars < needStar);
    const int64_t museumLevel = accessors::MuseumLevel();
    SetShown(m_text_museum.get(), true);
    SetText(m_text_museum,
            Corvane::UILocalize::Get("UI_MuseumLevelUnlock", base::Format("[{0}/{1}]", museumLevel, needMuseumLv)));
    SetShown(MuseumGo.get(), museumLevel < needMuseumLv);
}

void MainUnlockIcon::Build(engine::UINode& marker) {
    marker.Size(120, 120);
    marker.Image("Icon").Size(100, 100).Raycast(false);
    // Image returns the new child, so the red dot is built under "God", not beside it, and is
    // hidden along with it.
    marker.Image("God").Size(100, 100).Raycast(false).Image("New", "red_dot").Size(30, 30).Raycast(false);
    marker.Child("Start");
    marker.Image("Quality").Size(110, 110).Raycast(false);
    marker.Add<UIFollowTarget>();
    marker.Add<MainUnlockIcon>();
}
