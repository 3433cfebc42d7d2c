// The tech area's answers: an upgrade (103) raises the stored tech, so a reload shows it, once its
// price the template's "prices" name is taken (short of it, the level stays); the
// weapon forge (139) spins three slot values for a weapon the record holds; the exchange of tower
// pieces (1506) is accepted. The other tech requests (104, 105, 110 to 112) and the advert cut
// (300) have no response and stay recorded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "protocol/meta/items.h"
#include "protocol/meta/techs.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "server/GameAnswers.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

// The forge's values: the template's "answers"."forges", their slot values one after the other,
// read three at a time and round again, else a fixed triple.
class ForgeSpins {
public:
    explicit ForgeSpins(const TemplateAnswers& answers) {
        for (const auto& forge : answers.forges)
            for (int64_t v : forge.slot_info()) m_values.push_back(v);
        if (m_values.empty()) m_values = {3, 6, 9};
    }
    std::vector<int64_t> Next() {
        std::lock_guard lock(m_mutex);
        std::vector<int64_t> spin;
        for (int i = 0; i < 3; ++i) spin.push_back(m_values[m_next++ % m_values.size()]);
        return spin;
    }

private:
    std::mutex m_mutex;
    std::vector<int64_t> m_values;
    size_t m_next = 0;
};

constexpr int64_t kNoSuchWeapon = 1;

}  // namespace

void InstallTechAnswers(TestGameServer& server) {
    namespace S = SprotoType;
    const Prices prices = server.NewPlayerTemplate().answers.prices;
    server.Answer<S::UpgradeTech>([&server, prices](const Request& r, const S::UpgradeTech::request& in) {
        server.EditPlayerOf(r.sid, [&](S::player::Player& player) {
            auto& techs = player.mutable_basic().mutable_techs();
            auto& tech = techs[in.tech_type()];
            // A tech the record lacks was unlocked by pieces on the client, at level 1.
            if (!tech) {
                tech = std::make_shared<S::player::Tech>();
                tech->tech_type(in.tech_type());
                tech->tech_level(1);
            }
            // The level's pieces and gem stones, as the template's prices name
            // them: short of them, the level stays.
            const Prices::Change* price = prices.Of("techs", Plus(Times(in.tech_type(), 1000), tech->tech_level()));
            if (prices.Names("techs") && (!price || !ApplyChange(player, *price))) return;
            tech->tech_level(tech->tech_level() + 1);
        });
    });

    auto spins = std::make_shared<ForgeSpins>(server.NewPlayerTemplate().answers);
    server.Answer<S::ForgeWeapon>([&server, spins](const Request& r, const S::ForgeWeapon::request& in) {
        S::ForgeWeapon::response reply;
        bool owned = false;
        server.EditPlayerOf(r.sid, [&](S::player::Player& player) {
            owned = player.basic() && player.basic()->techs().contains(in.weapon_id());
        });
        if (!owned) {
            reply.code(kNoSuchWeapon);
            return reply;
        }
        reply.code(0);
        reply.slot_info(spins->Next());
        reply.extra_roll_times(0);
        reply.weapon_level(in.slot_pos());
        return reply;
    });

    server.Answer<S::ExchangeTowerPiece>([](const Request&, const S::ExchangeTowerPiece::request&) {
        S::ExchangeTowerPiece::response reply;
        reply.code(0);
        return reply;
    });
}

}  // namespace server
