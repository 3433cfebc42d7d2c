#include "player/PlayerModel.h"

#include "core/GameTime.h"

int64_t PlayerModel::IntroduceGift::EndTime() const {
    return create_ts + (packDef != nullptr ? int64_t{packDef->during_time} : 0);
}

bool PlayerModel::IntroduceGift::Valid() const { return ValidAt(GameTime::GameSystemTime()); }

void PlayerModel::Init(const std::shared_ptr<SprotoType::player::Player>& player) {
    playerData = player;
}
void PlayerModel::Init(const std::shared_ptr<SprotoType::player::Player>& player, const table::Config& config) {
    m_config = &config;
    playerData = player;
}
void PlayerModel::InitMonthlyCard(const std::shared_ptr<SprotoType::player::Personal>&) {}
void PlayerModel::InitIntroduceGift(const std::vector<std::shared_ptr<SprotoType::player::IntroduceGift>>&) {}
void PlayerModel::FilterIntroduceGift() {}
void PlayerModel::InitBlackShop(const std::shared_ptr<SprotoType::player::BlackMarket>&) {}
void PlayerModel::InitPurpleShop(const std::shared_ptr<SprotoType::player::BlackMarket>&) {}
int64_t PlayerModel::GetLatestTime() { return 0; }
