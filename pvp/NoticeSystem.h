#pragma once
// The server's notices. So far it holds its place in the application root's creation order
// (GameApp), its messages of the network manager's tag table, as empty operations, and the
// notice request; its feature fills them in here.
#include <span>
#include <string_view>

#include "net/BoundManager.h"

class NoticeSystem : public BoundManager<NoticeSystem> {
public:
    static constexpr std::string_view kName = "NoticeSystem";
    static std::span<const NetManager::OperationOf<NoticeSystem>> Operations() {
        static const NetManager::OperationOf<NoticeSystem> kOperations[] = {
            {"OnSCNoticeInfo", &NoticeSystem::OnSCNoticeInfo},
            {"SCGameTipsNotify", &NoticeSystem::SCGameTipsNotify},
            {"OnSCPing", &NoticeSystem::OnSCPing},
            {"SCGetCumulativeInfo", &NoticeSystem::SCGetCumulativeInfo},
            {"OnSCBuyNoticeSell", &NoticeSystem::OnSCBuyNoticeSell},
        };
        return kOperations;
    }

    // Its messages of the tag table; empty until its feature fills them.
    void OnSCNoticeInfo(const netconn::Incoming&) {}  // 500
    void SCGameTipsNotify(const netconn::Incoming&) {}  // 501
    void OnSCPing(const netconn::Incoming&) {}  // 1000
    void SCGetCumulativeInfo(const netconn::Incoming&) {}  // 1425
    void OnSCBuyNoticeSell(const netconn::Incoming&) {}  // 1428

    // Sends the notice request (GameNotice, 500) for the loaded player (uid 0 before the load).
    void OnCSGetNoticeInfo();
};
