// The line-up manager: line-ups made on demand and handed out as the stored object, the record's
// main hero, the record sent back, which changes reach the server, the tutorial's wait for a
// tower, the branch copy, and line-ups that lack heroes or name what the player does not own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/meta/profile.h"
#include "tests/player/RuneTeamFixture.h"

namespace {

using namespace runeteamtest;

class CardSetSystemTest : public RuneTeamFixture {
protected:
    // Every test starts from a loaded player, because the line-ups live in the player model's
    // m_card_set.
    CardSetSystemTest() { Load(Record()); }
    // Built anew on each call, so a later call includes the requests sent since the last one.
    std::vector<SprotoType::RefreshCardSet::request> Refreshes() const {
        return Sent<SprotoType::RefreshCardSet::request>();
    }
    // Builds a record whose optional fields stay unset when there is nothing to put in them,
    // rather than set to an empty list. Set(2, {99}, {}, 99) has a number, heroes and a main hero,
    // but no towers field.
    static SprotoType::player::CardSet Set(int64_t number, std::vector<int64_t> heros, std::vector<int64_t> towers,
                                           std::optional<int64_t> main) {
        SprotoType::player::CardSet set;
        set.number(number);
        if (!heros.empty()) set.heros(std::move(heros));
        if (!towers.empty()) set.towers(std::move(towers));
        if (main) set.main_hero(*main);
        return set;
    }
};

using Heroes = std::vector<int32_t>;

TEST_F(CardSetSystemTest, WithoutRecordsEachTypeIsMadeOnceAndStaysTheSameObject) {
    const std::shared_ptr<CardSetModel> def = sets->GetDefaultCardSet();
    EXPECT_EQ(def->m_number, 1);
    EXPECT_EQ(def->m_heros, Heroes{3});
    EXPECT_TRUE(def->m_towers.empty());
    const std::shared_ptr<CardSetModel> assistant = sets->GetCardSet(CardSetType::Assistant);
    EXPECT_EQ(assistant->m_number, 2);
    EXPECT_EQ(assistant->m_heros, Heroes{99});
    // Made after the Default line-up was handed out: the one held is still the stored one.
    EXPECT_EQ(sets->GetDefaultCardSet(), def);
    // Writing through the pointer that was handed out changes the stored line-up, which the lookup
    // in the player's map shows. A caller therefore edits the real line-up and not a copy.
    def->m_towers.push_back(101);
    EXPECT_EQ(players->m_player->m_card_set.at(CardSetType::Default)->m_towers, Heroes{101});
    EXPECT_TRUE(Refreshes().empty()) << "making a line-up sends nothing";
}

TEST_F(CardSetSystemTest, TheRecordsMainHeroComesFirstAndTheLineUpGoesBackWithItsFirstHeroAsMain) {
    struct Case {
        std::vector<int64_t> heros;
        std::optional<int64_t> main;
        Heroes expected;
    };
    // The main hero trades places with the first one instead of pushing the others back: {5, 7, 3}
    // with main 3 becomes {3, 7, 5}, not {3, 5, 7}. A main hero already in front changes nothing,
    // one missing from the list (9) is ignored, and an empty list does not gain the main hero.
    for (const Case& c : std::vector<Case>{
             {{5, 7, 3}, 3, {3, 7, 5}}, {{5, 7, 3}, 5, {5, 7, 3}}, {{5, 7, 3}, 9, {5, 7, 3}}, {{}, 3, {}}}) {
        auto model = CardSetSystem::Convert2Model(Set(1, c.heros, {101, 201}, c.main));
        EXPECT_EQ(model->m_heros, c.expected) << (c.main ? *c.main : -1);
        EXPECT_EQ(model->m_towers, (Heroes{101, 201}));
    }
    // The model has no main hero of its own to pass on here; the first of {3, 7} is sent as main,
    // so the order of the list carries that choice.
    const SprotoType::player::CardSet sent = CardSetModel(4, {3, 7}, {101}).GetSprotoType();
    EXPECT_EQ(sent.number(), 4);
    EXPECT_EQ(sent.heros(), (std::vector<int64_t>{3, 7}));
    EXPECT_EQ(sent.main_hero(), 3);
    EXPECT_EQ(sent.towers(), std::vector<int64_t>{101});
    EXPECT_FALSE(CardSetModel(1, {}, {}).GetSprotoType().HasMain_hero()) << "no heroes, no main hero";
}

TEST_F(CardSetSystemTest, TheLoadsRecordsReplaceTheLineUps) {
    auto record = Record();
    // The first set names hero 5 as main although it stands second, so the loaded line-up must
    // read {5, kOwnedHero}.
    for (auto set : {Set(1, {kOwnedHero, 5}, {101}, 5), Set(2, {99}, {}, 99)}) {
        auto kept = std::make_shared<SprotoType::player::CardSet>(set);
        record->mutable_basic().mutable_card_sets().insert_or_assign(set.number(), kept);
    }
    sets->GetDefaultCardSet()->m_towers.push_back(301);  // local only: thrown away by the load
    trace.Clear();
    Load(record);
    EXPECT_EQ(sets->GetDefaultCardSet()->m_heros, (Heroes{5, kOwnedHero}));
    EXPECT_EQ(sets->GetDefaultCardSet()->m_towers, Heroes{101});
    EXPECT_EQ(sets->GetCardSet(CardSetType::Assistant)->m_heros, Heroes{99});
}

TEST_F(CardSetSystemTest, OnlyChangesOfTheDefaultLineUpReachTheServer) {
    // The flag chooses the line-up: false is the default one, true the branch copy. A change that
    // reaches the server sends the whole line-up, not just the tower that changed.
    sets->SetTower(101, false);
    ASSERT_EQ(Refreshes().size(), 1u);
    ASSERT_TRUE(Refreshes()[0].card_set());
    EXPECT_EQ(Refreshes()[0].card_set()->towers(), std::vector<int64_t>{101});
    EXPECT_EQ(Refreshes()[0].id(), 1);

    sets->SetTower(101, false);     // held already
    sets->RemoveTower(201, false);  // not held
    EXPECT_EQ(Refreshes().size(), 1u);

    int changed = 0;
    // Only hero changes raise this event. The tower changes below leave the counter alone, so it
    // ends at 2: one ReplaceHero on the default line-up and one on the branch.
    sets->on_card_set_changed.Add([&] { ++changed; });
    sets->ReplaceHero(kOwnedHero, false);
    ASSERT_EQ(Refreshes().size(), 2u);
    EXPECT_EQ(Refreshes()[1].card_set()->main_hero(), kOwnedHero);
    EXPECT_EQ(changed, 1);
    sets->RemoveTower(101, false);
    ASSERT_EQ(Refreshes().size(), 3u);
    EXPECT_TRUE(Refreshes()[2].card_set()->towers().empty());

    // Sends the number by itself, without a line-up, whereas the sends caused by changes carry
    // both.
    sets->CSRefreshCardSet(2);
    ASSERT_EQ(Refreshes().size(), 4u);
    EXPECT_FALSE(Refreshes()[3].HasCard_set()) << "the number form";
    EXPECT_EQ(Refreshes()[3].id(), 2);

    // The branch copy: lists of its own, never sent.
    sets->SetTower(201, false);
    // Taken after the last change of the default line-up, so any send caused by the branch changes
    // would show against it.
    const size_t sent = Refreshes().size();
    // The copy starts with tower 201 and kOwnedHero. Adding 301 and removing 201 leaves it {301},
    // while the default line-up keeps {201}; shared lists would make both change.
    std::shared_ptr<CardSetModel> branch = sets->CopyCardSetBranch();
    ASSERT_EQ(branch, sets->m_card_set_branch);
    sets->SetTower(301, true);
    sets->RemoveTower(201, true);
    sets->ReplaceHero(kOtherHero, true);
    EXPECT_EQ(branch->m_towers, Heroes{301});
    EXPECT_EQ(branch->m_heros, Heroes{kOtherHero});
    EXPECT_EQ(sets->GetDefaultCardSet()->m_towers, Heroes{201});
    EXPECT_EQ(sets->GetDefaultCardSet()->m_heros, Heroes{kOwnedHero});
    EXPECT_EQ(Refreshes().size(), sent);
    EXPECT_EQ(changed, 2) << "a hero change of either line-up is raised";
}

TEST_F(CardSetSystemTest, TheTutorialsWaitRunsOnceWhenTheDefaultLineUpHoldsTheTower) {
    int ran = 0;
    sets->SetTower(101, false);
    // The tower is held already, so the callback runs inside this call and no wait is stored.
    // Taking the tower out and setting it again therefore does not run it a second time.
    sets->WaitSetTower(101, [&] { ++ran; });
    EXPECT_EQ(ran, 1) << "held already: at once";
    EXPECT_FALSE(sets->m_wait_set_tower);
    sets->RemoveTower(101, false);
    sets->SetTower(101, false);
    EXPECT_EQ(ran, 1) << "no wait is left";

    sets->WaitSetTower(201, [&] { ++ran; });
    // The branch must exist before the next call: without one, SetTower on the branch changes
    // nothing, and the check would prove nothing about the wait.
    sets->CopyCardSetBranch();
    sets->SetTower(201, true);
    sets->SetTower(301, false);
    EXPECT_EQ(ran, 1) << "neither the branch line-up nor another tower";
    // The awaited tower enters the default line-up, which runs the callback and clears the wait.
    sets->SetTower(201, false);
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(sets->m_wait_set_tower);
}

// A line-up without heroes, a branch change before a branch line-up, heroes and towers the player
// does not own: nothing is read past a list, and each is logged.
TEST_F(CardSetSystemTest, LineUpsThatLackHeroesOrNameWhatThePlayerDoesNotOwnAreReadSafely) {
    // The player owns tower type 101 at level 2 and not type 202, so TowerModels returns one model
    // for the two listed types and logs the other.
    players->m_player->m_tower.m_towers[101] = TowerModel(101, 2);
    base::LogCapture log;
    // With no first hero there is nothing to count slots from, so CardSetCount gives 0 instead of
    // reading the empty list.
    sets->SetDefaultCardSet(std::make_shared<CardSetModel>(1, Heroes{}, Heroes{101, 202}));
    EXPECT_EQ(sets->CardSetCount(), 0);
    const std::vector<TowerModel> towers = sets->GetDefaultCardSet()->TowerModels();
    ASSERT_EQ(towers.size(), 1u);
    EXPECT_EQ(towers[0].m_tower_level, 2);
    EXPECT_TRUE(log.Contains("tower type 202"));

    // Replacing the hero of an empty line-up puts the new one in as its first. The slot count then
    // follows the main hero: 2 for one with a table row but not owned, 4 for the owned one, and 0
    // for 77, which has no row.
    sets->ReplaceHero(kOtherHero, false);
    EXPECT_EQ(sets->GetDefaultCardSet()->m_heros, Heroes{kOtherHero});
    EXPECT_EQ(sets->CardSetCount(), 2) << "not owned: its row's slots only";
    EXPECT_TRUE(log.Contains("main hero 1002"));
    sets->ReplaceHero(kOwnedHero, false);
    EXPECT_EQ(sets->CardSetCount(), 4);
    sets->ReplaceHero(77, false);
    EXPECT_EQ(sets->CardSetCount(), 0) << "no row either";

    const size_t sent = Refreshes().size();
    // CopyCardSetBranch was not called in this test. The three branch calls must not create a
    // branch line-up, fall back to the default one or send anything; they only log.
    sets->ReplaceHero(kOwnedHero, true);
    sets->SetTower(101, true);
    sets->RemoveTower(101, true);
    EXPECT_EQ(sets->m_card_set_branch, nullptr);
    EXPECT_EQ(Refreshes().size(), sent);
    EXPECT_TRUE(log.Contains("branch line-up before one was made"));
}

}  // namespace
