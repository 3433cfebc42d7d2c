// The card dungeon's deck and its hand cards on card-dungeon sides made with the standard rules:
// draws, offers, choices, plays and deletes, their tips, and the defined outcomes of faulty tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/run/FixtureSide.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/StateMachine.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/skills/DungenCard.h"
#include "battle/skills/HandCard.h"
#include "tests/battle/run/FlowFixture.h"

namespace {

using flowtest::FlowWorld;
using CT = table::CardType;
using TT = table::DungeonTechType;

constexpr int32_t kCardSkill = 700;  // a skill row the skill cards cast

// A card-dungeon side of the flow world: the dungeon row, cards and techs made in code, a
// recording view, and the deck's events counted.
struct DeckWorld {
    DeckWorld() {
        w.info->BattleType = table::BattleType::Dungen;
        w.info->Mode = 700000;
        w.info->hero.Level = 5;
        table::DungeonsDefine d;
        d.MaxCardNum = 5;
        d.PickCardNum = 3;
        d.TechWave = 3;
        d.MaxTechNum = 1;
        d.InitGold = 100;
        w.config->Dungeons.push_back(d);
        table::ActiveSkillDefine skill;
        skill.id = kCardSkill;
        skill.AnimAttackTime = Fix64(1);
        skill.SkillTime = Fix64(2);
        skill.TargetArgs = FixtureSide::Area("300", "12", 1);
        skill.TargetArgs.Center = table::TargetType::None;  // around the aimed point
        w.config->ActiveSkill.push_back(skill);
    }
    table::DungeonsDefine& row() { return w.config->Dungeons[0]; }
    // A card row; `inPool` lists it in the dungeon row's starting pool.
    table::DungeonsCardDefine& Card(int32_t id, CT type, int32_t cost, int32_t weight, int32_t a1 = 0, int32_t a2 = 0,
                                    bool inPool = true) {
        table::DungeonsCardDefine c;
        c.id = id;
        c.CardType = type;
        c.Cost = cost;
        c.Weight = weight;
        c.Args1 = a1;
        c.Args2 = a2;
        w.config->DungeonsCard.push_back(c);
        if (inPool) row().Cards.push_back(id);
        return w.config->DungeonsCard.back();
    }
    table::DungeonsTechDefine& Tech(int32_t id, TT type, int32_t a1, int32_t weight = 1, int32_t useCount = 0) {
        table::DungeonsTechDefine t;
        t.id = id;
        t.Type = type;
        t.Args1 = a1;
        t.Weight = weight;
        t.UseCount = useCount;
        t.NeedHeroLv = t.NeedHeroType = t.NeedUsedCard = t.NeedLessGodTower = -1;
        w.config->DungeonsTech.push_back(t);
        return w.config->DungeonsTech.back();
    }
    void Make() {
        BattleSystems systems;
        systems.Views.Fx = fx;
        w.Make(systems);
        Battle& b = w.battle();
        subs.push_back(b.BattleEvent->DrawCard.Subscribe([this](const HandCardList& cards) {
            draws.push_back({});
            for (HandCard* c : cards) draws.back().push_back(c->CardDef().id);
        }));
        subs.push_back(b.BattleEvent->DrawTechCard.Subscribe([this](const HandTechCardList&) { ++offers; }));
        subs.push_back(b.BattleEvent->CardChanged.Subscribe([this] { ++changes; }));
        w.Draws();
    }
    DungenCard& deck() { return static_cast<DungenCard&>(*w.battle().DungenCard); }
    // The rows of the hand, in order.
    std::vector<int32_t> Hand() {
        std::vector<int32_t> out;
        for (const HandCard* c : deck().HandCards()) out.push_back(c->CardDef().id);
        return out;
    }
    HandCard* InHand(int32_t row) {
        for (HandCard* c : deck().HandCards())
            if (c->CardDef().id == row) return c;
        return nullptr;
    }
    int32_t UseCnt(int32_t row) {
        for (const auto& p : deck().PoolCards())
            if (p->cardDef->id == row) return p->useCnt;
        return -1;
    }
    bool Shown(const std::string& line) {
        return std::find(fx->Lines.begin(), fx->Lines.end(), line) != fx->Lines.end();
    }
    // Offers the one tech of the pool and chooses it.
    void ChooseOnly() {
        deck().DrawTech();
        ASSERT_EQ(deck().OfferedTechs().size(), 1u);
        deck().ChooseTech(deck().OfferedTechs()[0]->cardId);
    }

    FlowWorld w;
    std::shared_ptr<BattleFxRecorder> fx = std::make_shared<BattleFxRecorder>();
    std::vector<std::vector<int32_t>> draws;
    int32_t offers = 0;
    int32_t changes = 0;
    std::vector<base::Subscription> subs;
};

}  // namespace

TEST(DungenCard, TheFirstDrawComesThirtyFramesAfterTheStartWithTheStartGold) {
    DeckWorld d;
    d.Card(1, CT::None, 0, 1);
    d.row().InitMovePoint = 70;
    d.Make();
    EXPECT_EQ(d.w.battle().Gold(), Fix64(100));  // the map's 0 and the dungeon's 100
    EXPECT_EQ(d.w.hero().Prop->MovePoint(), 70);
    d.w.Steps(29);
    EXPECT_TRUE(d.draws.empty());
    d.w.Steps(1);
    ASSERT_EQ(d.draws.size(), 1u);
    EXPECT_EQ(d.draws[0], (std::vector<int32_t>{1, 1, 1}));
    // The first card and the first tech are both 1: two counters.
    EXPECT_EQ(d.deck().HandCards()[0]->CardId(), 1);
    d.Tech(1, TT::None, 0);
    d.deck().InitPoolTechCard();
    d.deck().DrawTech();
    EXPECT_EQ(d.deck().OfferedTechs()[0]->cardId, 1);
}

TEST(DungenCard, ADrawDealsUpToTheHandLimitOneNumberPerCard) {
    DeckWorld d;
    d.Card(1, CT::None, 0, 1);
    d.Card(2, CT::None, 0, 3);
    d.Make();
    d.deck().DrawCard();  // 3 cards
    EXPECT_EQ(d.w.Draws(), 3);
    d.deck().DrawCard();  // 2 more: the hand is full
    EXPECT_EQ(d.w.Draws(), 2);
    d.deck().DeleteCard(d.deck().HandCards()[0]->CardId());
    ASSERT_EQ(d.deck().HandCards().size(), 4u);
    d.deck().DrawCard();
    EXPECT_EQ(d.deck().HandCards().size(), 5u);
    EXPECT_EQ(d.w.Draws(), 1);
    // A full hand draws nothing and still raises the event, with no card.
    d.deck().DrawCard();
    EXPECT_EQ(d.w.Draws(), 0);
    EXPECT_TRUE(d.draws.back().empty());
}

TEST(DungenCard, AUseCountHoldsWhileInHandAndAfterPlayAndADeleteGivesItBack) {
    base::LogCapture logged;
    DeckWorld d;
    d.Card(1, CT::None, 0, 1).UseCount = 1;
    d.Card(2, CT::None, 0, 0);  // weight 0: never drawn
    d.row().PickCardNum = 1;
    d.row().MaxCardNum = 50;
    d.Make();
    d.deck().DrawCard();
    EXPECT_EQ(d.Hand(), (std::vector<int32_t>{1}));
    // Only the weightless card is left: nothing is picked and no number drawn.
    d.w.Draws();
    d.deck().DrawCard();
    EXPECT_EQ(d.Hand(), (std::vector<int32_t>{1}));
    EXPECT_EQ(d.w.Draws(), 0);
    EXPECT_TRUE(logged.Contains("dungeon pick skipped: 1 candidates of total weight 0"));
    d.deck().DeleteCard(d.deck().HandCards()[0]->CardId());
    EXPECT_EQ(d.UseCnt(1), 0);
    d.deck().DrawCard();
    EXPECT_EQ(d.Hand(), (std::vector<int32_t>{1}));
    d.deck().UseCard(d.deck().HandCards()[0]->CardId(), 0, 0);
    EXPECT_TRUE(d.Hand().empty());
    EXPECT_EQ(d.UseCnt(1), 1);
    EXPECT_TRUE(d.deck().UseCardDict().contains(1));
    d.deck().DrawCard();
    EXPECT_TRUE(d.Hand().empty());
}

TEST(DungenCard, AWaveLimitHoldsUntilItsWaveStarted) {
    DeckWorld d;
    d.Card(1, CT::None, 0, 1000).WaveLimit = 2;
    d.Card(2, CT::None, 0, 1);
    d.row().MaxCardNum = 1000;
    for (int i = 0; i < 3; ++i) d.w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {100}));
    d.Make();
    for (int32_t wave : {-1, 0, 1}) {
        if (wave >= 0) d.w.battle().SpawnManager->SpawnWave(wave);
        for (int i = 0; i < 10; ++i) d.deck().DrawCard();
        const std::vector<int32_t> hand = d.Hand();
        EXPECT_EQ(std::count(hand.begin(), hand.end(), 1), 0) << "wave " << wave;
    }
    d.w.battle().SpawnManager->SpawnWave(2);
    d.deck().DrawCard();
    const std::vector<int32_t> hand = d.Hand();
    EXPECT_GT(std::count(hand.begin(), hand.end(), 1), 0);
}

TEST(DungenCard, WaveEndsOfferTechsEveryTechWaveAndDrawOtherwise) {
    struct Case {
        int32_t techWave;
        std::vector<int32_t> offerAt;
    };
    const Case cases[] = {
        {2, {1, 3, 5}},
        {3, {2, 5}},
        {0, {0, 1, 2, 3, 4, 5}},  // counts as 1
        {-2, {1, 3, 5}},
    };
    for (const Case& c : cases) {
        DeckWorld d;
        d.Card(1, CT::None, 0, 1);
        d.Tech(1, TT::None, 0);
        d.row().TechWave = c.techWave;
        d.row().MaxCardNum = 100;
        d.Make();
        std::vector<int32_t> offered;
        for (int32_t wave = 0; wave < 6; ++wave) {
            const size_t draws = d.draws.size();
            const int32_t offers = d.offers;
            d.deck().OnWaveEnd(wave);
            if (d.offers > offers) offered.push_back(wave);
            EXPECT_EQ(d.draws.size() - draws + static_cast<size_t>(d.offers - offers), 1u);
        }
        EXPECT_EQ(offered, c.offerAt) << "TechWave " << c.techWave;
    }
}

TEST(DungenCard, AChoiceGivesTheOthersUsesBackAndTheDrawFollowsThirtyFramesLater) {
    DeckWorld d;
    d.Card(1, CT::None, 0, 1);
    // Wake techs: a choice of one runs the choice's steps and changes nothing else.
    for (int32_t id : {1, 2, 3}) d.Tech(id, TT::AddWake, 100151, 1, 1);
    d.row().MaxTechNum = 3;
    d.Make();
    d.w.Steps(30);  // the first draw
    const size_t draws = d.draws.size();
    d.deck().DrawTech();
    ASSERT_EQ(d.deck().OfferedTechs().size(), 3u);
    const int32_t chosen = d.deck().OfferedTechs()[1]->cardId;
    const int32_t chosenRow = d.deck().OfferedTechs()[1]->CardDef->id;
    d.w.Record(InputType::ChooseDungenTech, {chosen});
    d.w.Steps(1);
    for (const auto& p : d.deck().PoolTechCards()) EXPECT_EQ(p->useCnt, p->cardDef->id == chosenRow ? 1 : 0);
    ASSERT_EQ(d.deck().ChosenTechs().size(), 1u);
    EXPECT_EQ(d.deck().ChosenTechs()[0]->cardId, chosen);
    EXPECT_TRUE(d.Shown("hide tech choice"));
    // 30 ticks of the timer wheel, the choice's own frame counting as the first.
    d.w.Steps(28);
    EXPECT_EQ(d.draws.size(), draws);
    d.w.Steps(1);
    EXPECT_EQ(d.draws.size(), draws + 1);
    // An id that is not offered changes nothing.
    d.deck().ChooseTech(99);
    EXPECT_EQ(d.deck().ChosenTechs().size(), 1u);
}

TEST(DungenCard, TechsAddCardsLevelsAndPriceCuts) {
    DeckWorld d;
    d.Card(1, CT::Skill, 30, 1, kCardSkill);
    d.Card(2, CT::Tower, 30, 0, 1, 0, false);
    d.Tech(1, TT::AddHandCard, 2);
    d.w.info->towerList.push_back({flowtest::kTower, 1, 1});  // the tower card's type is in the set-up
    d.row().MaxCardNum = 2;
    d.row().PickCardNum = 1;
    d.Make();
    d.w.Steps(30);  // the first draw
    d.ChooseOnly();
    EXPECT_EQ(d.Hand(), (std::vector<int32_t>{1, 2}));
    // The tech's card has no pool entry: deleting it gives no use back.
    EXPECT_EQ(d.InHand(2)->Pool(), nullptr);
    d.w.Steps(30);  // the choice's draw, into a full hand
    // With a full hand: the tip, no card, and the draw still comes.
    const size_t draws = d.draws.size();
    d.ChooseOnly();
    EXPECT_TRUE(d.Shown("red tip Dungeons_CardMax"));
    EXPECT_EQ(d.Hand(), (std::vector<int32_t>{1, 2}));
    d.w.Steps(30);
    EXPECT_EQ(d.draws.size(), draws + 1);
    d.deck().DeleteCard(d.InHand(2)->CardId());
    EXPECT_EQ(d.UseCnt(1), 1);
    EXPECT_EQ(d.UseCnt(2), -1);  // never in the pool
}

TEST(DungenCard, SkillCardPricesFollowThePriceCut) {
    struct Case {
        int32_t cut;
        int32_t skillCost;
    };
    for (const Case& c : {Case{10, 20}, Case{40, 0}, Case{0, 30}}) {
        DeckWorld d;
        d.Card(1, CT::Skill, 30, 1, kCardSkill);
        d.Card(2, CT::Tower, 30, 1, 1);
        d.Tech(1, TT::SkillPrice, c.cut);
        d.row().MaxCardNum = 20;
        d.row().PickCardNum = 20;
        d.Make();
        d.deck().DrawCard();
        ASSERT_TRUE(d.InHand(1) && d.InHand(2));
        const int32_t changes = d.changes;
        d.ChooseOnly();
        EXPECT_EQ(d.deck().ReducedSkillPrice(), c.cut);
        EXPECT_EQ(d.changes, changes + 1);  // once, for the skill cards
        EXPECT_EQ(d.InHand(1)->GetCost(), c.skillCost) << "cut " << c.cut;
        EXPECT_EQ(d.InHand(2)->GetCost(), 30);
    }
}

TEST(DungenCard, SkillCardsHaveCastersInDealtOrderAndFollowTheSkillLevel) {
    DeckWorld d;
    d.Card(1, CT::Skill, 30, 1, kCardSkill);
    d.Tech(1, TT::SkillLevel, 2);
    d.row().PickCardNum = 2;
    d.Make();
    const int32_t units = d.w.battle().UnitCount();
    d.deck().DrawCard();
    ASSERT_EQ(d.deck().HandCards().size(), 2u);
    HandCard& first = *d.deck().HandCards()[0];
    HandCard& second = *d.deck().HandCards()[1];
    EXPECT_EQ(first.Caster()->Prop->ID, units + 1);
    EXPECT_EQ(second.Caster()->Prop->ID, units + 2);
    EXPECT_EQ(first.Caster()->Fsm->CurrentState(), static_cast<int32_t>(DungeonUnitState::Stun));
    ActiveSkillBase* skill = first.activeSkill();
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->Level, 1);
    first.LevelUp();  // already at the deck's level
    EXPECT_EQ(first.activeSkill(), skill);
    d.ChooseOnly();
    EXPECT_EQ(d.deck().SkillLevel(), 3);
    EXPECT_EQ(first.activeSkill()->Level, 3);
    // Played at a raw point: aimed there, the caster casting, the gold charged.
    d.deck().UseCard(first.CardId(), -4096, 8192);
    EXPECT_EQ(first.activeSkill()->FirePos, FixVector2(Fix64(-1), Fix64(2)));
    EXPECT_EQ(first.Caster()->Fsm->CurrentState(), static_cast<int32_t>(DungeonUnitState::Skill));
    EXPECT_EQ(d.w.battle().Gold(), Fix64(70));
    d.w.Steps(90);
    EXPECT_EQ(first.Caster()->Fsm->CurrentState(), static_cast<int32_t>(DungeonUnitState::Stun));
}

TEST(DungenCard, LevelCardsRaiseToTheirCapsOrStayWithTheirTips) {
    struct Case {
        const char* name;
        CT type;
        int32_t a1, a2;
        int32_t gold;        // the gold before the play (the dungeon's start gold)
        int32_t setupLevel;  // the level of the set-up's range tower, hero or god tower
        bool used;
        std::string tip;  // shown, or empty
        int32_t level;    // the deck's level after
        int32_t goldAfter;
    };
    const Case cases[] = {
        {"tower style raised", CT::TowerLevel, 2, 5, 100, 3, true, "", 3, 70},
        {"tower style at its cap", CT::TowerLevel, 2, 1, 100, 1, false, "red tip Dungeons_LevelMax1", 1, 100},
        {"hero raised without a gold test", CT::HeroLevel, 1, 0, 10, 5, true, "", 2, 0},
        {"hero at the set-up level", CT::HeroLevel, 1, 0, 100, 1, false, "red tip Dungeons_Tips3", 1, 100},
        {"god towers raised", CT::GodTowerLevel, 9, 0, 100, 4, true, "", 4, 70},
        {"god towers at their cap", CT::GodTowerLevel, 1, 0, 100, 1, false, "red tip Dungeons_LevelMax3", 1, 100},
        {"god towers without the gold", CT::GodTowerLevel, 1, 0, 10, 4, false, "red tip Battle_Need_Gold", 1, 10},
    };
    for (const Case& c : cases) {
        DeckWorld d;
        d.Card(1, c.type, 30, 1, c.a1, c.a2);
        d.row().InitGold = c.gold;
        d.w.config->Tower[0].TowerStyle = table::TowerStyle::range;
        d.w.info->towerList.push_back({flowtest::kTower, 1, c.type == CT::TowerLevel ? c.setupLevel : 1});
        d.w.info->hero.Level = c.type == CT::HeroLevel ? c.setupLevel : 5;
        d.w.info->godTowers.push_back(
            BattleInfo::Hero(flowtest::kGodTower, c.type == CT::GodTowerLevel ? c.setupLevel : 1, 0, 0, false));
        d.Make();
        d.deck().DrawCard();
        d.deck().UseCard(d.deck().HandCards()[0]->CardId(), 0, 0);
        EXPECT_EQ(d.deck().HandCards().size(), c.used ? 2u : 3u) << c.name;
        if (!c.tip.empty()) {
            EXPECT_TRUE(d.Shown(c.tip)) << c.name;
        }
        const int32_t level = c.type == CT::TowerLevel  ? d.deck().TowerLevel(table::TowerStyle::range)
                              : c.type == CT::HeroLevel ? d.deck().HeroLevel()
                                                        : d.deck().GodTowerLevel();
        EXPECT_EQ(level, c.level) << c.name;
        EXPECT_EQ(d.w.battle().Gold(), Fix64(c.goldAfter)) << c.name;
    }
}

TEST(DungenCard, MovePointCardsNeedTheGoldAndFlyTheirPoints) {
    for (int32_t gold : {10, 100}) {
        base::LogCapture logged;
        DeckWorld d;
        d.Card(1, CT::MovePoint, 30, 1, 25);
        d.row().InitGold = gold;
        d.Make();
        const int32_t points = d.w.hero().Prop->MovePoint();
        d.deck().DrawCard();
        d.deck().UseCard(d.deck().HandCards()[0]->CardId(), 0, 0);
        const bool enough = gold >= 30;
        EXPECT_EQ(d.deck().HandCards().size(), enough ? 2u : 3u);
        EXPECT_EQ(d.w.hero().Prop->MovePoint(), points + (enough ? 25 : 0));
        EXPECT_EQ(d.Shown("fly dungeon mp 2"), enough);
        EXPECT_EQ(logged.Contains("Dungeon need more gold"), !enough);
    }
}

TEST(DungenCard, BuildCardsUpgradeBuildOrBuildNothingAndAreUsedUp) {
    struct Case {
        const char* name;
        CT type;
        int32_t a1;
        int32_t x, y;
        std::vector<int32_t> towersAfter;  // tower rows on the field, in list order
        int32_t godTowersAfter;
        int32_t standing = flowtest::kTower;  // the tower at (2, 2) before the play
    };
    const Case cases[] = {
        {"on the same type's tower: upgraded", CT::Tower, 1, 2, 2, {flowtest::kTowerTop}, 0},
        {"on the same type's top tower: it stays", CT::Tower, 1, 2, 2, {flowtest::kTowerTop}, 0, flowtest::kTowerTop},
        {"on an empty cell: level 1 built", CT::Tower, 1, 4, 2, {flowtest::kTower, flowtest::kTower}, 0},
        {"a type without a level 1 row", CT::Tower, 77, 4, 2, {flowtest::kTower}, 0},
        {"a god tower of the set-up", CT::GodTower, flowtest::kGodTower, 6, 2, {flowtest::kTower}, 1},
        {"a god tower not in the set-up", CT::GodTower, 2002, 6, 2, {flowtest::kTower}, 0},
    };
    for (const Case& c : cases) {
        DeckWorld d;
        d.Card(1, c.type, 10, 1, c.a1);
        d.w.info->towerList.push_back({flowtest::kTower, 1, 1});
        d.w.info->godTowers.push_back(BattleInfo::Hero(flowtest::kGodTower, 1, 0, 0, false));
        d.w.config->GodTower.push_back(d.w.config->GodTower[0]);
        d.w.config->GodTower.back().id = 2002;
        d.Make();
        d.w.battle().Actions->SpawnTower(c.standing, FixVector2(Fix64(2), Fix64(2)), Fix64::Zero, Fix64::Zero, false,
                                         true);
        d.deck().DrawCard();
        d.deck().UseCard(d.deck().HandCards()[0]->CardId(), c.x, c.y);
        EXPECT_EQ(d.deck().HandCards().size(), 2u) << c.name;
        std::vector<int32_t> rows;
        for (Tower* t : d.w.battle().BuildManager->towers()) rows.push_back(t->Prop->TowerDefine->id);
        EXPECT_EQ(rows, c.towersAfter) << c.name;
        EXPECT_EQ(static_cast<int32_t>(d.w.battle().BuildManager->godTowers().size()), c.godTowersAfter) << c.name;
    }
}

TEST(DungenCard, FaultyRowsGetOneDefinedOutcome) {
    base::LogCapture logged;
    DeckWorld d;
    d.row().Cards.push_back(404);      // no card row: not in the pool
    d.Card(1, CT::Skill, 30, 1, 999);  // a skill without a row: no caster
    d.Tech(1, TT::AddHandCard, 405);   // no card row: nothing added, no id used
    d.Make();
    EXPECT_EQ(d.deck().PoolCards().size(), 1u);
    const int32_t units = d.w.battle().UnitCount();
    d.deck().DrawCard();
    EXPECT_EQ(d.w.battle().UnitCount(), units);
    EXPECT_EQ(d.deck().HandCards()[0]->Caster(), nullptr);
    EXPECT_EQ(d.deck().HandCards()[0]->activeSkill(), nullptr);
    EXPECT_TRUE(logged.Contains("skill 999 has no row"));
    EXPECT_TRUE(logged.Contains("dungeon card 404 has no row"));
    d.ChooseOnly();
    EXPECT_EQ(d.deck().HandCards().size(), 3u);
    d.deck().DrawCard();  // the next card's id follows the dealt ones
    EXPECT_EQ(d.deck().HandCards().back()->CardId(), 5);
    // Played: charged, used up, nothing cast.
    d.deck().UseCard(1, 0, 0);
    EXPECT_EQ(d.w.battle().Gold(), Fix64(70));
    EXPECT_EQ(d.deck().HandCards().size(), 4u);
}

TEST(DungenCard, TheTechPoolLeavesOutWhatTheSetUpCannotUse) {
    DeckWorld d;
    d.Card(1, CT::None, 0, 1);
    d.Card(2, CT::Tower, 10, 1, 1, 0, false);  // type 1: in the set-up
    d.Card(3, CT::Tower, 10, 1, 2, 0, false);  // type 2: not
    d.Card(4, CT::GodTower, 10, 1, flowtest::kGodTower, 0, false);
    d.Tech(1, TT::AddPoolCard, 2);
    d.Tech(2, TT::AddPoolCard, 3);
    d.Tech(3, TT::AddHandCard, 4);                     // no god tower in the set-up
    d.Tech(4, TT::AddPoolCard, 404);                   // no row: passes
    d.Tech(5, TT::AddRune, 9);                         // not among the runes
    d.Tech(6, TT::SkillLevel, 1).NeedHeroType = 1002;  // another hero
    d.Tech(7, TT::SkillLevel, 1).NeedHeroType = flowtest::kHero;
    d.w.info->towerList.push_back({flowtest::kTower, 1, 1});
    d.Make();
    std::vector<int32_t> rows;
    for (const auto& p : d.deck().PoolTechCards()) rows.push_back(p->cardDef->id);
    EXPECT_EQ(rows, (std::vector<int32_t>{1, 4, 7}));
}

TEST(DungenCard, ATechIsOfferedOnlyWhileItsHeroLevelGodTowerAndPlayedCardConditionsHold) {
    DeckWorld d;
    d.Card(1, CT::None, 0, 1);
    d.Tech(1, TT::None, 0, 1, 1).NeedHeroLv = 1;        // the dungeon hero's starting level
    d.Tech(2, TT::None, 0, 1, 1).NeedHeroLv = 2;        // above it
    d.Tech(3, TT::None, 0, 1, 1).NeedLessGodTower = 1;  // fewer than one god tower: none is built
    d.Tech(4, TT::None, 0, 1, 1).NeedLessGodTower = 0;  // fewer than none: never
    d.Tech(5, TT::None, 0, 1, 1).NeedUsedCard = 1;      // once card 1 has been played
    d.Tech(6, TT::None, 0, 1, 1).NeedUsedCard = 99;     // a card never played
    d.row().MaxTechNum = 10;
    d.row().PickCardNum = 1;
    d.Make();
    ASSERT_EQ(d.deck().HeroLevel(), 1);
    const auto offered = [&] {
        d.deck().DrawTech();
        std::vector<int32_t> rows;
        for (const HandTechCard* t : d.deck().OfferedTechs()) rows.push_back(t->CardDef->id);
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    // Each tech may be used once: an offer takes its use, so the next offer shows only what
    // became valid since.
    EXPECT_EQ(offered(), (std::vector<int32_t>{1, 3}));
    EXPECT_TRUE(offered().empty());
    d.deck().DrawCard();
    ASSERT_EQ(d.Hand(), (std::vector<int32_t>{1}));
    d.deck().UseCard(d.deck().HandCards()[0]->CardId(), 0, 0);
    EXPECT_EQ(offered(), (std::vector<int32_t>{5}));
}
