// The museum screen in a whole client booted against the local test server over real TCP on
// 127.0.0.1 (the sample player: museum level 3 with 1,000 experience, statues 10001 and 10004
// placed, 10005 waiting, facilities 1 to 3, 5 and 14): its buttons pressed and its drop icons
// tapped as a finger would, texts read back, the game clock driven by the kit's frames. The
// client's own museum record is shaped where a case needs another state.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/GameTime.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "modes/PveSystem.h"
#include "museum/MuseumRules.h"
#include "museum/MuseumSystem.h"
#include "museum/map/MuseumMap.h"
#include "museum/panels/MuseumController.h"
#include "museum/panels/MuseumPopups.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/museum.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;
using sp = SprotoType::player;

constexpr int32_t kSilver = 5, kExpCard = 7, kRandomChest = 502;

using LogLines = base::LogCapture;

int32_t GameTimeNow() { return GameTime::GameSystemTime(); }
int32_t PveReach() { return PveSystem::Instance ? PveSystem::Instance->LastReachLevel() : 0; }

class MuseumScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        museum = MuseumSystem::Instance;
        ASSERT_NE(museum, nullptr);
        UIManager::CloseAll();
        kit.Step();
    }
    // The screen closes (and its map unloads) before the client goes, also after a failure.
    void TearDown() override {
        if (UIManager::Instance) UIManager::CloseAll();
        kit.Step();
    }

    // Opens the screen and waits for the map's tourists.
    MuseumController* Open(bool waitTourists = true) {
        kit.Open(UIPanel::Museum);
        kit.Step();
        MuseumController* screen = MuseumController::Instance;
        if (!screen) return nullptr;
        if (waitTourists) {
            EXPECT_TRUE(kit.StepUntil([&] { return !screen->map->m_touristsList.empty(); }));
        }
        return screen;
    }
    // A drop of the item by the museum manager, and its icon.
    engine::GameObject* Drop(MuseumController& screen, int32_t item, int32_t count, int32_t& id) {
        museum->TouristDropDirect(0, item, count);
        id = screen.dropItemMap_.empty() ? 0 : screen.dropItemMap_.rbegin()->first;
        return screen.dropItemMap_.empty() ? nullptr : screen.dropItemMap_.rbegin()->second.icon;
    }
    // Taps the icon; true when the finger reached it.
    bool Tap(engine::GameObject* icon) { return icon && kit.Click(*icon); }
    std::vector<std::string> Texts(int tag) const {
        std::vector<std::string> out;
        for (const auto& r : kit.RequestsOf(tag)) out.push_back(r.text);
        return out;
    }
    // The distinct texts of a label over the seconds, in order.
    std::vector<std::string> Watch(const std::string& path, double seconds) {
        std::vector<std::string> seen{kit.TextOf(path)};
        for (double t = 0; t < seconds; t += 0.05) {
            kit.Step();
            if (kit.TextOf(path) != seen.back()) seen.push_back(kit.TextOf(path));
        }
        return seen;
    }
    int32_t Spawned(const char* pool) const {
        engine::SpawnPool* p = engine::PoolManager::Get(pool);
        return p ? p->spawnedCount() : 0;
    }

    ScreenKit kit;
    MuseumSystem* museum = nullptr;
};

TEST_F(MuseumScreenTest, PickUpsGoInOneBatchOnceTheFirstIsOldEnoughOrAtTheClose) {
    MuseumController* screen = Open();
    ASSERT_NE(screen, nullptr);
    int32_t a = 0, b = 0;
    // At the start of a game second, so that the second tap is 1 s later in whole seconds too.
    const int32_t second = GameTimeNow();
    ASSERT_TRUE(kit.StepUntil([&] { return GameTimeNow() != second; }));
    ASSERT_TRUE(Tap(Drop(*screen, kSilver, 10, a)));
    kit.StepSeconds(1);
    ASSERT_TRUE(Tap(Drop(*screen, kSilver, 20, b)));
    EXPECT_EQ(screen->dropItemMap_.size(), 0u) << "both icons gone at their taps";
    EXPECT_EQ(screen->pickupItemCache_.size(), 2u) << "held while the first is not 2 s old";
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(1408).empty(); }));
    kit.Step(5);
    ASSERT_EQ(kit.RequestsOf(1408).size(), 1u);
    const std::string batch = kit.RequestsOf(1408)[0].text;
    EXPECT_NE(batch.find("count:10;"), std::string::npos) << batch;
    EXPECT_NE(batch.find("count:20;"), std::string::npos) << batch;
    EXPECT_LT(batch.find("count:10;"), batch.find("count:20;")) << "in pick-up order";

    // One more, then the close: it goes at once, with the tourists' stop after it.
    int32_t c = 0;
    ASSERT_TRUE(Tap(Drop(*screen, kSilver, 30, c)));
    UIManager::Close(UIPanel::Museum);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(1408).size() == 2 && !kit.RequestsOf(1407).empty(); }));
    EXPECT_NE(kit.RequestsOf(1408)[1].text.find("count:30;"), std::string::npos);
}

TEST_F(MuseumScreenTest, SilverAndExperienceFlyTheirIconsIntoTheCounters) {
    MuseumController* screen = Open();
    ASSERT_NE(screen, nullptr);
    const int32_t old = ItemSystem::Instance->GetItemCount(kSilver);
    int32_t id = 0;
    // The flights' lengths are drawn: a seed that lands the two icons in different frames.
    engine::Random::InitState(7);
    ASSERT_TRUE(Tap(Drop(*screen, kSilver, 25, id)));
    EXPECT_EQ(Spawned("silver"), 2) << "one icon per 10 silver";
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(kSilver), old + 25) << "credited at the tap";
    EXPECT_EQ(Watch("Museum/TopRight/LootBar/Coin/Frame/Count", 4),
              (std::vector<std::string>{std::to_string(old), std::to_string(old + 12), std::to_string(old + 25)}));

    struct Case {
        int32_t count, icons;
    };
    for (const Case& c : {Case{3, 3}, Case{50, 10}}) {
        const int32_t before = Spawned("experience");
        ASSERT_TRUE(Tap(Drop(*screen, kExpCard, c.count, id)));
        EXPECT_EQ(Spawned("experience") - before, c.icons) << c.count;
        kit.StepSeconds(3);
    }
    // The counter counts up to the record's experience once the icons arrived.
    kit.StepSeconds(6);
    EXPECT_EQ(kit.TextOf("Museum/TopLeft/ButtonPlayer/ExpFrame/Exp"), std::to_string(museum->museum->exp()) + "/1500");

    // A collection that gives no experience (under 10 silver) flies none; the silver counts up.
    museum->museum->collect_time(GameTimeNow() - 10);
    const int32_t expIcons = Spawned("experience");
    const int32_t held = ItemSystem::Instance->GetItemCount(kSilver);
    ASSERT_TRUE(kit.Click("Museum/BottomRight/ButtonCollect"));
    const int32_t got = ItemSystem::Instance->GetItemCount(kSilver) - held;
    ASSERT_GT(got, 0);
    ASSERT_LT(got, 10);
    EXPECT_EQ(Spawned("experience"), expIcons);
    EXPECT_EQ(Watch("Museum/TopRight/LootBar/Coin/Frame/Count", 4).back(), std::to_string(held + got));
}

TEST_F(MuseumScreenTest, ARandomChestIsOpenedAtOnceAndTheScreenComesBackAfterIt) {
    MuseumController* screen = Open();
    ASSERT_NE(screen, nullptr);
    int32_t id = 0;
    ASSERT_TRUE(Tap(Drop(*screen, kRandomChest, 1, id)));
    ASSERT_TRUE(kit.StepUntil([&] { return UIManager::IsOpened(UIPanel::Chest); }));
    ASSERT_EQ(kit.RequestsOf(1409).size(), 1u);
    EXPECT_NE(kit.RequestsOf(1409)[0].text.find("type:502;"), std::string::npos);
    EXPECT_FALSE(kit.IsActive("UIRoot/SortedPanel/Waiting")) << "the reply lowered the indicator";
    EXPECT_FALSE(screen->gameObject()->activeSelf()) << "hidden under the chest";
    kit.StepSeconds(3);
    EXPECT_TRUE(kit.RequestsOf(1408).empty()) << "a chest is never batched";
    UIManager::Close(UIPanel::Chest);
    kit.Step();
    EXPECT_TRUE(screen->gameObject()->activeSelf()) << "back when the chest panel closed";

    // A reply without a chest still lowers the indicator and credits nothing.
    UIManager::Instance->SetActiveWaiting(true);
    const int32_t chests = ItemSystem::Instance->GetItemCount(kRandomChest);
    museum->HandleMuseumOpenRandomChest(SprotoType::MuseumOpenRandomChest::response{});
    EXPECT_FALSE(kit.IsActive("UIRoot/SortedPanel/Waiting"));
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(kRandomChest), chests);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));
}

TEST_F(MuseumScreenTest, TheSilverStoreShowsItsFillIconAndFullTime) {
    MuseumController* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    const int32_t capacity = museum->GetSilverCapacity();
    ASSERT_GE(capacity, 1);
    auto shownIcon = [&] {
        for (int i = 0; i < 4; ++i)
            if (kit.IsActive("Museum/BottomRight/ButtonCollect/Icons/Icon" + std::to_string(i))) return i;
        return -1;
    };
    // Tenths of the store (as whole tenths) and the icon each shows.
    struct Case {
        int32_t tenths, icon;
    };
    for (const Case& c : {Case{0, -1}, Case{2, 0}, Case{5, 1}, Case{8, 2}, Case{9, 3}, Case{10, 3}}) {
        // The collection time that leaves that many tenths stored now.
        const int32_t now = GameTimeNow();
        bool found = false;
        for (int32_t back = 0; back < 400000 && !found; back += 10) {
            museum->museum->collect_time(now - back);
            const int32_t stored = museum->CollectSilver(now, true);
            found = (back >= 10 || c.tenths == 0) && std::min(10, stored * 10 / capacity) == c.tenths;
        }
        ASSERT_TRUE(found) << c.tenths;
        kit.Step();
        EXPECT_EQ(shownIcon(), c.icon) << c.tenths << " tenths";
    }
    EXPECT_FALSE(kit.TextOf("Museum/TopLeft/Capacity/FullTime").empty());

    // A collection within 10 s of the last sends nothing.
    museum->museum->collect_time(GameTimeNow() - 3);
    ASSERT_TRUE(kit.Click("Museum/BottomRight/ButtonCollect"));
    kit.Step(5);
    EXPECT_TRUE(kit.RequestsOf(1405).empty());

    // Without statues and with the window at level 0 there is no output: no full time.
    museum->museum->mutable_statues().clear();
    museum->museum->mutable_facilities()[3]->level(0);
    kit.Step();
    EXPECT_EQ(museum->SilverOutput(), 0.0f);
    EXPECT_EQ(kit.TextOf("Museum/TopLeft/Capacity/FullTime"), "");
    EXPECT_EQ(kit.TextOf("Museum/WinUpList/Window/FullTime"), "");
}

TEST_F(MuseumScreenTest, FacilityUpgradesAskOnlyForCrystalOrStardust) {
    MuseumController* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    auto own = [&](int32_t type, int32_t level) {
        auto f = std::make_shared<sp::Museum::Facility>();
        f->type(type);
        f->level(level);
        museum->museum->mutable_facilities()[type] = f;
    };
    own(8, 1);  // next: 20 crystals and 5 stardust
    own(6, 1);  // next: 30 crystals, museum level 4
    ItemSystem::Instance->AddItem(1, 100, false);
    ItemSystem::Instance->AddItem(2, 10, false);
    ItemSystem::Instance->AddItem(kSilver, 5000, false);
    ASSERT_TRUE(kit.Click("Museum/BottomRight/ButtonUp"));
    ASSERT_TRUE(kit.IsActive("Museum/WinUpList"));

    struct Case {
        int32_t type;
        std::string dialog;  // the question, "" for none
        bool upgrades;
    };
    for (const Case& c : {Case{2, "", true}, Case{8, "This upgrade uses stardust.", true},
                          Case{6, "This upgrade uses crystals.", false}}) {
        const size_t sent = kit.RequestsOf(1404).size();
        const int64_t level = *museum::FacilityLevel(*museum->museum, c.type);
        engine::Transform* row =
            kit.Find("Museum/WinUpList/Window/Mask/Grid")->transform()->Find(std::to_string(c.type));
        ASSERT_NE(row, nullptr) << c.type;
        engine::GameObject* hit = kit.TopAt(kit.ScreenCenter(*row->gameObject()));
        ASSERT_TRUE(kit.Click(*row->gameObject()))
            << c.type << " hit " << (hit ? hit->name() : "nothing") << " parent "
            << (hit && hit->transform()->parent() ? hit->transform()->parent()->gameObject()->name() : "");
        ASSERT_TRUE(kit.IsActive("Museum/WinUp/Window")) << c.type;
        ASSERT_TRUE(kit.Click("Museum/WinUp/Window/ButtonUp")) << c.type;
        EXPECT_EQ(UIManager::IsOpened(UIPanel::WinTwoButton), !c.dialog.empty()) << c.type;
        if (!c.dialog.empty()) {
            EXPECT_NE(kit.TextOf("WinTwoButton/Type2/Info").find(c.dialog), std::string::npos)
                << c.type << ": " << kit.TextOf("WinTwoButton/Type2/Info");
            UIManager::Instance->GetUI<WinTwoButtonController>(UIPanel::WinTwoButton)->args.ok();
            UIManager::Close(UIPanel::WinTwoButton);
        }
        // The request reaches the server through the connection's and the server's threads.
        if (c.upgrades) {
            EXPECT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(1404).size() > sent; })) << c.type;
        } else {
            kit.Step(5);
        }
        EXPECT_EQ(*museum::FacilityLevel(*museum->museum, c.type), level + (c.upgrades ? 1 : 0)) << c.type;
        EXPECT_EQ(kit.RequestsOf(1404).size(), sent + (c.upgrades ? 1 : 0)) << c.type << " (a refusal sends nothing)";
        ASSERT_TRUE(kit.Click("Museum/WinUp/Window/ButtonClose"));
        ASSERT_TRUE(kit.IsActive("Museum/WinUpList")) << "back to the list";
    }

    // At the top level: "Max", no experience, no limit, no button; its cell shows the full marker.
    own(1, 3);
    ASSERT_TRUE(kit.Click("Museum/BottomRight/ButtonUp"));
    engine::Transform* top = kit.Find("Museum/WinUpList/Window/Mask/Grid")->transform()->Find("1");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->Find("LevelFull")->gameObject()->activeSelf());
    ASSERT_TRUE(kit.Click(*top->gameObject()));
    EXPECT_EQ(kit.TextOf("Museum/WinUp/Window/NextDesc"), "Max");
    EXPECT_FALSE(kit.IsActive("Museum/WinUp/Window/Exp"));
    EXPECT_FALSE(kit.IsActive("Museum/WinUp/Window/Limit"));
    EXPECT_FALSE(kit.IsActive("Museum/WinUp/Window/ButtonUp"));

    // The red point follows the stock: nothing affordable, then silver enough again.
    ItemSystem::Instance->UseItem(kSilver, ItemSystem::Instance->GetItemCount(kSilver), false);
    ItemSystem::Instance->UseItem(1, ItemSystem::Instance->GetItemCount(1), false);
    kit.Step();
    EXPECT_FALSE(kit.IsActive("Museum/BottomRight/ButtonUp/RedPoint"));
    ItemSystem::Instance->AddItem(kSilver, 5000, false);
    kit.Step();
    EXPECT_TRUE(kit.IsActive("Museum/BottomRight/ButtonUp/RedPoint"));

    // A facility level without its row leaves the cell's name and picture empty, logged.
    LogLines log;
    own(9, 4);
    ASSERT_TRUE(kit.Click("Museum/WinUp/Window/ButtonClose"));
    engine::Transform* missing = kit.Find("Museum/WinUpList/Window/Mask/Grid")->transform()->Find("9");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Find("Image")->gameObject()->GetComponent<engine::Image>()->spriteName(), "");
    EXPECT_TRUE(log.Contains("facility 9 has no row for level 4"));
}

TEST_F(MuseumScreenTest, StatueTapsPlaceOrOpenTheTipsAndLevelsShowTheirBar) {
    MuseumController* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    // The waiting statue 10005: placed at the tap, the rise shown per hour.
    MuseumMapScreen* fromMap = screen->map->screen;
    ASSERT_EQ(fromMap, screen);
    fromMap->OnClickStatue(nullptr, 5);
    EXPECT_TRUE(museum->museum->statues().contains(5));
    EXPECT_TRUE(kit.IsActive("Museum/TopLeft/Income/Up"));
    const std::string rise = kit.TextOf("Museum/TopLeft/Income/Up/Value");
    ASSERT_GE(rise.size(), 3u);
    EXPECT_EQ(rise.substr(rise.size() - 2), "/h");
    EXPECT_TRUE(std::all_of(rise.begin(), rise.end() - 2, ::isdigit)) << rise;
    EXPECT_FALSE(kit.IsActive("Museum/StatueTips"));
    kit.StepSeconds(2);
    EXPECT_FALSE(kit.IsActive("Museum/TopLeft/Income/Up")) << "gone once its animation ended";
    fromMap->OnClickStatue(nullptr, 5);
    EXPECT_TRUE(kit.IsActive("Museum/StatueTips")) << "the second tap opens the tips";
    ASSERT_TRUE(kit.Click("Museum/StatueTips"));
    EXPECT_FALSE(kit.IsActive("Museum/StatueTips"));

    struct Case {
        int32_t type;
        bool yield, next;
        int32_t rows;
    };
    // 2 not owned: the quality-1 row; 1 owned at quality 1: quality 2 and its two targets;
    // 1 at the top quality: no next block.
    for (const Case& c : {Case{2, false, true, 0}, Case{1, true, true, 2}}) {
        fromMap->OnClickStatue(nullptr, c.type);
        EXPECT_EQ(kit.IsActive("Museum/StatueTips/Yield"), c.yield) << c.type;
        EXPECT_EQ(kit.IsActive("Museum/StatueTips/Next"), c.next) << c.type;
        EXPECT_EQ(kit.IsActive("Museum/StatueTips/Achievements"), c.rows > 0) << c.type;
        if (c.rows > 0) {
            EXPECT_TRUE(kit.IsActive("Museum/StatueTips/Achievements/Row"));
            EXPECT_NE(kit.TextOf("Museum/StatueTips/Achievements/Row/Prog").find('/'), std::string::npos);
        }
        ASSERT_TRUE(kit.Click("Museum/StatueTips"));
    }
    fromMap->OnClickStatue(nullptr, 2);
    EXPECT_EQ(kit.TextOf("Museum/StatueTips/Name").find('('), std::string::npos) << "no quality label";
    EXPECT_EQ(kit.TextOf("Museum/StatueTips/Next/Exp/Value"), "40");
    ASSERT_TRUE(kit.Click("Museum/StatueTips"));
    auto top = std::make_shared<sp::Museum::Statue>();
    top->id(30001);
    top->type(1);
    museum->museum->mutable_statues()[1] = top;
    fromMap->OnClickStatue(nullptr, 1);
    EXPECT_FALSE(kit.IsActive("Museum/StatueTips/Next"));
    EXPECT_NE(kit.TextOf("Museum/StatueTips/Name").find("(Gold)"), std::string::npos);

    // A level-up while open: the level-up panel with (old, new); the top level's full bar.
    museum->AddExp(10000, "AddItem", false, false);
    kit.Step();
    auto* up = UIManager::Instance->GetUI<MuseumUpgradeController>(UIPanel::MuseumUp);
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::MuseumUp));
    EXPECT_EQ(up->args.from, 3);
    EXPECT_EQ(up->args.to, 5);
    EXPECT_EQ(kit.TextOf("Museum/TopLeft/ButtonPlayer/ExpFrame/Exp"), "Top level");
    auto* bar = kit.Find("Museum/TopLeft/ButtonPlayer/ExpSlider")->GetComponent<engine::Slider>();
    EXPECT_EQ(bar->maxValue(), 1.0f);
    EXPECT_EQ(bar->value(), 1.0f);
}

TEST_F(MuseumScreenTest, TheMapFollowsTheChapterAndTheLastMapStandsInPastTheList) {
    // The campaign's reach by hundreds is the chapter: the sample's (below 200) is chapter 1;
    // check point 3011 (level 301) passed is past the two maps: the last one, with the warning, and the
    // last tourist count; the new-player museum has its own map and no tourists.
    struct Case {
        int64_t onlyPassed;  // -1: the sample's stars; else the last check point passed
        bool newbie;
        std::string map;
        bool warned;
        int32_t tourists;
    };
    const auto stars = PveSystem::Instance->PveStars;
    ASSERT_EQ(PveReach() / 100, 1);
    for (const Case& c : {Case{-1, false, "Museum1.Text", false, 2}, Case{3011, false, "Museum2.Text", true, 4},
                          Case{-1, true, "Museum0.Text", false, 0}}) {
        PveSystem::Instance->PveStars = stars;
        if (c.onlyPassed > 0) {
            // Chapter 3 opens at 20 stars and museum level 4.
            PveSystem::Instance->PveStars.clear();
            for (int64_t k = 1; k <= 20; ++k) PveSystem::Instance->PveStars[k] = 3;
            PveSystem::Instance->PveStars[c.onlyPassed] = 3;
            museum->museum->level(4);
            ASSERT_GE(PveReach() / 100, 3);
        }
        LogLines log;
        if (c.newbie)
            kit.Open(UIPanel::Museum, {std::any(true)});
        else
            kit.Open(UIPanel::Museum);
        MuseumController* screen = MuseumController::Instance;
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(kit.StepUntil([&] { return screen->map->asyncLoadObjectCount_ == 0 && screen->map->museumRoot_; }))
            << c.map;
        kit.Step(10);
        EXPECT_EQ(screen->map->mapFile_, c.map);
        EXPECT_EQ(log.Contains("fail to find museum map"), c.warned) << c.map;
        EXPECT_EQ(static_cast<int32_t>(screen->map->m_touristsList.size()), c.tourists) << c.map;
        if (c.newbie) {
            // No tourist: a drop shows nothing.
            museum->TouristDropDirect(0, kSilver, 10);
            EXPECT_TRUE(screen->dropItemMap_.empty());
        }
        UIManager::Close(UIPanel::Museum);
        kit.Step();
    }
}

TEST_F(MuseumScreenTest, TheButtonsHideTheScreenUnderWhatTheyOpenAndBackGoesToTheMainScreen) {
    MuseumController* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    struct Case {
        std::string button;
        UIPanel opens;
        bool hides;
    };
    for (const Case& c : {Case{"Museum/TopLeft/ButtonPlayer", UIPanel::InfoPlayer, false},
                          Case{"Museum/TopRight/LootBar/Coin/ButtonAdd", UIPanel::WinBuyCoin, true},
                          Case{"Museum/TopRight/LootBar/Iron/ButtonAdd", UIPanel::Shop, true},
                          Case{"Museum/TopRight/LootBar/Crystal/ButtonAdd", UIPanel::Shop, true},
                          Case{"Museum/TopRight/ButtonPokedex", UIPanel::Pokedex, true}}) {
        ASSERT_TRUE(kit.Click(c.button)) << c.button;
        kit.Step(3);
        EXPECT_TRUE(UIManager::IsOpened(c.opens)) << c.button;
        EXPECT_EQ(screen->gameObject()->activeSelf(), !c.hides) << c.button;
        UIManager::Close(c.opens);
        kit.Step(3);
        EXPECT_TRUE(screen->gameObject()->activeSelf()) << c.button << ": back when it closed";
        EXPECT_EQ(kit.TextOf("Museum/TopLeft/ButtonPlayer/Name"), PlayerSystem::Instance->m_player->m_name);
    }
    // An encyclopedia entry met while the museum shows: its entry's red point.
    EXPECT_FALSE(kit.IsActive("Museum/TopRight/ButtonPokedex/RedPoint"));
    PlayerSystem::Instance->PokedexDic[1] = 0;  // the sample's entry 1: enemy group 1
    PlayerSystem::Instance->ChooseToAddTips(1, 1);
    EXPECT_TRUE(kit.IsActive("Museum/TopRight/ButtonPokedex/RedPoint"));

    ASSERT_TRUE(kit.Click("Museum/BottomLeft/ButtonBack"));
    kit.Step(3);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Museum));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Main));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(1407).empty(); }));
}

// A phone shows only its screen: every control the museum shows has its centre on it, where a
// finger can press it.
TEST_F(MuseumScreenTest, EveryControlItShowsLiesOnTheScreen) {
    MuseumController* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> off;
    size_t seen = 0;
    for (engine::Selectable* control : screen->gameObject()->GetComponentsInChildren<engine::Selectable>()) {
        if (!control->gameObject()->activeInHierarchy()) continue;
        ++seen;
        const engine::Vector2 at = kit.ScreenCenter(*control->gameObject());
        if (at.x < 0 || at.y < 0 || at.x > engine::Screen::width() || at.y > engine::Screen::height())
            off.push_back(control->gameObject()->name() + " at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                          ")");
    }
    ASSERT_GT(seen, 5u) << "the screen's controls were not found";
    std::string list;
    for (const std::string& o : off) list += "  " + o + "\n";
    EXPECT_TRUE(off.empty()) << "off the " << engine::Screen::width() << " x " << engine::Screen::height()
                             << " screen:\n"
                             << list;
}

TEST_F(MuseumScreenTest, TouristsDropSilverEveryMinuteAndItsIconGoesAtItsExpiry) {
    // The sample: a silver drop each 60 s of the visit, alive 120 s.
    MuseumController* screen = Open();
    ASSERT_NE(screen, nullptr);
    kit.StepSeconds(62, 0.5);
    ASSERT_EQ(screen->dropItemMap_.size(), 1u) << "made by the once-a-second step";
    const MuseumController::DropItem drop = screen->dropItemMap_.begin()->second;
    ASSERT_NE(drop.icon, nullptr);
    EXPECT_EQ(drop.icon->transform()->parent()->gameObject()->name(), "Cache");
    EXPECT_EQ(drop.icon->name(), std::to_string(screen->dropItemUniqueId_));
    EXPECT_GT(drop.TTL, GameTimeNow());
    while (GameTimeNow() <= drop.TTL) kit.Step(1, 0.5);
    kit.Step(3, 0.5);
    EXPECT_FALSE(screen->dropItemMap_.contains(drop.Id)) << "gone after its expiry";
}

TEST_F(MuseumScreenTest, ATapOnADropAlreadyGoneRemovesItsIconAndReportsNothing) {
    MuseumController* screen = Open();
    ASSERT_NE(screen, nullptr);
    LogLines log;
    int32_t id = 0;
    engine::GameObject* icon = Drop(*screen, kSilver, 10, id);
    ASSERT_TRUE(museum->TouristPickup(GameTimeNow(), id).has_value()) << "taken elsewhere first";
    ASSERT_TRUE(Tap(icon));
    EXPECT_TRUE(screen->dropItemMap_.empty());
    EXPECT_TRUE(screen->pickupItemCache_.empty());
    EXPECT_TRUE(log.Contains("OnMuseumPickup")) << "the guide hears every tap";
    UIManager::Close(UIPanel::Museum);
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(1407).empty(); }));
    EXPECT_TRUE(kit.RequestsOf(1408).empty());
}

TEST_F(MuseumScreenTest, TheCrystalExchangeAsksThePriceAndRefusesOneBeyond32Bits) {
    MuseumController* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    // The sample's script asks 2 crystals a unit: 2 x 2000000000 is past a 32-bit count.
    LogLines log;
    bool called = false;
    screen->ExchangeCrystal(kSilver, 2000000000, [&] { called = true; });
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinTwoButton));
    EXPECT_TRUE(log.Contains("no crystal price"));

    ItemSystem::Instance->AddItem(1, 100, false);
    const int32_t crystals = ItemSystem::Instance->GetItemCount(1);
    const int32_t silver = ItemSystem::Instance->GetItemCount(kSilver);
    screen->ExchangeCrystal(kSilver, 10, [&] { called = true; });
    kit.Step();
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    auto* dialog = UIManager::Instance->GetUI<WinTwoButtonController>(UIPanel::WinTwoButton);
    ASSERT_TRUE(dialog->args.item.has_value());
    EXPECT_EQ(dialog->args.item->m_count, 20);
    dialog->args.ok();
    EXPECT_TRUE(called);
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(1), crystals - 20);
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(kSilver), silver + 10);
    UIManager::Close(UIPanel::WinTwoButton);
    kit.Step();

    // Short of crystals: the crystal tab of the shop, the screen hidden under it.
    ItemSystem::Instance->UseItem(1, ItemSystem::Instance->GetItemCount(1), false);
    called = false;
    screen->ExchangeCrystal(kSilver, 10, [&] { called = true; });
    kit.Step();
    UIManager::Instance->GetUI<WinTwoButtonController>(UIPanel::WinTwoButton)->args.ok();
    kit.Step(3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Shop));
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(MuseumScreenTest, TheServerHearsTheMuseumInTheOrderItHappened) {
    MuseumController* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The drops made here stand at the screen's middle, over the waiting statue the camera looks
    // at, and a tap reaches the map under the interface too: the map's taps are locked so that
    // each tap is its drop's only.
    ASSERT_NE(MuseumMap::Instance, nullptr);
    MuseumMap::Instance->SetLockClick(true);
    museum->museum->collect_time(GameTimeNow() - 600);
    const int32_t silver = ItemSystem::Instance->GetItemCount(kSilver);
    ASSERT_TRUE(kit.Click("Museum/BottomRight/ButtonCollect"));
    const int32_t collected = ItemSystem::Instance->GetItemCount(kSilver) - silver;
    ASSERT_GE(collected, 100);
    EXPECT_EQ(Spawned("experience"), 10) << "a tenth of the silver in experience, at most 10 icons";
    EXPECT_EQ(Spawned("silver"), 10);
    const std::string collect =
        "{time:" + std::to_string(museum->museum->collect_time()) + ";count:" + std::to_string(collected) + ";}";
    int32_t a = 0, b = 0, c = 0;
    ASSERT_TRUE(Tap(Drop(*screen, kSilver, 10, a)));
    ASSERT_TRUE(Tap(Drop(*screen, kSilver, 10, b)));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(1408).empty(); }));
    ASSERT_TRUE(Tap(Drop(*screen, kRandomChest, 1, c)));
    ASSERT_TRUE(kit.StepUntil([&] { return UIManager::IsOpened(UIPanel::Chest); }));
    ASSERT_EQ(kit.AnswersOf(1409).size(), 1u);
    UIManager::Close(UIPanel::Chest);
    kit.Step();
    UIManager::Close(UIPanel::Museum);
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(1407).empty(); }));
    std::vector<int> order;
    for (const auto& r : kit.RequestsOf())
        if (r.tag >= 1404 && r.tag <= 1409) order.push_back(r.tag);
    EXPECT_EQ(order, (std::vector<int>{1406, 1405, 1408, 1409, 1407}));
    EXPECT_EQ(Texts(1405), std::vector<std::string>{collect}) << "the record's collection time after it";
    for (const char* pool : {"experience", "silver", "reward"})
        EXPECT_EQ(engine::PoolManager::Get(pool), nullptr) << pool << " released at the close";
    EXPECT_EQ(kit.RequestsOf(1408).size(), 1u) << "two pick-ups, one report";
}

// The client going while the museum shows (its map loaded): the engine frees the scene, the map
// finds its root gone and the process ends cleanly.
TEST(MuseumScreenShutdownTest, TheClientCanGoWhileTheMuseumShows) {
    auto kit = std::make_unique<ScreenKit>();
    ASSERT_TRUE(kit->Boot()) << kit->BootError();
    UIManager::CloseAll();
    kit->Open(UIPanel::Museum);
    ASSERT_TRUE(kit->StepUntil([] {
        return MuseumController::Instance && MuseumController::Instance->map->museumRoot_ &&
               !MuseumController::Instance->map->m_touristsList.empty();
    }));
    kit.reset();
    EXPECT_EQ(MuseumController::Instance, nullptr);
}

}  // namespace
