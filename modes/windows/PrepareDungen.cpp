/*
 * Sells extra attempts for crystals and shows the dungeon's remaining fights, energy cost and
 * reset time. One purchase component serves both the tower and the dungeon: ticketType, set by
 * Build, picks the price list, the bought count, the request and the screen to refresh. A tap
 * opens the box with the current price; confirming checks again, sends the request, changes the
 * local records without waiting for a reply, and RefreshCounts then has the owning screen read
 * them. The dungeon block keeps no numbers of its own and reads PveSystem and the config whenever
 * it redraws.
 */
#include "modes/windows/PrepareDungen.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Format.h"
#include "commerce/panels/ShopController.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/ModeRules.h"
#include "modes/PersonalRules.h"
#include "modes/PveSystem.h"
#include "modes/windows/PrepareClimbController.h"
#include "modes/windows/PveController.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/dungeon.h"
#include "screens/heroes/ScreenParts.h"

namespace {

using screenparts::SetShown;
using screenparts::SetText;

const table::CommonDefine* CommonRow() { return ResManager::Config ? ResManager::Config->GetCommon() : nullptr; }

// Null until the player's data is loaded. The pointer is borrowed, and not const because a
// purchase is written straight into this record.
SprotoType::player::Personal* Personal() {
    PlayerModel* player = accessors::LoadedPlayer();
    return player && player->playerData ? player->playerData->personal().get() : nullptr;
}

}  // namespace

// ---- the purchase -------------------------------------------------------------------------------

void BuyTicket::Build(engine::UINode& node, TicketType type) {
    node.Size(300, 80);
    node.Add<BuyTicket>()->ticketType = type;
    node.Button("ButtonBuy", "btn_add").Size(60, 60);
    engine::UINode box = node.Child("Box").Size(500, 300);
    box.Image("Back", "common_box").Stretch();
    box.Text("Left").Size(400, 40).Pos(0, 80);
    engine::UINode crystal = box.Child("Crystal").Size(200, 40);
    crystal.Image("Icon", "icon_crystal").Size(40, 40).Pos(-60, 0);
    crystal.Text("Cost").Size(120, 40).Pos(30, 0);
    box.Button("ButtonCancel", "btn_gray", "UI_Cancel").Size(160, 70).Pos(-120, -100);
    box.Button("ButtonConfirm", "btn_yellow", "UI_OK").Size(160, 70).Pos(120, -100);
    box.Active(false);
}

void BuyTicket::Awake() {
    if (BuyTicketCountButton) BuyTicketCountButton->onClick.AddListener([this] { OnclickBuyTicketCount(); }, Life());
    if (BuyTicketCancleButton) BuyTicketCancleButton->onClick.AddListener([this] { OnclickBuyTicketCancle(); }, Life());
    if (BuyTicketConfirmButton)
        BuyTicketConfirmButton->onClick.AddListener([this] { OnclickBuyTicketConfirm(); }, Life());
}

// The list holds one price per purchase of a day, so its length is also the limit TotalCount
// gives. Null means no config.
const std::vector<int32_t>* BuyTicket::Prices() const {
    const table::CommonDefine* common = CommonRow();
    if (!common) return nullptr;
    switch (ticketType) {
        case TicketType::Climb: return &common->ClimbingTowerAddTicket;
        case TicketType::Dungen: return &common->DungenAddTicket;
    }
    return nullptr;
}

int32_t BuyTicket::TotalCount() const {
    const std::vector<int32_t>* prices = Prices();
    return prices ? static_cast<int32_t>(prices->size()) : 0;
}

int32_t BuyTicket::NowCount() const {
    const SprotoType::player::Personal* personal = Personal();
    if (!personal) return 0;
    switch (ticketType) {
        case TicketType::Climb: return static_cast<int32_t>(personal->buy_climb_count());
        case TicketType::Dungen: return static_cast<int32_t>(personal->buy_dungen_count());
    }
    return 0;
}

// 0 also stands for no further purchase, so it can't tell a free ticket from none; callers ask
// CanBuy first.
int32_t BuyTicket::CostCrystal() const {
    const std::vector<int32_t>* prices = Prices();
    const std::optional<int64_t> price = prices ? modes::NextTicketPrice(*prices, NowCount()) : std::nullopt;
    return price ? static_cast<int32_t>(*price) : 0;
}

bool BuyTicket::CanBuy() const {
    const std::vector<int32_t>* prices = Prices();
    return prices && modes::NextTicketPrice(*prices, NowCount()).has_value();
}

void BuyTicket::OnclickBuyTicketCount() {
    SetShown(BuyTicketGo.get(), true);
    const bool can = CanBuy();
    // Without a further purchase the price is hidden and not updated. The gray below is only a
    // look; OnclickBuyTicketConfirm tests CanBuy again.
    SetShown(BuyTicketCrystalGo.get(), can);
    if (BuyTicketConfirmButton)
        XUtility::SetGray(BuyTicketConfirmButton->gameObject()->GetComponent<engine::Image>(), !can);
    if (can) SetText(BuyTicketCostCrysalText.get(), std::to_string(CostCrystal()));
    // With three prices and one ticket bought, 2 are left; 0 is shown whenever CanBuy says no,
    // whatever the difference.
    SetText(BuyTicketCountLeftTimeText.get(),
            Corvane::UILocalize::Get("UI_BuyToday_Number", std::to_string(can ? TotalCount() - NowCount() : 0)));
}

void BuyTicket::OnclickBuyTicketCancle() { SetShown(BuyTicketGo.get(), false); }

void BuyTicket::OnclickBuyTicketConfirm() {
    SprotoType::player::Personal* personal = Personal();
    // Tested again because the box may have stayed open while the record changed, for instance
    // over the day change.
    if (!CanBuy() || !personal) {
        screenparts::TipsRedText(Corvane::UILocalize::Get("UI_TodayCannotBuy"));
        return;
    }
    // Read once, before the purchase is counted: the price depends on the number already bought,
    // so a later call could give the next ticket's price.
    const int32_t cost = CostCrystal();
    ItemSystem* items = ItemSystem::Instance;
    // Too few crystals: nothing is changed or sent, and the dialog's OK leads to the shop's
    // crystal tab.
    if (!items || items->GetItemCount(ItemId::Crystal) < cost) {
        UIManager::Open(WinTwoButtonArgs{
            .type = 1, .info = "Common_Need_Crystal", .ok = [] { ShopController::OpenCrystalTab(std::nullopt); }});
        return;
    }
    // Client-first: the purchase shows at once; the campaign manager undoes one the server
    // refuses when its reply comes.
    if (PveSystem::Instance) PveSystem::Instance->TicketBought(ticketType == TicketType::Dungen, cost);
    // Sent after TicketBought, so the manager has been told kind and cost before a reply can come.
    if (NetManager::Instance) {
        if (ticketType == TicketType::Dungen)
            NetManager::Instance->Send<SprotoType::BuyDungenCount>();
        else
            NetManager::Instance->Send<SprotoType::BuyClimbCount>();
    }
    items->UseItem(ItemId::Crystal, cost, false);
    if (ticketType == TicketType::Dungen) {
        modes::BuyDungeonTicket(*personal);
        // The copy the screens read; the day change keeps it equal to the record's.
        if (PveSystem::Instance) PveSystem::Instance->DungenAttackRemain += 1;
    } else {
        // The tower's attempts live in the record held by PveSystem, the bought count in the
        // personal one, so the rule gets both.
        PveSystem* pve = PveSystem::Instance;
        if (pve && pve->ClimbingTower) modes::BuyClimbTicket(*pve->ClimbingTower, *personal);
    }
    // Must follow the record changes, as the screens read the counts anew and get no number
    // passed.
    RefreshCounts();
    SetShown(BuyTicketGo.get(), false);
}

// A screen that isn't found is skipped; the records already hold the new counts.
void BuyTicket::RefreshCounts() {
    if (ticketType == TicketType::Dungen) {
        // The block this purchase sits in (the level window's), else the open level window's.
        ::PrepareDungen* host = gameObject()->GetComponentInParent<::PrepareDungen>();
        if (!host) {
            auto* window = UIManager::Instance ? UIManager::Instance->GetUI<PveController>(UIPanel::Pve) : nullptr;
            host = window ? window->PrepareDungen.get() : nullptr;
        }
        if (host) host->UpdatePlayTimes();
        return;
    }
    if (auto* panel =
            UIManager::Instance ? UIManager::Instance->GetUI<PrepareClimbController>(UIPanel::PrepareClimb) : nullptr)
        panel->UpdatePlayCount();
}

// ---- the dungeon block --------------------------------------------------------------------------

void PrepareDungen::Build(engine::UINode& node) {
    node.Add<PrepareDungen>();
    node.Text("ResetTime").Size(300, 40).Pos(0, 120);
    node.Text("PlayTimes").Size(200, 40).Pos(-50, 60);
    node.Slider("PlaySlider").Size(200, 20).Pos(-50, 30);
    engine::UINode energy = node.Child("Energy").Size(200, 40).Pos(0, -40);
    energy.Image("Icon", "icon_energy").Size(40, 40).Pos(-80, 0);
    energy.Text("Cost").Size(150, 40).Pos(20, 0);
    engine::UINode buy = node.Child("BuyTicket").Pos(120, 60);
    BuyTicket::Build(buy, BuyTicket::TicketType::Dungen);
}

void PrepareDungen::Init() {
    UpdateResetTime();
    UpdatePlayTimes();
    const table::CommonDefine* common = CommonRow();
    const int32_t power = common ? common->DungenUsePower : 0;
    engine::Transform* parent = Text_CostEnergy ? Text_CostEnergy->transform()->parent() : nullptr;
    // The text's parent is switched, not the text, so the icon beside it goes too. A power of 0,
    // or no config, hides the block and leaves the text unset.
    if (parent) parent->gameObject()->SetActive(power >= 1);
    if (power >= 1) SetText(Text_CostEnergy.get(), Corvane::UILocalize::Get("UI_EnergyUse1", std::to_string(power)));
}

// A countdown without a value, once the reset has passed, turns into the TimeOver text instead of
// a negative time.
void PrepareDungen::UpdateResetTime() {
    const int32_t resetTs = DailyInstanceZoneSystem::Instance ? DailyInstanceZoneSystem::Instance->DailyResetTs : 0;
    const std::optional<int64_t> left = modes::DailyResetCountdown(resetTs, GameTime::GameSystemTime());
    SetText(ResetText.get(),
            left ? Common::TimeShow(static_cast<int32_t>(*left)) : Corvane::UILocalize::Get("TimeOver"));
}

// Uses PveSystem's copy of the remaining fights, the one a purchase raises by 1. With 2 of 4 left
// the text is 2/4 and the bar 0.5.
void PrepareDungen::UpdatePlayTimes() {
    const int32_t left = PveSystem::Instance ? PveSystem::Instance->DungenAttackRemain : 0;
    const table::CommonDefine* common = CommonRow();
    const int32_t max = common ? common->DungenMaxCount : 0;
    SetText(PlayTimes.get(), base::Format("{0}/{1}", left, max));
    // A maximum of 0 would divide by zero: the bar is full while fights are left.
    if (PlaySlider)
        PlaySlider->SetValue(max != 0 ? static_cast<float>(left) / static_cast<float>(max) : (left > 0 ? 1.f : 0.f));
}

// Only the time moves by itself; the counts are redrawn by Init and RefreshCounts.
void PrepareDungen::Update() { UpdateResetTime(); }
