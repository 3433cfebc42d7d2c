#pragma once
// The line-ups (teams, card sets) of the player: one per CardSetType in the player model, made on
// first use, converted from and to the protocol record, the branch line-up that branch levels and
// levels with their own battle configuration work on, and the line-up sent to the server
// (RefreshCardSet, 102).
#include <cstdint>
#include <functional>
#include <memory>

#include "core/ManagerComponent.h"
#include "engine/Event.h"
#include "player/CardSetModel.h"
#include "protocol/SprotoMap.h"
#include "protocol/player/possessions.h"

class PlayerModel;

class CardSetSystem : public ManagerComponent<CardSetSystem> {
public:
    // Raised by ReplaceHero.
    engine::Event<> on_card_set_changed;
    // The tower type a tutorial step waits for, and what runs once the Default line-up holds it.
    int32_t m_wait_set_tower_type = 0;
    std::function<void()> m_wait_set_tower;
    // The branch line-up: none until first set; never sent, never saved here, kept over loads.
    std::shared_ptr<CardSetModel> m_card_set_branch;

    // The player load's line-up records replace the model's line-ups (by number, in map order).
    void Init(PlayerModel& player, const sproto::RecordMap<int64_t, SprotoType::player::CardSet>& card_sets);
    // The record as a line-up, its main hero moved to the front.
    static std::shared_ptr<CardSetModel> Convert2Model(const SprotoType::player::CardSet& record);

    // The stored line-up (the same object on every call; changing it changes the player's line-up),
    // made when missing: hero 99 for Assistant, hero 3 otherwise, no towers. Before a player load a
    // line-up of its own, kept nowhere.
    std::shared_ptr<CardSetModel> GetCardSet(CardSetType type);
    std::shared_ptr<CardSetModel> GetDefaultCardSet() { return GetCardSet(CardSetType::Default); }
    // Replaces the stored line-up; local only.
    void SetCardSet(std::shared_ptr<CardSetModel> set, CardSetType type);
    void SetDefaultCardSet(std::shared_ptr<CardSetModel> set) { SetCardSet(std::move(set), CardSetType::Default); }
    // The branch line-up becomes a copy of the Default line-up (lists of its own).
    std::shared_ptr<CardSetModel> CopyCardSetBranch();

    // RefreshCardSet (102) with the line-up, or with a line-up number only; no reply.
    void CSRefreshCardSet(const CardSetModel& set);
    void CSRefreshCardSet(int32_t number);

    // On the Default line-up (sent) or, with `branch`, the branch line-up; with `branch` before a
    // branch line-up exists nothing changes (logged).
    void ReplaceHero(int32_t heroId, bool branch);
    void SetTower(int32_t towerType, bool branch);
    void RemoveTower(int32_t towerType, bool branch);
    // Runs `callback` once the Default line-up holds the tower type (at once when it does).
    void WaitSetTower(int32_t towerType, std::function<void()> callback);
    // The tower slots of the Default line-up's main hero: its row's CardSlot and its model's extra
    // slots; 0 without a main hero.
    int32_t CardSetCount();

private:
    // The line-up a change works on; nullptr (logged) for a branch line-up not made yet.
    std::shared_ptr<CardSetModel> Target(bool branch, const char* what);
    void RunWaitIfHeld();
};
