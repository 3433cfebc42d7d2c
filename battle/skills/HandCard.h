#pragma once
// The records of the card dungeon's deck (DungenCard.h): the pool entries it draws from and the
// cards it deals. A skill card holds its skill on a caster of its own, an invisible dummy unit of
// the battle that rests stunned and casts when the card is played; the caster stays among the
// battle's dummies after the card has left the hand, as every unit stays until the battle ends.
#include <cstdint>

#include "config/gen/TableRecords.h"

class ActiveSkillBase;
class DungenCard;
class Unit;

// A card of the pool: how many copies were dealt and not given back.
struct PoolCard {
    int32_t useCnt = 0;
    const table::DungeonsCardDefine* cardDef = nullptr;
};

// A tech of the tech pool: how many times it was offered and not given back.
struct PoolTechCard {
    int32_t useCnt = 0;
    const table::DungeonsTechDefine* cardDef = nullptr;
};

class HandCard {
public:
    // A skill card also spawns its caster (the battle's next unit id) and adds its skill at the
    // deck's skill level; a skill card whose skill has no row gets neither.
    HandCard(DungenCard& dungenCard, int32_t cardId, const table::DungeonsCardDefine& cardDef, PoolCard* poolCard);
    HandCard(const HandCard&) = delete;
    HandCard& operator=(const HandCard&) = delete;

    int32_t CardId() const { return m_cardId; }
    const table::DungeonsCardDefine& CardDef() const { return *m_cardDef; }
    // The pool entry the card was dealt from; none for a card a tech put into the hand.
    PoolCard* Pool() const { return m_poolCard; }
    bool IsSkill() const { return m_cardDef->CardType == table::CardType::Skill; }
    // Skill cards only: the skill (what the drag shows) and its caster.
    ActiveSkillBase* activeSkill() const { return m_activeSkill; }
    Unit* Caster() const { return m_unit; }

    // The price in whole gold: a skill card's cost less the deck's price cut, never below 0 nor
    // above the row's cost.
    int32_t GetCost() const;
    // The skill re-made at the deck's skill level when it is below it.
    void LevelUp();
    // Casts the skill at the point whose raw Fix64 values are x and y (sign-extended); neither
    // charges nor removes the card.
    void UseSkill(int32_t x, int32_t y);

private:
    DungenCard& m_dungenCard;
    int32_t m_cardId;
    const table::DungeonsCardDefine* m_cardDef;
    PoolCard* m_poolCard;
    Unit* m_unit = nullptr;
    ActiveSkillBase* m_activeSkill = nullptr;
};

class HandTechCard {
public:
    HandTechCard(DungenCard& dungenCard, int32_t cardId, PoolTechCard& poolTechCard)
        : cardId(cardId), CardDef(poolTechCard.cardDef), Pool(&poolTechCard), m_dungenCard(dungenCard) {}

    DungenCard& Deck() const { return m_dungenCard; }

    int32_t cardId;
    const table::DungeonsTechDefine* CardDef;
    PoolTechCard* Pool;

private:
    DungenCard& m_dungenCard;
};
