// The mail manager's replies and pushes as the network hands them over: the first byte picks the
// mail list (108), the push (109), the claim's reply (116) or the rewards text reader, the rest is
// the body (or the text). Whatever decodes goes through its row's generated thunk to the mail
// manager of a loaded player with a real mail file in a temporary persistent folder; then every
// mail of the box is claimed, one deleted and the file rewritten as after an expiry. Nothing may
// crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "core/SaveManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "net/dispatch/DispatchTable.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/SprotoMessages.h"
#include "protocol/meta/profile.h"
#include "protocol/player/player.h"
#include "pvp/MailSystem.h"
#include "pvp/SocialRules.h"
#include "tests/fuzz/ManagerInputs.h"
#include "tests/support/ClientParts.h"

namespace {

struct World {
    World() {
        base::SetLogEcho(false);
        root = engine::GameObject::Create("GameApp");
        testsupport::MakeManagers<SaveManager, ItemSystem, MailSystem>(*root);
        players = PlayerSystem::Instance;
        mail = MailSystem::Instance;
        auto player = std::make_shared<SprotoType::player::Player>();
        player->uid(7);
        player->mutable_basic().name("Fuzz");
        SprotoType::LoadPlayer::response reply;
        reply.player(player);
        players->OnLoadPlayer(reply);
        for (const netdispatch::DispatchRow& row : netdispatch::DispatchTable())
            if (row.managerId == netdispatch::MailSystemHandlers::kManagerId) rows.push_back(&row);
    }
    // The mail file's folder, which goes with the run.
    fuzzsupport::PersistentFolder folder{"/tmp/fuzz-mail-XXXXXX"};
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    engine::GameObject* root = nullptr;
    PlayerSystem* players = nullptr;
    MailSystem* mail = nullptr;
    std::vector<const netdispatch::DispatchRow*> rows;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    if (size < 1 || world.rows.empty()) return 0;
    const size_t pick = data[0] % (world.rows.size() + 1);
    if (pick == world.rows.size()) {
        const auto rewards = pvp::ParseRewardsText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
        if (!rewards.empty() && pvp::ParseRewardsText(pvp::RewardsText(rewards)) != rewards) __builtin_trap();
        return 0;
    }
    const netdispatch::DispatchRow& row = *world.rows[pick];
    std::unique_ptr<sproto::SprotoTypeBase> record;
    if (!fuzzsupport::ReadRowRecord(row, std::span<const uint8_t>(data + 1, size - 1), record)) return 0;
    row.call(*world.mail, record.get());
    row.call(*world.mail, record.get());
    std::vector<std::string> ids;
    for (const auto& [id, model] : world.mail->m_mails) ids.push_back(id);
    for (const std::string& id : ids) world.mail->ReceiveMail(id);
    if (!ids.empty()) world.mail->DeleteMail(ids.front());
    world.mail->OnExpireMail();
    // The box does not grow without bound across inputs.
    for (const std::string& id : ids) world.mail->DeleteMail(id);
    world.eng.RunFrame();
    return 0;
}
