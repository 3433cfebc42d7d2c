#pragma once
// The player's levelled achievements: per type a point total and the number of levels claimed
// (PlayerModel::m_achs, from the player record), points by the type's rule, claims by level, and
// the two requests that tell the server. No screen calls it yet; this is the records' interface.
#include <cstdint>
#include <memory>

#include "core/ManagerComponent.h"
#include "engine/Event.h"
#include "protocol/player/tasks.h"

enum class AchType : int32_t { PassPve = 1, CollectCrystal = 2 };

class AchievementSystem : public ManagerComponent<AchievementSystem> {
public:
    // The type whose record changed.
    engine::Event<AchType> on_changed;

    // The record of the type; a type without one gets a new empty record (its id the type), kept.
    // nullptr before a player load.
    std::shared_ptr<SprotoType::player::Ach> Get(AchType type);
    // CollectCrystal keeps the highest value (told only when raised), PassPve adds, other types
    // take nothing.
    void AddPoint(AchType type, int64_t point);
    // Claims level get_level + 1 when it is due: its reward with tips, the level counted, told.
    void Receive(AchType type);
    // AchUpdate (118) with the record's id and points; AchReceive (119) with its id and level.
    void CSAchUpdate(AchType type);
    void CSAchReceive(AchType type);
};
