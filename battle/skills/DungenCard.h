#pragma once
// The card dungeon's deck of one battle side: the card pool, the hand, the tech pool, the open tech
// offer, the chosen techs and the levels that cards raised. It is part of the battle's contract:
// every draw takes the battle's generator, every delay runs on the battle's timer wheel, and the
// deck changes only through the wave ends, its own timers and the recorded inputs DungenCard,
// DeleteDungenCard and ChooseDungenTech. The red tips and the move-point fly it shows change
// nothing.
//
//   DungenCard deck(battle);   // made by the standard rules with a card-dungeon side
//   deck.Init();               // from Battle::Init: first draw 2 s later, tech pool, start gold
//
// Levels. The battle's techs read the deck's levels (IDungeonLevels): a tower style's level
// (1 without an entry), the hero level and the god-tower level, each starting at 1 and raised by
// level cards up to caps taken from the set-up.
//
// Faults of the tables get one defined outcome, logged: a pick from an empty pool or one whose
// weights sum to 0 or less picks nothing and draws no number; a TechWave of 0 counts as 1; a card
// id without a card row enters neither the pool nor the hand; a build card that cannot build
// (no level-1 row, no next row, no such god tower in the set-up) builds nothing and is used up; a
// skill card whose skill has no row has no caster and casts nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/Event.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/setup/BattleTech.h"
#include "battle/skills/HandCard.h"

class Battle;
class BattleStateWriter;

class DungenCard final : public IDungenCard, public IDungeonLevels {
public:
    // Fills the pool from the dungeon row's Cards and listens to the side's wave ends.
    explicit DungenCard(Battle& battle);
    DungenCard(const DungenCard&) = delete;
    DungenCard& operator=(const DungenCard&) = delete;

    void Init() override;
    const IDungeonLevels* Levels() const override { return this; }
    void UseCard(int32_t cardId, int32_t x, int32_t y) override;
    void DeleteCard(int32_t cardId) override;
    void ChooseTech(int32_t cardId) override;
    void DrawCard() override;
    void DrawTech() override;
    void OnWaveEnd(int32_t wave);

    // A pool entry for the card row, unless the pool has one (or the row does not exist).
    void AddPoolCard(int32_t cardId);
    bool IsExistCard(int32_t cardId) const;
    // Rebuilt from the tech table, leaving out what the set-up cannot use.
    void InitPoolTechCard();

    const std::vector<HandCard*>& HandCards() const override { return m_hand; }
    const std::vector<HandTechCard*>& OfferedTechs() const override { return m_offer; }
    const std::vector<HandTechCard*>& ChosenTechs() const override { return m_chosen; }
    int32_t SkillLevel() const override { return m_skillLevel; }
    int32_t ReducedSkillPrice() const override { return m_reducedSkillPrice; }
    int32_t MaxCardNum() const override { return m_row.MaxCardNum; }
    // The highest set-up level of a tower style (at least 1), kept once asked.
    int32_t GetMaxTowerLevel(int32_t towerStyle) override;
    int32_t GetMaxGodTowerLevel() const override;
    void WriteSyncState(BattleStateWriter& writer) const override;

    // IDungeonLevels.
    int32_t TowerLevel(table::TowerStyle style) const override;
    int32_t HeroLevel() const override { return m_heroLevel; }
    int32_t GodTowerLevel() const override { return m_godTowerLevel; }

    Battle& battle() const { return m_battle; }
    const std::vector<std::unique_ptr<PoolCard>>& PoolCards() const { return m_pool; }
    const std::vector<std::unique_ptr<PoolTechCard>>& PoolTechCards() const { return m_techPool; }
    const std::map<int32_t, bool>& UseCardDict() const { return m_usedCards; }
    const std::map<int32_t, int32_t>& TowerLevelDict() const { return m_towerLevels; }

private:
    template <class Entry>
    Entry* Pick(const std::vector<Entry*>& valid);
    std::vector<PoolCard*> ValidCards() const;
    std::vector<PoolTechCard*> ValidTechs() const;
    // Next ids; the first card and the first tech are 1.
    HandCard* NewHandCard(const table::DungeonsCardDefine& row, PoolCard* pool);
    void ScheduleDraw();
    void TechCardAddToHand(int32_t cardId);
    void AddSkillLevel(int32_t levels);
    void Spend(int32_t cost);
    // Out of the hand, CardChanged, then the row counts as played.
    void Consume(HandCard* card);
    void UseTowerCard(HandCard& card, int32_t x, int32_t y);
    bool UseTowerLevelCard(HandCard& card);
    bool UseHeroLevelCard(HandCard& card);
    bool UseGodTowerLevelCard(HandCard& card);
    bool UseMovePointCard(HandCard& card);
    void UseGodTowerCard(HandCard& card, int32_t x, int32_t y);

    Battle& m_battle;
    // Row 0 of the dungeon table (an empty row when the table has none).
    table::DungeonsDefine m_row;
    std::vector<std::unique_ptr<PoolCard>> m_pool;
    std::vector<std::unique_ptr<PoolTechCard>> m_techPool;
    // Every card and tech made, alive for the battle: the lists below and the events' lists
    // point into them.
    std::vector<std::unique_ptr<HandCard>> m_madeCards;
    std::vector<std::unique_ptr<HandTechCard>> m_madeTechs;
    std::vector<HandCard*> m_hand;
    std::vector<HandTechCard*> m_offer;
    std::vector<HandTechCard*> m_chosen;
    std::map<int32_t, bool> m_usedCards;
    int32_t m_cardId = 0;
    int32_t m_techCardId = 0;
    int32_t m_heroLevel = 1;
    int32_t m_godTowerLevel = 1;
    std::map<int32_t, int32_t> m_towerLevels;
    std::map<int32_t, int32_t> m_towerMaxLevels;
    int32_t m_skillLevel = 1;
    int32_t m_reducedSkillPrice = 0;
    base::Subscription m_waveEnd;
};
