#include "player/PlayerSystem.h"

#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "player/EnergyRules.h"
#include "player/ItemSystem.h"
#include "protocol/meta/energy.h"

void PlayerSystem::ResumeEnergy() {
    if (!NetManager::Instance) return;
    SprotoType::RegenEnergy::request request;
    NetManager::Instance->SendToServer(&request, SprotoType::RegenEnergy::Tag);
}

void PlayerSystem::OnRegenEnergyReply(int64_t count) {
    if (!ItemSystem::Instance || !m_player) return;
    const int32_t local = ItemSystem::Instance->GetItemCount(static_cast<int32_t>(ItemId::Energy));
    const int64_t kept = player::ReconcileEnergy(local, count);
    if (kept != local)
        ItemSystem::Instance->SetItemCount(static_cast<int32_t>(ItemId::Energy), static_cast<int32_t>(kept));
}

void PlayerSystem::SCRegenEnergy(const netconn::Incoming& message) {
    // A reply without its count says nothing about the server's energy: the local count stays.
    const auto* reply = dynamic_cast<const SprotoType::RegenEnergy::response*>(message.record.get());
    if (!reply || !reply->HasCount()) return;
    OnRegenEnergyReply(reply->count());
}
