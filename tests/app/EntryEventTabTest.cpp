// The entry into the game on a whole client booted against the local test server with the sample
// player, every guide of the content executed so that none starts at the entry: the events panel,
// never opened in that client, opens on the sign-in tab while today's sign-in is not done and on
// the last notice page once it is; after a restart in play, which keeps the panel shown before it
// while the managers are made anew, the new day's entry opens it on the sign-in tab again.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commerce/panels/EventController.h"
#include "commerce/panels/NoticePages.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/ui/Toggle.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/notice.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "support/screens/ScreenKit.h"
#include "tutorial/GuideManager.h"

namespace {

using testsupport::ScreenKit;

SprotoType::notice::NoticeInfo Notice(int64_t id, int64_t type, int64_t sort) {
    SprotoType::notice::NoticeInfo notice;
    notice.notice_id(id);
    notice.notice_type(type);
    notice.notice_endTime(-1);
    notice.notice_sortid(sort);
    notice.notice_title("Notice " + std::to_string(id));
    return notice;
}

TEST(EntryEventTab, WithoutAGuideTheEntryOpensTheEventsOnTheSignInTabOrTheLastNotice) {
    ScreenKit kit;
    // Two notice pages, the sign-in tab, and a sale whose tab is entered after the pages' (a sale
    // page is no notice item).
    kit.game().SetNotices({Notice(201, 4, 1), Notice(202, 4, 2), Notice(203, 3, 3), Notice(204, 7, 4)});
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    const int64_t uid = PlayerSystem::Instance->m_player->m_player_id;
    std::vector<int64_t> executed;
    for (const GuideModel& guide : GuideManager::BuiltInGuides().guides) executed.push_back(guide.id);

    const struct {
        const char* name;
        int64_t signSymbol;
        int64_t noticeId;    // 0: the sign-in tab
        bool restartInPlay;  // else a new client on the same saves
    } cases[] = {
        {"today's sign-in not done", 0, 0, false},
        {"signed in today", 1, 202, false},
        {"a new day after a restart in play", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(kit.game().EditPlayer(uid, [&](SprotoType::player::Player& player) {
            player.mutable_basic().sign_symbol(c.signSymbol);
            auto progress = std::make_shared<SprotoType::player::GuideProgress>();
            progress->current_id(0);
            progress->excuted_ids(executed);
            player.mutable_personal().guide_progress(progress);
        }));
        // The guides run at this entry (the kit's first boot had them closed).
        Setting::CloseGuide = false;
        if (c.restartInPlay) {
            ASSERT_TRUE(kit.RestartInPlay());
        } else {
            kit.Restart();
            ASSERT_TRUE(kit.Boot()) << kit.BootError();
        }
        ASSERT_EQ(GuideManager::Instance->excute_id, 0) << "a guide started";
        auto* panel = UIManager::Instance->GetUI<EventController>(UIPanel::Event);
        ASSERT_NE(panel, nullptr);
        engine::Toggle* wanted = nullptr;
        ASSERT_TRUE(kit.StepUntil([&] {
            if (c.noticeId == 0) {
                wanted = panel->Toggle_Sign.get();
            } else {
                auto page = panel->NoticeDic.find(c.noticeId);
                wanted = page == panel->NoticeDic.end() ? nullptr : page->second->ToggleSelf;
            }
            return wanted && UIManager::IsOpened(UIPanel::Event) && wanted->isOn();
        })) << "the panel is not shown on that tab";
        EXPECT_EQ(panel->args.tab, wanted) << "the open argument";
        UIManager::Close(UIPanel::Event);
    }
}

}  // namespace
