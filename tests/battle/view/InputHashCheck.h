#pragma once
// The check every scripted run of the battle screen goes through: input handling may change a
// battle only by the inputs it records (BattleRecord::Record), applied by logic frames.
//
// It keeps a twin of the shown sides, a replay run of the same set-ups fed with nothing but the
// inputs the live records hold. Each gesture, button or HUD callback runs inside Run: the sides'
// hashes are taken before and after it; when it stepped no logic frame both must be as they
// were, and when it stepped some (a forced step, or engine frames in between) the twin, brought
// to the same frames, must hash as the live sides do. Any change made beside the input log shows
// as a named violation.
//
//   testsupport::InputHashCheck check(kit, "campaign-1011");
//   check.Run("sell", [&] { screen.OnClickBuildSell(); });
//   check.Run("frames", [&] { kit.panels.Step(20); });
//   EXPECT_TRUE(check.Violations.empty()) << check.Report();
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "battle/run/BattleRun.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/view/BattleScreenKit.h"

namespace testsupport {

class InputHashCheck {
public:
    // The kit's shown sides and a twin from the same sample set-up (both sides of a pair); a
    // test that changed the own side's record before loading changes the twin's alike.
    InputHashCheck(BattleScreenKit& kit, const std::string& setup,
                   const std::function<void(BattleInfo&)>& adjust = {}) {
        BattleScene& scene = kit.Scene();
        for (size_t i = 0; i < scene.Run->SideCount(); ++i) m_live.push_back(&scene.Run->Side(i));
        BattleRun::SideSetup own;
        own.Info = kit.Setup(setup, 0);
        if (adjust) adjust(*own.Info);
        own.Info->IsReplay = true;
        own.Map = scene.OwnMap;
        base::Result<std::unique_ptr<BattleRun>> twin = [&] {
            if (m_live.size() < 2) return BattleRun::Make(*kit.config, std::move(own));
            BattleRun::SideSetup other;
            other.Info = kit.Setup(setup, 1);
            other.Info->IsReplay = true;
            other.Map = scene.OpponentMap;
            return BattleRun::MakePair(*kit.config, std::move(own), std::move(other));
        }();
        EXPECT_TRUE(twin.Ok()) << twin.Error();
        if (twin.Ok()) m_twin = std::move(*twin);
        Compare("the start");
    }

    // One scripted step between two looks at the battles.
    template <class F>
    void Run(std::string_view what, F&& callback) {
        Compare(std::string(what) + " (before)");
        const std::vector<int32_t> frames = Frames();
        const std::vector<uint64_t> hashes = Hashes();
        std::vector<bool> pauses;
        for (const Battle* b : m_live) pauses.push_back(b->Pause());
        callback();
        ++Checked;
        if (Frames() == frames) {
            for (size_t i = 0; i < m_live.size(); ++i) {
                // The pause is the screen's, not an input: a panel that pauses or resumes the side
                // changes nothing of the battle.
                const bool paused = m_live[i]->Pause();
                m_live[i]->Pause(pauses[i]);
                const bool same = m_live[i]->StateHash() == hashes[i];
                m_live[i]->Pause(paused);
                if (!same)
                    Violations.push_back(std::string(what) + " changed side " + std::to_string(i) +
                                         " without a logic frame");
            }
            return;
        }
        Compare(std::string(what));
    }

    std::string Report() const {
        std::string all;
        for (const std::string& v : Violations) all += v + "\n";
        return all;
    }

    BattleRun& Twin() { return *m_twin; }
    std::vector<std::string> Violations;
    int32_t Checked = 0;

private:
    std::vector<int32_t> Frames() const {
        std::vector<int32_t> frames;
        for (const Battle* b : m_live) frames.push_back(b->Frame());
        return frames;
    }
    std::vector<uint64_t> Hashes() const {
        std::vector<uint64_t> hashes;
        for (const Battle* b : m_live) hashes.push_back(b->StateHash());
        return hashes;
    }

    // Brings the twin to the live frames with the live logs and compares each side.
    void Compare(const std::string& when) {
        if (!m_twin) return;
        for (size_t i = 0; i < m_live.size(); ++i)
            m_twin->Side(i).BattleInfo->BattleRecord->Inputs = m_live[i]->BattleInfo->BattleRecord->Inputs;
        while (m_twin->Frame() < m_live.front()->Frame() && !m_twin->IsOver()) m_twin->Step();
        for (size_t i = 0; i < m_live.size(); ++i) {
            Battle& twin = m_twin->Side(i);
            if (twin.Frame() != m_live[i]->Frame()) {
                Violations.push_back(when + ": side " + std::to_string(i) + " is at frame " +
                                     std::to_string(m_live[i]->Frame()) + ", its twin at " +
                                     std::to_string(twin.Frame()));
                continue;
            }
            // The pause is the screen's, not an input: the twin is compared as paused as the side.
            const bool paused = twin.Pause();
            twin.Pause(m_live[i]->Pause());
            const bool same = twin.StateHash() == m_live[i]->StateHash();
            twin.Pause(paused);
            if (!same)
                Violations.push_back(when + ": side " + std::to_string(i) + " differs from its twin at frame " +
                                     std::to_string(twin.Frame()));
        }
    }

    std::vector<Battle*> m_live;
    std::unique_ptr<BattleRun> m_twin;
};

}  // namespace testsupport
