// The forge page's behaviours in a whole client against the local test server, the symbols, extra
// rolls and chests set by the test's own answer to ForgeWeapon (139): the slot bar's states and
// value styles, the crown and its share button by channel, the extra roll, the ceilings, the
// forge counter's chest, the stops of automatic spinning, the closing refusals, a refusal after an
// unlock and a server that never answers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Format.h"
#include "commerce/ShopToggle.h"
#include "commerce/panels/ShopController.h"
#include "commerce/panels/WeaponInfo.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/PossessionRules.h"
#include "player/TechSystem.h"
#include "protocol/meta/techs.h"
#include "screens/heroes/InfoTowerController.h"
#include "screens/heroes/TechController.h"
#include "services/ChannelSdks.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/TipsLine.h"
#include "tests/commerce/panels/WeaponForgeParts.h"

namespace {

using testsupport::ScreenKit;
using IconState = WeaponValueIcon::IconState;

using forgetest::kPage;
using forgetest::kTower;
using forgetest::kWeapon;
// The slot bar beside the page, where the guides point into it.
const std::string kBar = "InfoTower/Window/WeaponInfo";
// The spin button carries both actions. With an opened slot selected it forges, and with the next
// locked slot selected it unlocks, as the last part of RefusalsAndSilenceFreeThePage relies on.
const std::string kSpin = kPage + "/Buttons/ButtonFunction";

// Each test gets its own client and page. OpenPage comes first in a test body, since it boots the
// kit and sets the page pointer that the helpers below use. Serve replaces the server's answer, a
// click on kSpin or ButtonAuto starts the forging, and SpinDone steps the client until the page is
// free again.
class WeaponForgeTest : public ::testing::Test {
protected:
    // The channel type is a static setting that outlives the fixture, so the destructor puts
    // Tavro_Android back for the tests that run afterwards in the same process.
    WeaponForgeTest() { Setting::ChannelType = ChannelType::Lan; }
    ~WeaponForgeTest() override { Setting::ChannelType = ChannelType::Tavro_Android; }

    // Boots, opens the tower's page and selects slot 1 (unlocked in the sample player).
    void OpenPage() {
        // The fatal assertions need a function that returns void, so the page is handed over
        // through the member and not as a result.
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        UIManager::CloseAll();
        kit.Step();
        ASSERT_TRUE(forgetest::GiveWeapon(kit));
        ASSERT_NE(kit.Open(UIPanel::InfoTower, {kTower}), nullptr);
        kit.Step();
        auto* tower = UIManager::Instance->GetUI<InfoTowerController>(UIPanel::InfoTower);
        ASSERT_NE(tower, nullptr);
        // WeaponPage() is cast down to WeaponInfo. Another type of page gives null here and is
        // caught by the next line.
        page = dynamic_cast<WeaponInfo*>(tower->WeaponPage());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(kit.Click("InfoTower/Window/Info/ButtonFunctionContainer/ButtonFunction"));
        kit.Step();
        // "Clone" without a number is slot 1, "Clone (1)" is slot 2 and so on. SelectedLevel()
        // counts from one as well, while WeaponValueIconList and m_tech_value count from zero.
        ASSERT_TRUE(kit.Click(kBar + "/List/Mask/Layout/Clone"));
        ASSERT_EQ(page->SelectedLevel(), 1);
        // The manual clock runs far ahead of the network's replies: no spin ends for want of one.
        page->ReplyLimit = 1e6f;
    }
    // The next replies: the symbols (none: refused), extra rolls, chests.
    void Serve(std::optional<std::vector<int64_t>> symbols, int64_t extra = 0, std::vector<int64_t> chests = {}) {
        // The handler runs long after Serve has returned, so it captures its arguments by value.
        // It stays in force for later requests too, which automatic spinning needs, until another
        // Serve replaces it.
        kit.game().Answer<SprotoType::ForgeWeapon>(
            [=](const server::Request&, const SprotoType::ForgeWeapon::request&) {
                SprotoType::ForgeWeapon::response reply;
                // An empty symbol list plays a refusal: the reply carries code 1 and goes back
                // without symbols, extra rolls or chests. With symbols the code is 0.
                reply.code(symbols->empty() ? 1 : 0);
                if (symbols->empty()) return reply;
                reply.slot_info(*symbols);
                reply.extra_roll_times(extra);
                std::vector<std::shared_ptr<SprotoType::player::Chest>> list;
                for (int64_t id : chests) {
                    auto chest = std::make_shared<SprotoType::player::Chest>();
                    chest->id(id);
                    list.push_back(chest);
                }
                reply.chests(list);
                return reply;
            });
    }
    // Gives false if the page is still busy at the limit. It watches the page's own flag, which is
    // not the same as the reels: after a timeout the reels may still turn when this flag is
    // already off.
    bool SpinDone() {
        return kit.StepUntil([&] { return !page->spinning; }, std::chrono::seconds(20));
    }
    std::vector<std::string> RedTips() const { return testsupport::RootRedTips(); }
    // Without any tip the result is an empty string, so a comparison with an expected text fails
    // plainly and back() is not called on an empty list.
    std::string LastRedTip() const {
        const auto tips = RedTips();
        return tips.empty() ? std::string() : tips.back();
    }
    static std::string Loc(const std::string& key) { return Corvane::UILocalize::Get(key); }
    // A reference to the model that TechSystem holds, not a copy: writes through it change the
    // player's weapon, and reads see what a finished forge has saved.
    TechModel& Weapon() { return *TechSystem::Instance->GetTechByType(kWeapon); }
    int64_t ForgeAfrica() { return PlayerSystem::Instance->m_player->playerData->basic()->forge_africa(); }
    // Sets the weapon's slot values and level and fills the page again.
    void Reload(int32_t level, std::vector<int32_t> values) {
        // A level of n means that n - 1 slots are open. Level 2 opens slot 1 alone, and level 4
        // opens slots 1 to 3 with slot 4 next to unlock.
        Weapon().m_tech_level = level;
        // All slots are emptied first, so a list shorter than that of the previous case leaves
        // none of its values behind.
        Weapon().m_tech_value = {};
        for (size_t i = 0; i < values.size(); ++i) Weapon().m_tech_value[i] = values[i];
        // The page shows the changed model only after it is filled again. That also moves the
        // selection to the next slot to unlock, so tests that want to forge slot 1 click it after
        // Reload.
        page->InitMyWeapon(kTower, page->curGrade);
    }

    ScreenKit kit;
    // Null until OpenPage has run. The fixture only borrows the page and does not delete it.
    WeaponInfo* page = nullptr;
};

TEST_F(WeaponForgeTest, TheBarsStatesSelectionAndValueStyles) {
    OpenPage();
    // Level 3 opens slots 1 and 2. Only slot 1 gets a value, so the two open slots must differ:
    // slot 1 is forged, slot 2 merely unlocked.
    TechModel model(kWeapon, 3);
    model.m_tech_value[0] = 40;
    WeaponValueBar& bar = *page->WeaponValueBarPart;
    bar.Init(model, 6, [](bool) {});
    const std::vector<IconState> want = {IconState::Forged, IconState::Unlocked, IconState::Locked,
                                         IconState::PreLocked, IconState::Hide};
    // The index is capped at 4, so slots 5 to 20 are all compared with the last entry, Hide.
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(bar.WeaponValueIconList[i]->state, want[std::min<size_t>(i, 4)]) << "slot " << i + 1;
    // Index 2 is slot 3, the next one to unlock. The bar selects it by itself, without a click.
    EXPECT_EQ(bar.Selected(), bar.WeaponValueIconList[2]);
    EXPECT_FALSE(kit.IsActive(kBar + "/List/Mask/Layout/Clone (4)"));
    // No slot allowed beyond the first: slot 2 is out of reach, the rest hidden.
    bar.Init(TechModel(kWeapon, 1), 1, [](bool) {});
    // Index 0 is slot 1. With level 1 and an allowance of 1 it cannot be unlocked, so it shows
    // RealLocked, slot 2 is hidden and nothing is selected.
    EXPECT_EQ(bar.WeaponValueIconList[0]->state, IconState::RealLocked);
    EXPECT_EQ(bar.WeaponValueIconList[1]->state, IconState::Hide);
    EXPECT_EQ(bar.Selected(), nullptr);

    WeaponValueIcon& icon = *bar.WeaponValueIconList[0];
    struct Style {
        int32_t value;
        std::string shown;
    };
    // The values sit on both sides of each border: 150 is the last of the first style, 151 and 299
    // are the ends of the second, and 300 starts the third. Zero means open but empty, and a
    // negative value means locked.
    for (const Style& s : {Style{150, "Value1"}, Style{151, "Value2"}, Style{299, "Value2"}, Style{300, "Value3"},
                           Style{0, "Unlock"}, Style{-1, "Locked"}}) {
        icon.SetValue(s.value);
        // All five parts are checked for each value, so a part left on from the previous value
        // fails the test as well.
        for (const char* part : {"Value1", "Value2", "Value3", "Unlock", "Locked"})
            EXPECT_EQ(kit.IsActive(kBar + "/List/Mask/Layout/Clone/" + part), s.shown == part)
                << s.value << " " << part;
        // Only the value styles have a percentage to read; zero and -1 show a part without a
        // number.
        if (s.value > 0) {
            EXPECT_EQ(kit.TextOf(kBar + "/List/Mask/Layout/Clone/" + s.shown + "/Text"), std::to_string(s.value) + "%");
        }
    }
}

TEST_F(WeaponForgeTest, ThreeCrownsShowTheShareButtonOnlyOnItsChannels) {
    OpenPage();
    struct Case {
        ChannelType channel;
        bool share;
    };
    // One page serves all the channels in turn, so each round has to undo what the round before
    // left: the slot's value and the share button.
    for (const Case& c : {Case{ChannelType::Lan, true}, Case{ChannelType::KelpraHTM_Android, true},
                          Case{ChannelType::KelpraHTM_Ios, true}, Case{ChannelType::Kelpra_Android, false},
                          Case{ChannelType::Tavro_Android, false}}) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        Setting::ChannelType = c.channel;
        // Empties slot 1 again. With the 450 of the previous round still in it, the spin would be
        // refused at the ceiling.
        Reload(2, {});
        ASSERT_TRUE(kit.Click(kBar + "/List/Mask/Layout/Clone"));
        Serve(std::vector<int64_t>{1, 1, 1});
        ASSERT_TRUE(kit.Click(kSpin));
        ASSERT_TRUE(SpinDone());
        EXPECT_TRUE(kit.IsActive(kPage + "/Roll/Tips3Crow"));
        EXPECT_EQ(kit.IsActive(kPage + "/Roll/ButtonShare"), c.share);
        // 450 lies above the highest ceiling of 300, so the slot cannot be forged further and its
        // button turns grey.
        EXPECT_TRUE(page->IsGreyed(page->SpinButton.get()));
        EXPECT_EQ(Weapon().m_tech_value[0], 450);  // 3 × 50, times 3
        // Switched off by hand, so that the next channel finds the button active only if the page
        // itself shows it.
        page->Button_Share->gameObject()->SetActive(false);
    }
}

TEST_F(WeaponForgeTest, AnExtraRollStopsOnSixesShowsTheSkullSpinsAgainAndSavesOnce) {
    OpenPage();
    // Read before the spin, because the check at the end is about the difference and not about the
    // sample's own number.
    const int64_t counter = ForgeAfrica();
    // One extra roll comes with the symbols in a single reply. The page first plays a stop on
    // three sixes and only then stops on the served 1, 2, 3.
    Serve(std::vector<int64_t>{1, 2, 3}, 1);
    ASSERT_TRUE(kit.Click(kSpin));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.IsActive(kPage + "/Roll/Tips3Skull"); }, std::chrono::seconds(20)));
    for (SlotMachineOneNode* reel : page->SlotMachine->SlotMachineNodes) EXPECT_EQ(reel->ResultSymbol(), 6);
    // Between the two stops the spin still counts as running and nothing is saved. A value other
    // than 0 here would mean that the skull stop had been saved as a forge.
    EXPECT_TRUE(page->spinning);
    EXPECT_EQ(Weapon().m_tech_value[0], 0);
    // The skull goes away before the reels start again, so their state is read only after it is
    // hidden.
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.IsActive(kPage + "/Roll/Tips3Skull"); }));
    EXPECT_TRUE(page->SlotMachine->IsSpinning());
    ASSERT_TRUE(SpinDone());
    // The reels now stand on the served symbols, reel i on symbol i + 1.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(page->SlotMachine->SlotMachineNodes[i]->ResultSymbol(), static_cast<int32_t>(i) + 1);
    // The symbols 1, 2 and 3 are worth 50, 20 and 10, which makes 80. They differ, so the sum is
    // not tripled.
    EXPECT_EQ(Weapon().m_tech_value[0], 80);
    // One forge counted (the sample counter's threshold is 5 at this museum level).
    EXPECT_EQ(ForgeAfrica(), counter + 1);
}

TEST_F(WeaponForgeTest, CeilingsRefuseTheSpinWithTheirTips) {
    OpenPage();
    // The sample museum level 3 opens the last tier: its ceiling is 300 itself.
    ASSERT_EQ(page->WeaponMaxValue(), 300);
    // The tip's number follows the tier that the museum level opens, so it changes together with
    // the ceiling.
    ASSERT_EQ(page->WeaponHotTips(), "UI_Strengthen_Tips_Hot3");
    struct Case {
        int64_t museumLevel;
        int32_t value;
        std::string tip;
    };
    // Level 1 opens the first tier (a ceiling of 150); level 0 reaches no OpenSlotMax element and
    // takes the first tier as well.
    for (const Case& c : {Case{1, 300, Loc("UI_MagnificationMax")}, Case{1, 150, Loc("UI_Strengthen_Tips_Hot1")},
                          Case{1, 200, Loc("UI_Strengthen_Tips_Hot1")}, Case{0, 150, Loc("UI_Strengthen_Tips_Hot1")}}) {
        SCOPED_TRACE(c.museumLevel);
        // The museum level is changed in the model directly. The page works out its ceiling when
        // asked, so no new fill is needed before the next check.
        MuseumSystem::Instance->museum->level(c.museumLevel);
        ASSERT_EQ(page->WeaponMaxValue(), 150);
        EXPECT_EQ(page->WeaponHotTips(), "UI_Strengthen_Tips_Hot1");
        // The first case shows the order of the checks: 300 is also above the ceiling of 150, yet
        // the tip for the overall maximum wins. The second shows that a value equal to the ceiling
        // is refused already.
        Reload(2, {c.value});
        ASSERT_TRUE(kit.Click(kBar + "/List/Mask/Layout/Clone"));
        // Counted before the click, so that the comparison below shows that the refusal sent
        // nothing to the server.
        const size_t sent = kit.RequestsOf(SprotoType::ForgeWeapon::Tag).size();
        ASSERT_TRUE(kit.Click(kSpin));
        EXPECT_EQ(LastRedTip(), c.tip) << c.value;
        EXPECT_FALSE(page->spinning);
        // A few frames pass before the count is compared, so a request sent with a delay would
        // show up too.
        kit.Step(3);
        EXPECT_EQ(kit.RequestsOf(SprotoType::ForgeWeapon::Tag).size(), sent);
        // The hint about the tier is of use only while a higher tier could raise the ceiling. At
        // 300 it is hidden.
        EXPECT_EQ(kit.IsActive(kPage + "/TipsHot"), c.value != 300);
    }
}

TEST_F(WeaponForgeTest, TheForgeCounterAtItsThresholdAndWithoutOne) {
    OpenPage();
    // Read while the sample museum level still applies. The first case needs the number for its
    // start value and its text; in the second case there is no such target.
    const std::optional<int64_t> target = page->MaxForgeAfrica();
    ASSERT_TRUE(target);
    struct Case {
        const char* name;
        int64_t museumLevel;
        int64_t counted;               // the counter before the spin
        std::vector<int64_t> symbols;  // (1, 1, 1) reaches the ceiling: auto spin stops there
        int64_t countedAfter;
        bool chest;
        std::string counter;
        float fill;
    };
    // In the first case the symbols give 10 + 20 + 10 = 40, far below the pause value of 150, so
    // it is the reached threshold that ends automatic spinning. In the second the ceiling ends it.
    const Case cases[] = {
        {"the threshold reached: reset, the chests",
         3,
         *target - 1,
         {3, 2, 3},
         0,
         true,
         "0/" + std::to_string(*target),
         0.0f},
        // Level 0 reaches no OpenAfrica element: no target, nothing to open, an empty slider.
        {"no threshold: counted, no chest", 0, 3, {1, 1, 1}, 4, false, "4/0", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MuseumSystem::Instance->museum->level(c.museumLevel);
        Reload(2, {});
        ASSERT_TRUE(kit.Click(kBar + "/List/Mask/Layout/Clone"));
        // Set after the refill and before the start. From one below the target, a single forge
        // reaches it and the counter returns to 0; from 3 it simply becomes 4.
        PlayerSystem::Instance->m_player->playerData->mutable_basic().forge_africa(c.counted);
        // Both cases are served the same chest, 503, so whether the chest screen opens depends on
        // the counter and not on the reply.
        Serve(c.symbols, 0, {503});
        // The button only opens the settings; ButtonStart then begins the automatic spinning.
        ASSERT_TRUE(kit.Click(kPage + "/Buttons/ButtonAuto"));
        ASSERT_TRUE(kit.Click(kPage + "/AutoSetting/ButtonStart"));
        ASSERT_TRUE(page->AutoSpin());
        ASSERT_TRUE(SpinDone());
        EXPECT_EQ(ForgeAfrica(), c.countedAfter);
        EXPECT_FALSE(page->AutoSpin());
        if (c.chest) {
            EXPECT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Chest); }));
        } else {
            // Something that must not happen cannot be waited for, so a fixed ten frames pass
            // before the check.
            kit.Step(10);
            EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));
        }
        EXPECT_EQ(kit.TextOf(kPage + "/Africa/Value"), c.counter);
        EXPECT_FLOAT_EQ(kit.Find(kPage + "/Africa/Slider")->GetComponent<engine::Slider>()->value(), c.fill);
        // Closed before the next case, whose check for an open chest screen would otherwise see
        // this one.
        UIManager::Close(UIPanel::Chest);
        kit.Step();
    }
}

TEST_F(WeaponForgeTest, AutoSpinStopsAtThePauseThresholdOnShortageAndAtTheCeiling) {
    OpenPage();
    // The first pause threshold is 150: (3, 2, 3) gives 40 and goes on, (1, 1, 1) gives 450 and stops.
    PlayerSystem::Instance->m_player->playerData->mutable_basic().forge_africa(-100);
    // The counter starts at -100, so the few forges of this test stay well below its threshold and
    // no chest ends the automatic spinning early.
    Serve(std::vector<int64_t>{3, 2, 3});
    ASSERT_TRUE(kit.Click(kPage + "/Buttons/ButtonAuto"));
    ASSERT_TRUE(kit.IsActive(kPage + "/AutoSetting"));
    ASSERT_TRUE(kit.Click(kPage + "/AutoSetting/ButtonStart"));
    EXPECT_TRUE(page->AutoSpin());
    EXPECT_TRUE(kit.IsActive(kPage + "/AutoSpin"));
    // No close while spinning on its own.
    page->OnClickClose();
    EXPECT_EQ(LastRedTip(), Loc("UI_Automaticing"));
    EXPECT_TRUE(page->IsShown());
    // A second request shows that the first result, 40, did not stop the spinning: the page
    // pressed again by itself.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(SprotoType::ForgeWeapon::Tag).size() >= 2; },
                              std::chrono::seconds(20)));
    EXPECT_TRUE(page->AutoSpin());
    // The answer changes while the page keeps spinning. Replies made from here on bring three
    // crowns, and the first of them ends the run.
    Serve(std::vector<int64_t>{1, 1, 1});
    // Waits for the automatic mode and not for a single spin, since the mode may last over several
    // spins.
    ASSERT_TRUE(kit.StepUntil([&] { return !page->AutoSpin(); }, std::chrono::seconds(20)));
    EXPECT_EQ(Weapon().m_tech_value[0], 450);
    EXPECT_FALSE(kit.IsActive(kPage + "/AutoSpin"));

    // Items run short: the next press is refused with "Shop_Goods1" and auto spin goes off.
    Reload(2, {});
    ASSERT_TRUE(kit.Click(kBar + "/List/Mask/Layout/Clone"));
    // Item 1 is the crystals that a spin costs. With none left, the start is refused at once: the
    // tip, the mode and the spin are all checked without a further frame.
    ItemSystem::Instance->SetItemCount(1, 0);
    ASSERT_TRUE(kit.Click(kPage + "/Buttons/ButtonAuto"));
    ASSERT_TRUE(kit.Click(kPage + "/AutoSetting/ButtonStart"));
    EXPECT_EQ(LastRedTip(), Loc("Shop_Goods1"));
    EXPECT_FALSE(page->AutoSpin());
    EXPECT_FALSE(page->spinning);
}

TEST_F(WeaponForgeTest, RefusalsAndSilenceFreeThePage) {
    OpenPage();
    // No close while a spin runs.
    page->ReplyLimit = WeaponInfo::kReplyLimitDefault;
    // The server holds back its reply, so the page stays in the middle of a spin. The normal reply
    // limit is back in force, because this test is about that limit running out.
    kit.game().WithholdTag(SprotoType::ForgeWeapon::Tag);
    const int32_t crystals = ItemSystem::Instance->GetItemCount(1);
    ASSERT_TRUE(kit.Click(kSpin));
    // The 10 crystals are taken at the click, before any reply.
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(1), crystals - 10);
    page->OnClickClose();
    EXPECT_EQ(LastRedTip(), Loc("UI_Invalid"));
    // While a spin runs, this cover lies over the slot list and catches the click, with a tip of
    // its own that differs from the one for closing.
    EXPECT_TRUE(kit.Click(kPage + "/ListBlock"));
    EXPECT_EQ(LastRedTip(), Loc("UI_Invalid_1"));
    // The server stays silent: the spin ends after the limit, the costs stay taken.
    kit.StepSeconds(WeaponInfo::kReplyLimitDefault - 1);
    // One second before the limit the page must still be waiting; SpinDone then crosses the limit.
    EXPECT_TRUE(page->spinning);
    ASSERT_TRUE(SpinDone());
    // The reels stop where they are, within a pass of their strips.
    EXPECT_TRUE(kit.StepUntil([&] { return !page->SlotMachine->IsSpinning(); }));
    // The timeout gives nothing back, and the cover over the slot list is gone, so the page can be
    // used again.
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(1), crystals - 10);
    EXPECT_FALSE(kit.IsActive(kPage + "/ListBlock"));
    // The reply that comes after all changes nothing.
    kit.game().ReleaseTag(SprotoType::ForgeWeapon::Tag);
    // Waits until the held reply has gone out, then lets six more seconds pass, enough time for a
    // wrongly accepted result to reach the slot.
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::ForgeWeapon::Tag, 1));
    kit.StepSeconds(6);
    EXPECT_EQ(Weapon().m_tech_value[0], 0);
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(1), crystals - 10);
    EXPECT_FALSE(page->spinning);

    // A refusal after an unlock changes nothing: the unlock does not wait for symbols.
    ASSERT_TRUE(kit.Click(kBar + "/List/Mask/Layout/Clone (1)"));
    ASSERT_EQ(page->SelectedLevel(), 2);
    // An empty list makes the server refuse. Slot 2 is the next to unlock, so this click unlocks
    // instead of forging.
    Serve(std::vector<int64_t>{});
    const int32_t before = ItemSystem::Instance->GetItemCount(1);
    ASSERT_TRUE(kit.Click(kSpin));
    ASSERT_TRUE(SpinDone());
    // The level has risen from 2 to 3 in spite of the refusal, and the cost is taken once. The
    // frames that follow show that the refusal undoes neither.
    EXPECT_EQ(Weapon().m_tech_level, 3);
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(1), before - 10);
    kit.Step(5);
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(1), before - 10);
}

TEST_F(WeaponForgeTest, TheShareLinkArrivesEscaped) {
    // Created before the page opens, so that it is already recording when the share call is made.
    SdkTrace trace;
    OpenPage();
    // Called directly, because the share button is visible only after three crowns.
    page->OnClickShare();
    bool found = false;
    // rfind with position 0 looks at the start of the line only, so a line that merely mentions
    // the call further on does not count.
    for (const std::string& line : trace.Lines())
        if (line.rfind("Facebook.ShareLink(", 0) == 0) {
            found = true;
            // The space, "&" and "#" of the description must arrive as %20, %26 and %23. A bare
            // "&" would begin a new parameter and a bare "#" would cut off the rest of the query.
            EXPECT_NE(line.find("https://example.invalid/weapon/301.png&des=Forged%20%26%20ready%20%231&title="),
                      std::string::npos)
                << line;
            EXPECT_NE(line.find("测试Title, 测试内容"), std::string::npos) << line;
        }
    EXPECT_TRUE(found);
}

TEST_F(WeaponForgeTest, ASlotPastTheTowersAllowanceNamesTheTowerLevelItNeeds) {
    OpenPage();
    TechModel* tower = TechSystem::Instance->GetTechByType(page->techDefine->TechType);
    ASSERT_NE(tower, nullptr);
    tower->m_tech_level = 2;  // five slots: three forged, the fourth the next to unlock
    // Level 4 opens slots 1 to 3, all forged, and leaves slot 4 selected as the next to unlock.
    Reload(4, {10, 10, 10});
    ASSERT_EQ(page->maxWeaponLevel(), 5);
    ASSERT_EQ(page->SelectedLevel(), 4);
    // The tower drops below the slot (three slots): its first allowance of 4 or more is level 2.
    tower->m_tech_level = 1;
    // The page keeps its own copy of the tower level, so both are lowered by hand. The page is not
    // refilled, which leaves the selection on slot 4.
    page->towerLevel = 1;
    // Switched on first, so that the check below shows the refusal turning it off.
    page->SetAutoSpin(true);
    const size_t sent = kit.RequestsOf(SprotoType::ForgeWeapon::Tag).size();
    page->OnClickSpin();  // as the auto spin presses it (its stop button covers the spin button)
    // The tip names level 2, the tower level that is needed, and not the slot number or the
    // present level 1.
    EXPECT_EQ(LastRedTip(), Corvane::UILocalize::Get("UI_StrengWeapon_NeedLv", 2));
    EXPECT_FALSE(page->AutoSpin());
    EXPECT_FALSE(page->spinning);
    kit.Step(3);
    EXPECT_EQ(kit.RequestsOf(SprotoType::ForgeWeapon::Tag).size(), sent);
}

TEST_F(WeaponForgeTest, TheTipsPointAtTheNextUnlockThenAtAnEmptySlotOnlyPastTheirCheckPoint) {
    OpenPage();
    const int32_t slots = page->maxWeaponLevel();
    // Slot 2 is emptied below, so the list needs at least two values, which means a level limit of
    // three or more.
    ASSERT_GE(slots, 3);
    struct Case {
        const char* name;
        int32_t level;
        std::vector<int32_t> values;
        bool tips, unlock, slot;
    };
    // At the highest level, slots, there are slots - 1 open ones, and each gets 10. The copy then
    // has a zero at index 1, so slot 2 is open but empty.
    std::vector<int32_t> full(static_cast<size_t>(slots - 1), 10);
    std::vector<int32_t> gap = full;
    gap[1] = 0;
    for (const Case& c : {Case{"a slot still to unlock", 2, {10}, true, true, false},
                          Case{"all unlocked, one empty", slots, gap, true, false, true},
                          Case{"all unlocked and forged", slots, full, false, false, false}}) {
        SCOPED_TRACE(c.name);
        Reload(c.level, c.values);
        EXPECT_EQ(kit.IsActive(kPage + "/Tips"), c.tips);
        // The two hints are read only when their parent is shown; in the last case the parent is
        // hidden.
        if (c.tips) {
            EXPECT_EQ(kit.IsActive(kPage + "/Tips/Unlock"), c.unlock);
            EXPECT_EQ(kit.IsActive(kPage + "/Tips/Slot"), c.slot);
        }
    }
    // With the guides on, nothing points before check point 202 is passed.
    Setting::CloseGuide = false;
    const table::CheckPointDefine* point = ResManager::Config->GetBaseCheckPointDefine(202);
    // This must hold for the last check to mean anything. A check point without a row counts as
    // not passed.
    ASSERT_FALSE(point && PveSystem::Instance->IsPassedPve(point->id));
    // The same state as in the first case, where the hint was shown, so only the guide setting
    // makes the difference.
    Reload(2, {10});
    EXPECT_FALSE(kit.IsActive(kPage + "/Tips"));
}

TEST_F(WeaponForgeTest, GradesSwitchTheGrowthTextsAndAGradeWithoutARowLeavesThem) {
    OpenPage();
    // The two slots add up to 60, the total that is passed to WeaponGrowValue below.
    Reload(3, {40, 20});
    const table::Config& config = *ResManager::Config;
    const int32_t grade = page->curGrade;
    const table::TowerDefine* next = config.GetTowerByTypeAndLevel(kTower, grade + 1);
    // Without a second grade in the sample tables the click would lead nowhere and the row could
    // not be read.
    ASSERT_NE(next, nullptr) << "the sample tower has a second grade";
    ASSERT_TRUE(kit.Click(kPage + "/Info/ButtonNext"));
    EXPECT_EQ(page->curGrade, grade + 1);
    EXPECT_EQ(kit.TextOf(kPage + "/Info/Standard"), std::to_string(next->WeaponFocus));
    EXPECT_EQ(kit.TextOf(kPage + "/Info/AddedAttack"), base::Format("{0}", page->weaponGrowValue()));
    // The text was compared with the page's own number; here that number is compared with the rule
    // itself, from the new grade's WeaponFocus and the total of 60.
    EXPECT_DOUBLE_EQ(page->weaponGrowValue(), player::WeaponGrowValue(next->WeaponFocus, 60));
    // Down past the first grade: no row, the texts stay as they were.
    const std::string standard = kit.TextOf(kPage + "/Info/Standard");
    page->SetCurGrade(0);
    // The grade itself does change to 0. Only the texts keep the values of the last grade that had
    // a row.
    EXPECT_EQ(page->curGrade, 0);
    EXPECT_EQ(kit.TextOf(kPage + "/Info/Standard"), standard);
}

TEST_F(WeaponForgeTest, TheCrystalButtonOpensTheShopOnItsCrystalTab) {
    OpenPage();
    ASSERT_TRUE(kit.Click(kPage + "/Costs/ButtonCrystal"));
    kit.Step();
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::Shop));
    // An open shop is not enough: the tab it was asked to open travels in the screen's arguments.
    EXPECT_EQ(UIManager::Instance->GetUI<ShopController>(UIPanel::Shop)->args.toggle, ShopToggle::Crystal);
}

TEST_F(WeaponForgeTest, AnotherPlayersWeaponShowsItsLevelValueAndBothHeads) {
    OpenPage();
    // The 4 is the forge level, shown as 4 - 1 = "+3". The 42 is shown as it is, the empty list
    // leaves the weapon's value at 0, and the final 1 is the weapon's level.
    page->InitOtherWeapon(kTower, kWeapon, 4, 42, {}, 1);
    EXPECT_EQ(page->weaponModel.m_tech_level, 1);
    EXPECT_EQ(page->weaponValue, 0);
    EXPECT_EQ(kit.TextOf(kPage + "/Info/ForgeLevelPlus"), "+3");
    EXPECT_EQ(kit.TextOf(kPage + "/Info/AddedAttack"), "42");
    const std::string level = Corvane::UILocalize::Get("Tech_U_level", 1);
    EXPECT_EQ(kit.TextOf(kPage + "/Info/Level"), level);
    EXPECT_EQ(kit.TextOf(kPage + "/Roll/Weapon/Level"), level);
    EXPECT_EQ(kit.TextOf(kPage + "/Roll/Weapon/Name"), kit.TextOf(kPage + "/Info/Name"));
    // Two empty names would also be equal, so the name is checked for content separately.
    EXPECT_FALSE(kit.TextOf(kPage + "/Roll/Weapon/Name").empty());
    EXPECT_FALSE(kit.IsActive(kPage + "/Roll/Tips3Crow"));
}

TEST_F(WeaponForgeTest, TheWeaponsModelIsLoadedOnceAndHiddenOnExit) {
    OpenPage();
    // The sample set packages no weapon model: nothing is made, and the miss is kept, not retried.
    EXPECT_EQ(page->ModelDic.count(kWeapon), 1u);
    // Read after the count, because operator[] would itself insert a null entry for a missing key.
    EXPECT_EQ(page->ModelDic[kWeapon], nullptr);
    EXPECT_EQ(page->ModelParent->childCount(), 0);

    const std::string path = "UI/3dicon/" + page->weaponDefine->Model;
    engine::GameObject* source = engine::GameObject::Create("Tech_3011");
    // The source is inactive, so an active model further down is the page's doing.
    source->SetActive(false);
    engine::Resources::Add(path, std::make_shared<engine::PrefabAsset>("Tech_3011", source));
    // The remembered miss has to be removed, or the page would not look for the newly added model.
    page->ModelDic.clear();
    page->Exit();
    page->Show(kTower);
    ASSERT_EQ(page->ModelDic.count(kWeapon), 1u);
    engine::GameObject* model = page->ModelDic[kWeapon];
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(model->transform()->parent(), page->ModelParent->transform());
    // Exit hides the model but keeps it, and the next Show makes the same object visible again, so
    // the parent still has a single child.
    page->Exit();
    EXPECT_FALSE(model->activeSelf());
    page->Show(kTower);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(page->ModelParent->childCount(), 1) << "loaded once";
    // The added model sits in a static registry, so it is removed to leave later tests with the
    // plain sample set.
    engine::Resources::Clear();
}

TEST_F(WeaponForgeTest, TheScreenSwitchesBackOnExitAndTheUnlockPanelSlides) {
    OpenPage();
    auto* tower = UIManager::Instance->GetUI<InfoTowerController>(UIPanel::InfoTower);
    // One clip serves both directions, so the sign of its speed tells whether the page is coming
    // in or going out.
    engine::AnimationState* state = tower->m_anim->GetState(InfoTowerController::kSwitchClip);
    ASSERT_NE(state, nullptr);
    EXPECT_GT(state->speed, 0) << "the page came in forwards";
    EXPECT_TRUE(page->UnlockInfoIn() == false) << "slot 1 is open: the unlock panel is out";
    ASSERT_TRUE(kit.Click(kBar + "/List/Mask/Layout/Clone (1)"));
    EXPECT_TRUE(page->UnlockInfoIn()) << "slot 2 is the next to unlock";
    ASSERT_TRUE(kit.Click(kBar + "/List/Mask/Layout/Clone"));
    EXPECT_FALSE(page->UnlockInfoIn());

    ASSERT_TRUE(kit.Click(kPage + "/ButtonClose"));
    EXPECT_FALSE(page->IsShown());
    EXPECT_FALSE(kit.IsActive(kBar)) << "the bar goes with the page";
    EXPECT_LT(state->speed, 0) << "backwards from its end";
    // A second gives the clip time to run back, so it must have stopped by itself by then.
    kit.StepSeconds(1);
    EXPECT_FALSE(tower->m_anim->IsPlaying(InfoTowerController::kSwitchClip)) << "and stopped at its start";
}

TEST_F(WeaponForgeTest, ASavedForgeRefreshesTheTechScreensTowerCells) {
    OpenPage();
    ASSERT_NE(kit.Open(UIPanel::Tech), nullptr);
    kit.Step();
    auto* tech = UIManager::Instance->GetUI<TechController>(UIPanel::Tech);
    TechUnlockTowerIcon* cell = nullptr;
    // The map may hold empty entries, so each icon is checked before its type is read.
    for (const auto& [type, icon] : tech->TowerPage->m_unlock_techs)
        if (icon && icon->m_tech_type == page->techDefine->TechType) cell = icon;
    ASSERT_NE(cell, nullptr) << "the tower's cell on the tech screen";
    // The sample tower names no weapon of its own: the cell shows 3011's value from here on.
    ResManager::Config->_tech_types.at(page->techDefine->TechType)->ControlWeapon = kWeapon;
    // Three equal symbols worth 20 each give 60, tripled to 180.
    Serve(std::vector<int64_t>{2, 2, 2});
    // Called directly, because the tech screen was opened after the forge page. Its cell has to
    // follow the save without being opened again.
    page->OnClickSpin();
    ASSERT_TRUE(SpinDone());
    ASSERT_EQ(Weapon().m_tech_value[0], 180);
    EXPECT_EQ(cell->m_text_forge->text(), std::to_string(Weapon().SumTechValue()) + "%");
}

}  // namespace
