#pragma once
// A test-time check that views never change the battle: wrappers around the view interfaces that
// hash the watched battles before and after every call they pass on, and note each call after
// which the hash differs. Tests wrap their views (or the silent ones) in them and expect no note.
//
//   auto check = std::make_shared<ViewHashCheck>();
//   systems.Views.Fx = check->Wrap(std::make_shared<BattleFxRecorder>());
//   auto run = BattleRun::Make(config, side, systems);
//   check->Watch([&] { return (*run)->StateHash(); });
//   ... EXPECT_TRUE(check->Violations.empty());
//
// Calls made before Watch (while a side is being made) are passed on unchecked.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattlePresentation.h"
#include "battle/sim/setup/UnitSpawnView.h"
#include "battle/sim/setup/UnitView.h"

class ViewHashCheck : public std::enable_shared_from_this<ViewHashCheck> {
public:
    using HashSource = std::function<uint64_t()>;

    // The hash the checks compare (a run's StateHash, or a battle's).
    void Watch(HashSource hash) { m_hash = std::move(hash); }
    // Checks only the first `calls` calls of each name, passing later ones on unchecked: two
    // hashes of both sides around every call make a long fight slow (far slower under the
    // sanitizers), while a view that writes into the battle does so on its common calls.
    void CheckFirstCallsOnly(int64_t calls) { m_perName = calls; }

    std::shared_ptr<IBattleFx> Wrap(std::shared_ptr<IBattleFx> fx);
    std::shared_ptr<IBattlePresentation> WrapPresentation(std::shared_ptr<IBattlePresentation> presentation);
    // The spawn views: every view and bar they hand out is checked in turn.
    std::shared_ptr<IUnitSpawnView> Wrap(std::shared_ptr<IUnitSpawnView> views);
    std::unique_ptr<UnitView> Wrap(std::unique_ptr<UnitView> view);
    std::unique_ptr<BloodBar> Wrap(std::unique_ptr<BloodBar> bar);

    // Runs one view call between two hashes; notes "<call> changed the battle" when they differ.
    template <class F>
    void Call(std::string_view name, F&& call) {
        if (!m_hash || !Counts(name)) {
            call();
            return;
        }
        const uint64_t before = m_hash();
        call();
        ++Checked;
        if (m_hash() != before) Violations.push_back(std::string(name) + " changed the battle");
    }

    std::vector<std::string> Violations;
    int64_t Checked = 0;

private:
    bool Counts(std::string_view name) {
        if (m_perName < 0) return true;
        auto it = m_calls.find(name);
        if (it == m_calls.end()) it = m_calls.emplace(std::string(name), 0).first;
        return it->second++ < m_perName;
    }

    HashSource m_hash;
    int64_t m_perName = -1;
    std::map<std::string, int64_t, std::less<>> m_calls;
};
