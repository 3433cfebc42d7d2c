/*
 * Builds and runs the main screen: its widget tree, button routes, counters, red dots and the
 * markers laid over the campaign map. Awake resolves the dots, hides what starts hidden and wires
 * the buttons; each Open then rereads the player's data and starts the dot loop and two marker
 * loaders. Update drives the countdown labels and the cheaper polls. The chapter and branch
 * markers are kept in maps for the panel's life, so the loaders add what is absent and FollowMap
 * ties the existing ones to the map that stands now.
 */
#include "screens/main/MainController.h"

#include <arpa/inet.h>
#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/view/render/RtsCamera.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/CommercePanelArgs.h"
#include "commerce/ShopToggle.h"
#include "commerce/SignSystem.h"
#include "commerce/TaskSystem.h"
#include "commerce/panels/EventController.h"
#include "commerce/panels/InvitationController.h"
#include "commerce/panels/MonthlyCard.h"
#include "commerce/panels/Package.h"
#include "commerce/panels/TaskTips.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/ClientRoot.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/PanelWake.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/WebRequest.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "modes/map/PveMapEnter.h"
#include "modes/map/PveMapTouch.h"
#include "modes/windows/DailyEventController.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "protocol/meta/sdk.h"
#include "pvp/MailSystem.h"
#include "pvp/NoticeSystem.h"
#include "pvp/PvpPanelArgs.h"
#include "pvp/PvpSystem.h"
#include "screens/heroes/ScreenParts.h"
#include "screens/main/MainMapMarkers.h"
#include "screens/main/SocialRewardsBlock.h"
#include "screens/pokedex/PokedexController.h"
#include "screens/widgets/ModeWidgets.h"
#include "services/ChannelSdks.h"
#include "services/ads/AdSdk.h"
#include "services/sdk/SdkService.h"
#include "tutorial/GuideManager.h"

using screenparts::SetShown;
using screenparts::SetText;

namespace {

// Null until the config is there, so each caller picks its own fallback, for example an energy
// maximum of 0 in RefreshEnergy.
const table::CommonDefine* CommonRow() { return ResManager::Config ? ResManager::Config->GetCommon() : nullptr; }

int32_t CountOf(ItemId id) { return accessors::Held(id); }

using accessors::LoadedPlayer;

// The object at a path whose first segment is an active root; the rest may be hidden.
engine::GameObject* FindAt(std::string_view path) {
    // "UIRoot/Guide/BlackGround" splits at the first slash: "UIRoot" goes to the global search and
    // "Guide/BlackGround" to that root's transform. Without a slash the whole path is the root's
    // name and the root itself is the answer.
    const size_t slash = path.find('/');
    engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    engine::Transform* found = root->transform()->Find(path.substr(slash + 1));
    return found ? found->gameObject() : nullptr;
}

// Finds the dot by the name DotButton gives it, so a dot renamed there would come back from here
// as null.
engine::GameObject* NewChild(engine::Component* button) {
    if (!button) return nullptr;
    engine::Transform* found = button->gameObject()->transform()->Find("New");
    return found ? found->gameObject() : nullptr;
}

// A button with its red dot.
engine::UINode DotButton(engine::UINode parent, const std::string& name, float x, float y) {
    engine::UINode button = parent.Button(name);
    button.Size(120, 120).Pos(x, y);
    button.Image("New", "red_dot").Size(30, 30).Pos(45, 45).Raycast(false);
    return button;
}

engine::UINode Counter(engine::UINode bar, const std::string& name, bool addButton, float x) {
    engine::UINode block = bar.Child(name);
    block.Size(220, 60).Pos(x, 0);
    block.Text("Count", "0", 26).Size(140, 50).Raycast(false);
    if (addButton) block.Button("ButtonAdd", "btn_add").Size(50, 50).Pos(90, 0);
    return block;
}

}  // namespace

// The node names are a contract with the rest of the class: NewChild looks for "New", Open looks
// for "ImageHigh", and the dot loop below looks for the "Center" nodes. The order counts too,
// since PveMapEnter::Build has to run before that loop and later siblings are drawn over earlier
// ones.
void MainController::Build(engine::UINode& root) {
    engine::UINode templates = root.Child("Templates");
    for (const char* name : {"UnlockIcon", "CrystalIcon", "CrystalOverIcon"}) {
        engine::UINode icon = templates.Child(name);
        MainUnlockIcon::Build(icon);
    }
    engine::UINode branch = templates.Child("BranchIcon");
    MainBranchTopIcon::Build(branch);
    engine::UINode chapter = templates.Child("UnlockBigLevel");
    MainUnlockBigLevel::Build(chapter);

    engine::UINode topLeft = root.Child("TopLeft");
    topLeft.Pos(-500, 250);
    engine::UINode player = topLeft.Button("ButtonPlayer");
    player.Size(320, 120).Pos(0, 0);
    player.Image("Head").Size(100, 100).Raycast(false);
    player.Image("Frame").Size(110, 110).Raycast(false);
    player.Image("New", "red_dot").Size(30, 30).Pos(45, 45).Raycast(false);
    player.Text("Name", "", 24).Size(200, 40).Pos(130, 20).Raycast(false);
    player.Text("Level", "1", 22).Size(60, 40).Pos(-40, -50).Raycast(false);
    player.Text("Exp", "", 20).Size(160, 30).Pos(130, -20).Raycast(false);
    player.Slider("ExpSlider").Size(160, 16).Pos(130, -40);
    player.Button("ButtonCards").Size(80, 40).Pos(130, -70);
    DotButton(topLeft, "ButtonSet", 0, -150);
    DotButton(topLeft, "ButtonMail", 130, -150);
    DotButton(topLeft, "ButtonTask", 260, -150).Child("ObjHide");
    DotButton(topLeft, "ButtonTask1", 390, -150);
    // The rotating tip of the unfinished main tasks, beside the task buttons.
    engine::UINode taskTip = topLeft.Child("TaskTips").Pos(560, -150);
    TaskTips::Build(taskTip);
    topLeft.Button("ButtonFB").Size(100, 100).Pos(0, -280);
    topLeft.Button("ButtonRate").Size(100, 100).Pos(130, -280);
    topLeft.Button("ButtonAI").Size(80, 80).Pos(260, -280);

    engine::UINode topRight = root.Child("TopRight");
    topRight.Pos(300, 300);
    engine::UINode bar = topRight.Child("LootBar");
    Counter(bar, "Crystal", true, -700);
    Counter(bar, "Coin", true, -470);
    Counter(bar, "Iron", false, -240);
    Counter(bar, "StarDust", false, -10);
    engine::UINode energy = Counter(bar, "Energy", true, 220);
    energy.Text("Time", "", 20).Size(120, 30).Pos(0, -40).Raycast(false);
    energy.Slider("Slider").Size(140, 16).Pos(0, -20);
    energy.Button("TipsCollect").Size(60, 60).Pos(-90, 0);
    DotButton(topRight, "ButtonEvent", 200, -120);
    engine::UINode package = DotButton(topRight, "ButtonPackage", 70, -120);
    package.Text("Time", "", 20).Size(140, 30).Pos(0, -70).Raycast(false);
    engine::UINode entry = topRight.Child("Package");
    entry.Pos(70, -400);
    PackageEnter::Build(entry);
    // The guides point at the entry's pictures.
    engine::UINode pictures = entry.Child("Image");
    pictures.Image("ImagePackage").Size(100, 100).Raycast(false);
    pictures.Image("ImagePackage2").Size(100, 100).Raycast(false);
    DotButton(topRight, "ButtonBattlePass", -60, -120).Image("ImageHigh").Size(40, 40).Raycast(false);
    // The monthly cards' badge, leading to the shop's card tab, with the red dot of a daily reward
    // to collect.
    engine::UINode cards = topRight.Child("MonthlyCardStatus").Pos(-100, -220);
    MonthlyCardStatus::Build(cards);
    engine::UINode cardDot = cards.Child("TipsRed").Size(30, 30).Pos(110, 30);
    TipsRed::Build(cardDot, TipsRed::TipsType::ShopMonthlyCard);
    topRight.Text("AiTime", "", 22).Size(200, 40).Pos(-200, -120);

    engine::UINode bottomLeft = root.Child("BottomLeft");
    bottomLeft.Pos(-550, -280);
    engine::UINode museum = DotButton(bottomLeft, "ButtonMuseum", 0, 0);
    museum.Image("TipsSilver").Size(40, 40).Raycast(false);
    bottomLeft.Button("ButtonRank").Size(120, 120).Pos(130, 0);
    DotButton(bottomLeft, "ButtonGift", 260, 0).Image("Free").Size(40, 40).Raycast(false);
    // The assistant stands beside the buttons as decoration: it takes no touches.
    engine::UINode assistant = bottomLeft.Child("Assistant").Size(120, 160).Pos(390, 20);
    assistant.Image("Figure", "assistant").Size(120, 160).Raycast(false);
    Assistant::Build(assistant);
    engine::UINode ads = root.Child("AdsView");
    ads.Size(600, 400);
    ads.Button("ButtonWatch").Size(200, 80);
    ads.Button("ButtonClose", "btn_close").Size(80, 80).Pos(260, 160);

    engine::UINode bottomRight = root.Child("BottomRight");
    bottomRight.Pos(100, -280);
    // The guides' hints: a pointing hand over the button, shown between the ends of two guides.
    for (const auto& [name, x] : {std::pair{"ButtonHeroList", 0.0f}, std::pair{"ButtonTech", 130.0f}})
        DotButton(bottomRight, name, x, 0)
            .Image("TipsGuide", "guide_hand")
            .Size(80, 80)
            .Pos(0, 80)
            .Raycast(false)
            .Active(false);
    DotButton(bottomRight, "ButtonShop", 260, 0);
    DotButton(bottomRight, "ButtonChest", 390, 0);
    DotButton(bottomRight, "ButtonArtifact", 520, 0);
    // The rune weapons' lock, which the guide shows over their button until it unlocks them; a
    // press tells when they open.
    bottomRight.Button("ButtonArtifactGuide", "btn_artifact_lock").Size(120, 120).Pos(520, 0).Active(false);
    DotButton(bottomRight, "ButtonPokedex", -130, 0);
    engine::UINode grid = bottomRight.Child("Grid");
    grid.Pos(0, 150);
    DailyEventButton::Build(grid);

    root.Child("TipsFunction").Pos(550, 0).Button("ButtonClimb").Size(120, 120);
    // The side modes' entrances over their markers on the campaign map, on the panel object itself
    // (the campaign manager reaches them through the panel).
    PveMapEnter::Build(root);
    // The red dots of the entrances' modes, each on the button its mode has in the entrances' order
    // (the endless ladder has none).
    const std::pair<int32_t, TipsRed::TipsType> dots[] = {
        {PveMapEnter::kPvp, TipsRed::TipsType::Pvp},
        {PveMapEnter::kDailyZone, TipsRed::TipsType::DailyEvent},
        {PveMapEnter::kDungen, TipsRed::TipsType::Dungen},
        {PveMapEnter::kClimbingTower, TipsRed::TipsType::ClimbingTower}};
    for (const auto& [mode, type] : dots) {
        // The mode's position in kSceneOrder gives the button's number: a mode at index 2 gets its
        // dot under "Center2". A mode listed in dots must therefore be in kSceneOrder, or the
        // index would be one past the last button.
        const auto at = std::ranges::find(PveMapEnter::kSceneOrder, mode) - PveMapEnter::kSceneOrder.begin();
        engine::UINode dot = root.Find("Center" + std::to_string(at)).Child("TipsRed");
        dot.Size(12, 12);
        TipsRed::Build(dot, type);
    }
    // The component goes on the panel's own object because the ButtonClimb route fetches it from
    // there with GetComponent.
    root.Add<PveMapEnter>();
    // Fully transparent but stretched over the panel, so while BlockBg(true) shows it, it takes
    // touches without drawing anything. The rate view and the social rewards block are made after
    // it and so lie above it.
    root.Image("BlockBg").Stretch().Tint({0, 0, 0, 0});
    engine::UINode rate = root.Child("RateView");
    RateViewPanel::Build(rate);
    rate.Add<RateViewPanel>();
    // The social rewards block, over the rest, opened by "TopLeft/ButtonFB".
    SocialRewardsBlock::Build(root);
}

MainController::~MainController() = default;

// These four handlers read the held count again instead of adding a difference, so a repeated or
// late call still writes the present number.
void MainController::OnCrystalChanged() { SetText(m_text_crystal, std::to_string(CountOf(ItemId::Crystal))); }
void MainController::OnGemsChanged() { SetText(Text_GemNumber, std::to_string(CountOf(ItemId::GemStone))); }
void MainController::OnStardustChanged() { SetText(Text_StarDust, std::to_string(CountOf(ItemId::Stardust))); }
void MainController::OnIronChanged() { SetText(IronText, std::to_string(CountOf(ItemId::IronIngot))); }

void MainController::ShowMailDot() {
    SetShown(m_obj_mail_new,
             MailSystem::Instance && (MailSystem::Instance->m_new || MailSystem::Instance->m_unreceive));
}

// A null button is passed over, so a tree that lacks one still gets the other routes. The entry
// check runs at each press, not when the route is made, and the listener is tied to Life() so that
// it does not outlast the panel its action may capture.
void MainController::Route(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    // The screen stays open over a restart; a window opened from it before the new entry ends
    // would lie under the main screen the entry opens.
    button->onClick.AddListener(
        [action = std::move(action)] {
            if (!LoadingStageMachine::Entering()) action();
        },
        Life());
}

// The dots are looked up first because the hiding loop below takes the plain pointers as they are
// at that moment; run earlier, it would work on nulls and the dots would stay visible.
void MainController::Awake() {
    m_obj_mail_new = NewChild(m_button_mail);
    m_obj_civilization_new = NewChild(m_button_civilization);
    m_obj_hero_list_new = NewChild(m_button_hero_list);
    m_obj_pokedex_new = NewChild(m_button_pokedex);
    m_obj_shop_new = NewChild(m_button_shop);
    m_obj_event_new = NewChild(m_button_activity);
    m_obj_rune_new = NewChild(Button_RuneWeapon);
    m_obj_task_new = NewChild(m_button_achive);
    Obj_TipsChest = NewChild(ChestShopButton);
    // The mail, tech, task and chest dots are not in this list: each opening sets them from the
    // present state, through DotRoutine and UpdateChestTipsRed.
    for (engine::GameObject* go : {m_obj_hero_list_new, m_obj_shop_new, m_obj_pokedex_new, m_obj_event_new,
                                   Obj_BattlePassTipsRed.get(), museumRedPoint.get()})
        SetShown(go, false);
    SetShown(m_branch_icon.get(), false);
    SetShown(m_unlock_icon.get(), false);
    SetShown(m_unlock_big_level.get(), false);
    SetShown(Button_WatchAds.get(), false);
    SetShown(Obj_AdsView.get(), false);
    SetShown(BlockBgGo.get(), false);

    Route(m_button_player_icon, [] { UIManager::Open(UIPanel::InfoPlayer); });
    Route(m_button_setting, [] { UIManager::Open(UIPanel::Setting); });
    Route(m_button_mail, [] { UIManager::Open(UIPanel::Mail); });
    Route(m_button_achive, [] { UIManager::Open(UIPanel::Task); });
    Route(m_button_achive1, [] { UIManager::Open(UIPanel::Task); });
    Route(m_button_crystal_add, [] { UIManager::Open(ShopArgs{.toggle = ShopToggle::Crystal}); });
    Route(Button_GemAdd, [] { UIManager::Open(UIPanel::WinBuyCoin); });
    // The guide is told after the panel has been asked to open, so a guide step that points into
    // the tech screen comes after it.
    Route(m_button_civilization, [] {
        UIManager::Open(UIPanel::Tech);
        if (GuideManager::Instance) GuideManager::Instance->OnClickTower();
    });
    Route(m_button_hero_list, [] { UIManager::Open(UIPanel::HeroList); });
    Route(m_button_pokedex, [] { UIManager::Open(UIPanel::Pokedex); });
    Route(Button_OpenAdsView, [this] { SetShown(Obj_AdsView.get(), true); });
    Route(Button_WatchClose, [this] { SetShown(Obj_AdsView.get(), false); });
    Route(m_button_shop, [] { UIManager::Open(ShopArgs{.toggle = ShopToggle::BlackShop}); });
    Route(ChestShopButton, [] { UIManager::Open(ShopArgs{.toggle = ShopToggle::Chest}); });
    // Unlike the other routes here, this one also closes the main screen itself. The museum is
    // opened first, so the order is new screen, then this one away.
    Route(museumButtton, [this] {
        UIManager::Open(UIPanel::Museum);
        UIManager::Close(this);
    });
    Route(m_button_activity, [] { UIManager::Open(UIPanel::Event); });
    // The key is captured as a bare pointer, which holds because the callers pass string literals.
    // The text is looked up at the press and so follows the language set at that time. A cover
    // without a Button component gets no tip.
    const auto lockTip = [this](engine::GameObject* cover, const char* key) {
        if (!cover) return;
        if (auto* button = cover->GetComponent<engine::Button>())
            Route(button, [key] { screenparts::TipsRedText(Corvane::UILocalize::Get(key)); });
    };
    lockTip(RuneLockGo, "UI_Title2_lock");
    lockTip(PvpLockGo, "Pvp_Title_lock");
    lockTip(DailyLockGo, "UI_Title1_lock");
    Route(m_button_ai, [this] { OnClickAI(); });
    Route(Button_AddEnergy, [] { UIManager::Open(UIPanel::WinBuyEnergy); });
    Route(Button_CanGetEnergy, [] { UIManager::Open(UIPanel::WinBuyEnergy); });
    Route(Button_BattlePass, [] { UIManager::Open(UIPanel::BattlePass); });
    Route(PackageButton, [] { UIManager::Open(UIPanel::Package); });
    Route(RankButton, [] { UIManager::Open(RankArgs{.tab = RankToggle::EndlessLader}); });
    Route(Button_RuneWeapon, [] { UIManager::Open(UIPanel::RuneWeapon); });
    // The function tips' climbing-tower button is that mode's entrance over the map: the same
    // guide check, lock tip and panel.
    Route(ButtonClimb, [this] {
        if (auto* enter = gameObject()->GetComponent<PveMapEnter>()) enter->OnClickButton(PveMapEnter::kClimbingTower);
    });
    Route(Button_MainRate, [this] {
        if (RateView) RateView->OpenView();
    });

    // The overlay starts opaque and hides the screen until the first opening's FadeIn clears it.
    // OnDisable clears it as well, so a screen hidden before the fade ends does not leave the
    // display black.
    if (engine::GameObject* black = FindAt("UIRoot/Guide/BlackGround")) {
        Image_Black = black->GetComponent<engine::Image>();
        black->SetActive(true);
        if (Image_Black) Image_Black->color = engine::Color(0, 0, 0, 1);
    }
    // The map may not stand yet at this point; FadeIn searches again if no camera was found.
    FindMapCamera();
    const ChannelType channel = Setting::ChannelType;
    SetShown(Button_FaceBook.get(), channel == ChannelType::Lan || channel == ChannelType::KelpraHTM_Android ||
                                        channel == ChannelType::KelpraHTM_Ios);
    const table::CommonDefine* common = CommonRow();
    SetShown(Button_MainRate.get(), common && common->OpenScore == 1);
    // Together with the test in Open this allows one address report per Awake: the first opening
    // sends it and sets the flag, later openings pass it by.
    OnceSymbol = false;
}

// Runs at every opening. Work meant for the first one alone stands behind OnceSymbol or
// m_first_open, and m_first_open may be cleared only after both the package offer and the fade
// have read it.
void MainController::Open() {
    if (!OnceSymbol) {
        ReportExternalAddress();
        OnceSymbol = true;
    }
    // Paired with Close, which turns multi-touch on again for the screens that follow.
    engine::Touches::SetMultiTouchEnabled(false);
    UIController::Open();
    // Undoes any time scale that an earlier screen left behind.
    engine::Time::SetTimeScale(1);
    PlayerModel* player = LoadedPlayer();
    SetText(m_text_name, player ? player->m_name : std::string());
    SetText(m_text_crystal, std::to_string(CountOf(ItemId::Crystal)));
    SetText(Text_GemNumber, std::to_string(CountOf(ItemId::GemStone)));
    SetText(Text_StarDust, std::to_string(CountOf(ItemId::Stardust)));
    OnHeadFrameChange();
    RefreshEnergy();
    RefreshMuseum();
    const table::CommonDefine* common = CommonRow();
    if (Text_PvpLock)
        SetText(Text_PvpLock,
                Corvane::UILocalize::Get("Pvp_Title_lock", std::to_string(common ? common->PvpOpenNeedStar : 0)));
    if (AccountSystem::Instance) AccountSystem::Instance->m_new_account = false;
    // The offer window needs all of these: SignSymbol set (unset, it lights the event dot in
    // CheckTipsStatus), no guide running, the panel's first opening, and at least one offer. A
    // guide that runs during the first opening means the window is not opened from here later,
    // because m_first_open is cleared below.
    if (SignSystem::Instance && SignSystem::Instance->SignSymbol &&
        !(GuideManager::Instance && GuideManager::Instance->IsRuning()) && m_first_open && player &&
        !player->IntroduceGiftList.empty())
        UIManager::Open(UIPanel::Package);
    m_dots = StartCoroutine(DotRoutine());
    if (UIManager::Instance && UIManager::Instance->IsRegistered(UIPanel::Pokedex))
        if (auto* pokedex = UIManager::Instance->GetUI<PokedexController>(UIPanel::Pokedex)) pokedex->Init();
    if (AudioManager::Instance) AudioManager::Instance->PlayMusic("music_ui", true);
    if (PvpSystem::Instance) PvpSystem::Instance->CSGetPvpTreasureboxCdTime();
    if (PackageEnter) PackageEnter->Init();
    CheckTipsStatus();
    CheckLadderNewTips();
    // The panel is woken before m_panelView is read, so a view that comes into being on waking can
    // still receive InitData in this same opening.
    if (BattlePassSystem* pass = BattlePassSystem::Instance; pass && !pass->BattlePassRewardDic().empty()) {
        WakePanel(UIPanel::BattlePass);
        if (BattlePassPanelView* view = pass->m_panelView.get()) view->InitData();
    }
    // Both loaders run beside each other and may end long after Open returns, as they wait for the
    // server's ranks and for the map. Code that needs a marker must allow for its absence until
    // then.
    m_branchLoader = StartCoroutine(LoadBranchTop());
    m_unlockLoader = StartCoroutine(LoadUnlock());
    SetText(IronText, std::to_string(CountOf(ItemId::IronIngot)));
    if (m_first_open) FadeIn();
    m_first_open = false;
    // The callback is moved out and the member cleared before the call. The effect therefore runs
    // once, and it may set a new ShowOpenEffect for the next opening without that being wiped
    // afterwards.
    if (ShowOpenEffect) {
        auto effect = std::move(ShowOpenEffect);
        ShowOpenEffect = nullptr;
        effect();
    }
    RefreshCheckPoint();
    SafeArea();
    if (NoticeSystem::Instance) NoticeSystem::Instance->OnCSGetCumulativeInfo();
    // The badge is set at opening and not polled, so a pass that becomes active while the screen
    // is up shows here at the next opening.
    if (Button_BattlePass)
        if (engine::Transform* high = Button_BattlePass->transform()->Find("ImageHigh"))
            high->gameObject()->SetActive(BattlePassSystem::Instance && BattlePassSystem::Instance->IsActive());
    if (PlayerSystem::Instance) PlayerSystem::Instance->UpdateRedTips();
    UpdateChestTipsRed();
    // The seconds left are copied once into NoticeTime, and Update counts that copy down. With 90
    // left, the label starts from 90 and stands at 60 after half a minute. Above kNoticeTimeLimit
    // the text is still written but the label stays hidden; at 0 or less it is hidden and keeps
    // its old text.
    if (Text_NoticeTime) {
        const int64_t d = player ? player->GetLatestTime() : 0;
        NoticeTime = static_cast<double>(d);
        SetShown(Text_NoticeTime.get(), d > 0 && d <= kNoticeTimeLimit);
        if (d > 0) SetText(Text_NoticeTime, Common::TimeShow(static_cast<int32_t>(d), false));
    }
}

void MainController::Close() {
    UIController::Close();
    engine::Touches::SetMultiTouchEnabled(true);
}

void MainController::OnDisable() {
    // A hidden main screen leaves no overlay over the screens that follow it.
    if (Image_Black) {
        Image_Black->color = engine::Color(0, 0, 0, 0);
        Image_Black->raycastTarget = false;
    }
}

// The two results are stored differently: RtsObj is overwritten on each call, with null when the
// map is absent, while PveRtsCamera changes just when the camera object is found.
void MainController::FindMapCamera() {
    if (engine::GameObject* camera = FindAt("PveMap(Clone)/Camera")) PveRtsCamera = camera->GetComponent<RtsCamera>();
    RtsObj = FindAt("PveMap(Clone)");
}

// Takes one of three ways: an inactive panel, which cannot run the coroutine, gets a clear
// overlay; a missing map camera gets a clear overlay that lets touches through; otherwise the
// overlay turns black and blocks touches while FadeInRoutine zooms in and clears it.
void MainController::FadeIn() {
    if (!gameObject()->activeInHierarchy()) {
        if (Image_Black) Image_Black->color = engine::Color(0, 0, 0, 0);
        return;
    }
    PveSystem* pve = PveSystem::Instance;
    // Awake may have run before the map was built, hence the second search. A hidden map is not
    // searched for, since FindAt needs an active root.
    if (!PveRtsCamera && pve && pve->m_map_root && pve->m_map_root->activeSelf()) FindMapCamera();
    if (!PveRtsCamera) {
        // Without the map camera (the map hidden or not built, as after a PvP battle) there is
        // nothing to fade in over: the overlay clears at once rather than keep blocking every
        // touch of the screen until it hides.
        if (Image_Black) {
            Image_Black->color = engine::Color(0, 0, 0, 0);
            Image_Black->raycastTarget = false;
        }
        return;
    }
    if (Image_Black) Image_Black->raycastTarget = true;
    // This stops all running tweens, not just this screen's. One left over on the camera distance
    // or the overlay colour would go on writing over the start values set next.
    engine::Tweens::KillAll();
    if (Image_Black) Image_Black->color = engine::Color(0, 0, 0, 1);
    // Set while the overlay is still opaque, so the jump to the starting distance is not seen.
    PveRtsCamera->Distance = kFadeFromDistance;
    m_fade = StartCoroutine(FadeInRoutine());
}

// The zoom starts after 0.1 seconds and the overlay begins to clear 0.1 seconds later, so the
// camera is already moving when the map comes into view. The map and camera are tested after the
// first wait because they may have gone in the meantime.
engine::Routine MainController::FadeInRoutine() {
    co_await engine::WaitForSeconds(0.1f);
    if (auto* touch = RtsObj ? RtsObj->GetComponent<PveMapTouch>() : nullptr) touch->SetViewState(::ViewState::Mid);
    if (RtsCamera* camera = PveRtsCamera.Get()) {
        engine::Tweens::To([camera] { return camera->Distance; }, [camera](float d) { camera->Distance = d; },
                           kFadeToDistance, kFadeZoomSeconds)
            .SetTarget(camera);
    }
    co_await engine::WaitForSeconds(0.1f);
    if (Image_Black) {
        engine::Image* black = Image_Black;
        engine::Tweens::To([black] { return black->color; }, [black](engine::Color c) { black->color = c; },
                           engine::Color(0, 0, 0, 0), kFadeClearSeconds)
            .SetEase(engine::Ease::Linear)
            .SetTarget(black);
        // Touches pass as soon as the clearing starts, not when it ends, so the player need not
        // wait out kFadeClearSeconds.
        black->raycastTarget = false;
    }
}

// The setting is applied to the panel root that UIManager shares between panels, not to this
// screen alone. It is passed on when false as well, so switching it off takes effect at the next
// opening.
void MainController::SafeArea() {
    const bool fringe = SaveManager::Instance && SaveManager::Instance->m_device.IsFringe;
    engine::RectTransform* panels = UIManager::Instance && UIManager::Instance->PanelRoot
                                        ? UIManager::Instance->PanelRoot->GetComponent<engine::RectTransform>()
                                        : nullptr;
    fringe::Apply(panels, fringe);
}

// Runs without an end and polls twice a second. The mail dot is set once per start, so later mail
// changes need their own ShowMailDot call. The tech dot belongs to this loop: what ShowTechMarker
// writes there lasts until the next poll, at most about half a second.
engine::Routine MainController::DotRoutine() {
    ShowMailDot();
    for (;;) {
        SetShown(m_obj_civilization_new, TechSystem::Instance && TechSystem::Instance->m_tech_upgrade);
        SetShown(m_obj_task_new, TaskSystem::Instance && TaskSystem::Instance->m_has_unreceived);
        co_await engine::WaitForSeconds(0.5f);
    }
}

// The three SecondTime counters fall by the frame time. When one is below 0 and its label's
// condition holds, the text is rewritten and the counter goes back to 1, which gives about one
// rewrite a second. While the condition fails the counter stays below 0, so the label is written
// in the first frame in which it holds again.
void MainController::Update() {
    const float dt = engine::Time::deltaTime();
    SecondTime -= dt;
    SecondTimeA -= dt;
    SecondTimeB -= dt;
    NoticeTime -= dt;
    const int32_t now = GameTime::GameSystemTime();
    PlayerModel* player = LoadedPlayer();
    if (player && Text_Time) {
        // With an end at 1000 and the clock at 940, 60 seconds are shown. At exactly 0 left
        // neither branch applies and the last text stays; from -1 on the label is hidden.
        const int32_t left = player->m_ai_time_end - now;
        if (SecondTime < 0 && left >= 1) {
            SetShown(Text_Time.get(), true);
            SetText(Text_Time, Common::TimeShow(left, false));
            SecondTime = 1;
        }
        if (left < 0) SetShown(Text_Time.get(), false);
    }
    if (MuseumSystem::Instance) {
        SetShown(museumRedPoint.get(), MuseumSystem::Instance->CheckRedPoint(now));
        SetShown(museumCollectSilverTips.get(), MuseumSystem::Instance->ShowCollectSilverTips(now));
    }
    const table::CommonDefine* common = CommonRow();
    // The countdown is written just while energy is below the maximum; RefreshEnergy hides the
    // label once it is full.
    if (SecondTimeA < 0 && common && CountOf(ItemId::Energy) < common->PowerMax) {
        const float cd = ClientRoot::Instance ? ClientRoot::Instance->CdTime : 0;
        SetText(Text_EnergyTime, Common::TimeShow(static_cast<int32_t>(cd), false));
        SecondTimeA = 1;
    }
    // When the reward needs no advert, the test is a plain time comparison and is repeated each
    // frame, the counter staying below 0. Otherwise the advert SDK has to be asked whether a video
    // is ready, and resetting the counter limits that to once a second.
    if (SecondTimeB < 0 && player && common) {
        const bool started = player->m_ads_start_time < now;
        if (common->ADGetRewardImmediately == 1) {
            SetShown(Obj_Free.get(), started);
        } else {
            SetShown(Obj_Free.get(), started && SdkService<ads::AdSdk>::Get().IsRewardVideoReady());
            SecondTimeB = 1;
        }
    }
    if (Text_NoticeTime) {
        if (NoticeTime > 0)
            SetText(Text_NoticeTime, Common::TimeShow(static_cast<int32_t>(NoticeTime), false));
        else
            SetShown(Text_NoticeTime.get(), false);
        // Kept as designed: a label hidden here is shown again only by the next open.
        if (NoticeTime > kNoticeTimeLimit && Text_NoticeTime->gameObject()->activeSelf())
            SetShown(Text_NoticeTime.get(), false);
    }
    // At 60 frames a second this comes to three passes a second. The offers are filtered before
    // the list is tested, so the package button goes away in the same pass that empties the list.
    if (engine::Time::frameCount() % 20 == 0) {
        UpdateChestTipsRed();
        if (player) player->FilterIntroduceGift();
        SetShown(PackageButton.get(), player && !player->IntroduceGiftList.empty());
    }
}

// With 30 of 120 the text is "30/120", the bar stands at 0.25 and the countdown label is shown.
// Energy may exceed the maximum: 150 of 120 reads "150/120", the bar is capped at 1 and the label
// is hidden.
void MainController::RefreshEnergy() {
    const int32_t n = CountOf(ItemId::Energy);
    const table::CommonDefine* common = CommonRow();
    const int32_t m = common ? common->PowerMax : 0;
    SetText(Text_Energy, std::to_string(n) + "/" + std::to_string(m));
    SetShown(Text_EnergyTime.get(), n < m);
    // No maximum: shown full rather than divided by zero.
    if (Slider_Energy)
        Slider_Energy->SetValue(m > 0 ? std::min(1.0f, static_cast<float>(n) / static_cast<float>(m)) : 1.0f);
}

// The row of the next level decides the display. At level 3 with 40 experience and a level 4 row
// whose Exp is 100, the text is "40/100" and the bar runs from 0 to 100. No row for the next level
// means the top is reached, shown as a full bar with the maximum text; an absent config takes that
// branch too.
void MainController::RefreshMuseum() {
    const MuseumSystem* museum = MuseumSystem::Instance;
    const int64_t museumLevel = museum ? museum->Level() : 0;
    const int64_t museumExp = museum && museum->museum ? museum->museum->exp() : 0;
    SetText(level, std::to_string(museumLevel));
    const table::Config* config = ResManager::Config.get();
    const table::MuseumLevelDefine* next =
        config ? config->GetMuseumLevelByLevel(static_cast<int32_t>(museumLevel + 1)) : nullptr;
    if (expSlider) expSlider->SetMinValue(0);
    if (next) {
        if (expSlider) {
            // The maximum goes in before the value: a slider that clamps to its range would
            // otherwise cut the new value to the old maximum.
            expSlider->SetMaxValue(static_cast<float>(next->Exp));
            expSlider->SetValue(static_cast<float>(museumExp));
        }
        SetText(exp, base::Format("{0}/{1}", museumExp, next->Exp));
    } else {
        if (expSlider) {
            expSlider->SetMaxValue(1);
            expSlider->SetValue(1);
        }
        SetText(exp, Corvane::UILocalize::Get("UI_Museum_Level_Max"));
    }
}

// Head and frame are handled apart, so an id without an item row leaves that one picture as it was
// and the other is still updated.
void MainController::OnHeadFrameChange() {
    PlayerModel* player = LoadedPlayer();
    const table::Config* config = ResManager::Config.get();
    if (!player || !config) return;
    if (const table::ItemDefine* head = config->GetItemByid(player->m_headId); head && Image_Head)
        Image_Head->SetSpriteName(head->Icon);
    if (const table::ItemDefine* frame = config->GetItemByid(player->m_frameId); frame && Image_Frame)
        Image_Frame->SetSpriteName(frame->Icon);
}

// Keeps the times of the last kAiTaps presses, dropping the oldest before adding a new one. Say
// five presses within 3 seconds were asked for: 10, 10, 11, 12, 13 span 3 and turn the switch on,
// while 10, 10, 11, 12, 14 span 4 and do not, though the next press drops the first 10 and tests
// again.
void MainController::OnClickAI() {
    if (!Setting::CanOpenAI) return;
    if (_click_times.size() >= kAiTaps) _click_times.erase(_click_times.begin());
    _click_times.push_back(GameTime::GameSystemTime());
    if (_click_times.size() == kAiTaps && _click_times.back() - _click_times.front() <= kAiTapSeconds) {
        // Kept as designed: nothing clears the switch until the client restarts.
        Setting::IsAIStart = true;
        screenparts::TipsRedText("注意!注意!您已开启易AI,重启游戏关闭.");
    }
}

// Without the event button's dot the method ends at once, and then the battle pass and rune dots
// are not refreshed from here either. The event dot shows for any one of three reasons: an
// invitation reward, a sign-in still open, or news in the event panel itself.
void MainController::CheckTipsStatus() {
    if (!m_obj_event_new) return;
    EventController* events = UIManager::FindPanel<EventController>();
    const bool invite = InviteRewardClaimable(events);
    const bool unsigned_ = SignSystem::Instance && !SignSystem::Instance->SignSymbol;
    SetShown(m_obj_event_new, invite || unsigned_ || (events && events->IsNoticeHaveNew()));
    UpdateBattlePassTipsRed();
    if (RuneSystem::Instance) RuneSystem::Instance->UpdateTipsRed();
}

// More than a query: the invitation page is brought up to date first, since ShowTipsRed would
// otherwise answer from its earlier state. Without the event panel or its page the answer is
// false.
bool MainController::InviteRewardClaimable(EventController* events) {
    InvitationController* page =
        events && events->BindFriendView ? events->BindFriendView->GetComponent<InvitationController>() : nullptr;
    if (!page) return false;
    page->UpdateInfo();
    return page->ShowTipsRed();
}

// The dot is hidden first and shown again at the first reward that qualifies. With the position at
// 5, a reward at 4 with status 2 lights it for everyone, one at 3 with status 1 needs an active
// pass, and one at 6 is passed over whatever its status.
void MainController::UpdateBattlePassTipsRed() {
    SetShown(Obj_BattlePassTipsRed.get(), false);
    const BattlePassSystem* pass = BattlePassSystem::Instance;
    if (!pass) return;
    const int32_t pos = pass->Pos();
    const bool active = pass->IsActive();
    for (const auto& [key, item] : pass->AlreadyGetRewardPosDic()) {
        if (key > pos) continue;
        if (item.Status == 2 || (item.Status == 1 && active)) {
            SetShown(Obj_BattlePassTipsRed.get(), true);
            return;
        }
    }
}

// The marks stay until the player's check points hold the key -1. With no player loaded they are
// shown as well.
void MainController::CheckLadderNewTips() {
    PlayerModel* player = LoadedPlayer();
    const bool none = !player || !player->m_check_points.contains(-1);
    for (engine::GameObject* go : LadderNewObjList) SetShown(go, none);
}

void MainController::UpdateChestTipsRed() {
    SetShown(Obj_TipsChest, CountOf(ItemId::Key) > 0 || CountOf(ItemId::HeroKey) > 0);
}

void MainController::RefreshCheckPoint() {
    if (!PveSystem::Instance) return;
    for (const auto& [level, icon] : PveSystem::Instance->m_icons)
        if (icon) icon->Refresh();
}

// The range 4 to 7 is tested on the numeric values of ChannelType, so reordering that enum would
// change which channels go through the aggregator SDK. If the SDK has its own exit dialog it takes
// over completely; otherwise the game's dialog opens, and its OK button leaves through the SDK on
// those channels and through Application::Quit on the others.
void MainController::OnClickEscape() {
    const ChannelType channel = Setting::ChannelType;
    const bool aggregator = static_cast<int32_t>(channel) >= 4 && static_cast<int32_t>(channel) <= 7;
    if (aggregator && ChannelAggregatorSdk::IsExitDialog()) {
        ChannelAggregatorSdk::Exit();
        return;
    }
    UIManager::Open(WinTwoButtonArgs{.type = 1, .info = "Common_Tips_Quit", .ok = [aggregator] {
                                         if (aggregator)
                                             ChannelAggregatorSdk::Exit();
                                         else
                                             engine::Application::Quit();
                                     }});
}

void MainController::BlockBg(bool show) { SetShown(BlockBgGo.get(), show); }

engine::GameObject* MainController::UnlockIconTemplate() const {
    return m_unlock_icon ? m_unlock_icon->gameObject() : nullptr;
}
engine::GameObject* MainController::CrystalIconTemplate() const {
    return m_Crystal_Icon ? m_Crystal_Icon->gameObject() : nullptr;
}
engine::GameObject* MainController::CrystalOverIconTemplate() const {
    return m_CrystalOverIcon ? m_CrystalOverIcon->gameObject() : nullptr;
}
// Null for a branch whose marker has not been loaded yet, so the caller has to check.
engine::GameObject* MainController::BranchIcon(int32_t branchKey) const {
    const auto it = m_branch_icons.find(branchKey);
    return it != m_branch_icons.end() && it->second ? it->second->gameObject() : nullptr;
}

// Gives a usable result in each case: without ranks for the level, or without a rank 1 entry that
// carries a player, the name is empty and the head and frame are the defaults.
MainController::FirstPlayer MainController::FirstOf(int32_t branchLevel) {
    FirstPlayer first{"", MainBranchTopIcon::kDefaultHead, MainBranchTopIcon::kDefaultFrame};
    if (!PveSystem::Instance) return first;
    const auto& ranks = PveSystem::Instance->m_ranks_branch;
    const auto it = ranks.find(branchLevel);
    if (it == ranks.end() || !it->second) return first;
    // The last entry of rank 1 wins when several claim it.
    for (const auto& entry : it->second->rank_player()) {
        if (!entry || entry->rank() != 1 || !entry->player()) continue;
        first = {entry->player()->name(), static_cast<int32_t>(entry->player()->head_portrait()),
                 static_cast<int32_t>(entry->player()->head_frame())};
    }
    return first;
}

// Handles one level at a time: it asks for the ranks if needed, waits for the marker, then goes
// on. The pace is set by m_loading_branch, which is raised here and lowered by LoadBranchIcon.
engine::Routine MainController::LoadBranchTop() {
    PveSystem* pve = PveSystem::Instance;
    const table::Config* config = ResManager::Config.get();
    if (!pve || !config) co_return;
    const int32_t reached = pve->LastReachLevel();
    // The keys are copied because the loop suspends between levels, and an iterator into the table
    // would not survive a change to it during a wait.
    std::vector<int32_t> levels;
    for (const auto& [branchLevel, id] : config->_chapterEndlessDict) levels.push_back(branchLevel);
    for (const int32_t b : levels) {
        // Branch levels are numbered from 10000 and compared with the hundreds of the level
        // reached. With 305 reached, 305 / 100 is 3: branch 10003 gets a marker since 3 < 3 is
        // false, and 10004 is skipped since 3 < 4. Levels that already have a marker are skipped
        // too, which makes a new run at each opening cheap.
        if (reached / 100 < b - 10000 || m_branch_icons.contains(b)) continue;
        m_loading_branch = true;
        if (pve->IsNeedLoadBranchRank(b)) {
            pve->CSGetPveBranchRank(b, 1);
            engine::LifeToken life = Life();
            // The token is tested before anything else because the reply may come after the panel
            // has gone, when this must not be touched. The level test drops replies meant for
            // other branches. There is a single callback member, so the next request's callback
            // replaces this one.
            pve->m_action_on_rank_branch_load = [this, life, b](int32_t level) {
                if (life.Alive() && level == b) LoadBranchIcon(b);
            };
        } else {
            LoadBranchIcon(b);
        }
        // A reply that never comes, or that another level's callback took, must not stop the
        // markers of the later levels: the wait is bounded.
        const double asked = engine::Time::time();
        while (m_loading_branch && engine::Time::time() - asked < kBranchRankWait)
            co_await engine::WaitForSeconds(0.2f);
        // Giving up ends just the wait. A late reply for this level still makes its marker, as
        // long as no later level has replaced the callback.
        if (m_loading_branch) {
            base::LogInfo("main screen: no rank reply for branch level " + std::to_string(b) + ": going on");
            m_loading_branch = false;
        }
    }
}

void MainController::LoadBranchIcon(int32_t branchLevel) {
    PveSystem* pve = PveSystem::Instance;
    const table::Config* config = ResManager::Config.get();
    if (!pve || !config || m_branch_icons.contains(branchLevel) || !pve->m_ranks_branch.contains(branchLevel)) return;
    // Lowered as soon as the ranks are known to be there and ahead of the exits below, so a level
    // without a row or a marker does not hold up the loader. The guard above returns with the flag
    // still raised, and the loader then goes on when its time limit ends.
    m_loading_branch = false;
    const auto endless = config->_chapterEndlessDict.find(branchLevel);
    if (endless == config->_chapterEndlessDict.end()) {
        base::LogInfo("main screen: branch level " + std::to_string(branchLevel) + " has no level row: no marker");
        return;
    }
    MainBranchTopIcon* marker = UIManager::CloneChildren(m_branch_icon.get());
    if (!marker) return;
    const FirstPlayer first = FirstOf(branchLevel);
    marker->Init(branchLevel, first.name, first.head, first.frame);
    if (!marker->m_target) {
        base::LogInfo("main screen: branch level " + std::to_string(branchLevel) + " has no level icon: marker hidden");
        marker->gameObject()->SetActive(false);
    }
    // A marker hidden for want of an icon is recorded too. The entry keeps the loader from cloning
    // a second one at the next opening, and FollowMap still calls FollowIcon on it.
    m_branch_icons.insert({branchLevel, marker});
}

// Runs Init again on the markers that exist, with the first player read anew, and creates none.
// While the main screen is not open it does nothing.
void MainController::RefreshBranchIcon() {
    if (!UIManager::IsOpened(UIPanel::Main)) return;
    for (const auto& [b, marker] : m_branch_icons) {
        if (!marker) continue;
        const FirstPlayer first = FirstOf(b);
        marker->Init(b, first.name, first.head, first.frame);
    }
}

// Polls every 0.2 seconds, without a time limit, until the map is loaded, because the markers take
// their places from it. The chapter markers are made in one run, and later runs go straight on to
// FollowMap. m_loaded_unlock is set last, so whoever sees it true finds that work done.
engine::Routine MainController::LoadUnlock() {
    while (!PveSystem::Instance || !PveSystem::Instance->m_loaded_map) co_await engine::WaitForSeconds(0.2f);
    const table::Config* config = ResManager::Config.get();
    if (!m_unlock_biglevels_made && config) {
        // Set just when a config is present, so an opening without one leaves the making to a
        // later opening.
        m_unlock_biglevels_made = true;
        const int32_t chapters = static_cast<int32_t>(config->_chapterLevelDict.size());
        // The table's size serves as the highest chapter number: three rows give markers 1, 2 and
        // 3. This relies on the chapters being numbered from 1 without gaps.
        for (int32_t chapter = 1; chapter <= chapters; ++chapter) {
            MainUnlockBigLevel* marker = UIManager::CloneChildren(m_unlock_big_level.get());
            if (!marker) break;
            marker->gameObject()->SetActive(false);
            marker->Init(chapter);
            m_unlock_biglevels.insert({chapter, marker});
        }
    }
    FollowMap();
    m_loaded_unlock = true;
}

void MainController::FollowMap() {
    // The markers are made once for this panel's life, while a restart builds the map anew: at each
    // opening they take the places and the camera of the map that stands now.
    for (const auto& [chapter, marker] : m_unlock_biglevels)
        if (marker) marker->FollowLand();
    for (const auto& [branchLevel, marker] : m_branch_icons)
        if (marker) marker->FollowIcon(branchLevel);
}

// Returns to the awaiting caller at once when there is no marker, no animation, or Play does not
// start. Otherwise it waits for a share of the clip's length: if kBigLevelUnlockPart were 0.5, a
// clip of 2 seconds would hold the caller for 1 second.
engine::Routine MainController::BigLevelUnlock(int32_t chapter) {
    const auto it = m_unlock_biglevels.find(chapter);
    if (it == m_unlock_biglevels.end() || !it->second) co_return;
    auto* animation = it->second->gameObject()->GetComponent<engine::Animation>();
    if (!animation || !animation->Play()) co_return;
    engine::AnimationState* state = animation->GetState(animation->clip);
    const float length = state && state->clip ? state->length : 0;
    if (length > 0) co_await engine::WaitForSeconds(kBigLevelUnlockPart * length);
}

bool MainController::IsMainOpen() const { return UIManager::IsOpened(UIPanel::Main); }

// Acts on the head marker alone; other values are ignored.
void MainController::ShowRedTip(RedTipMarker marker, bool shown) {
    if (marker == RedTipMarker::Head) SetShown(Obj_HeadNew.get(), shown);
}

void MainController::ShowHeroListNew(bool shown) { SetShown(m_obj_hero_list_new, shown); }
void MainController::ShowTechMarker(bool shown) { SetShown(m_obj_civilization_new, shown); }
void MainController::ShowRuneMarker(bool shown) { SetShown(m_obj_rune_new, shown); }

// Gives back the trimmed text if the whole of it parses as one IPv4 or IPv6 address, otherwise an
// empty string. An error page, a blank body or two addresses in one answer all end up empty.
std::string MainController::AddressOf(std::string_view body) {
    const auto first = body.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = body.find_last_not_of(" \t\r\n");
    const std::string text(body.substr(first, last - first + 1));
    // An IPv6 address takes 16 bytes and an IPv4 one 4, so one buffer serves both calls. Its
    // content is not used; what counts is the return value 1, as inet_pton gives 0 for text that
    // does not parse.
    unsigned char buffer[16];
    if (inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1) return text;
    return {};
}

void MainController::ReportExternalAddress() {
    if (Setting::ExternalAddressUrl.empty()) {
        base::LogInfo("external address: no service set, no report");
        return;
    }
    // Kept in a member because the answer arrives after this method has returned.
    m_addressRequest = engine::WebRequest::Get(Setting::ExternalAddressUrl);
    engine::LifeToken life = Life();
    // The callback captures the life token and not the panel. AddressOf needs no instance, so the
    // answer can be logged and checked even when the panel has gone; the report itself is sent
    // just while the panel lives and a NetManager exists.
    m_addressRequest->Send([life](engine::WebRequest& request) {
        if (!request.Error().empty()) {
            base::LogInfo("下载出错" + request.Error());
            return;
        }
        const std::string body = request.Text();
        base::LogInfo("&&&&&&&&&&&&&&" + body);
        // A third party's text: only one plain address goes on to our server.
        const std::string address = AddressOf(body);
        if (address.empty()) {
            base::LogInfo("external address: the answer is not one address: not sent");
            return;
        }
        if (!life.Alive() || !NetManager::Instance) return;
        SprotoType::UpLoadExternalIp::request report;
        report.ip(address);
        NetManager::Instance->Send(report);
    });
}
