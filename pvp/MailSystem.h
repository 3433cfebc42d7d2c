#pragma once
// The mail of the player. So far it holds its place in the application root's creation order
// (GameApp) and its messages of the network manager's tag table, as empty operations;
// its feature fills them in here.
#include <span>
#include <string_view>

#include "net/BoundManager.h"

class MailSystem : public BoundManager<MailSystem> {
public:
    static constexpr std::string_view kName = "MailSystem";
    static std::span<const NetManager::OperationOf<MailSystem>> Operations() {
        static const NetManager::OperationOf<MailSystem> kOperations[] = {
            {"SCLoadMail", &MailSystem::SCLoadMail},
            {"SCMailNotify", &MailSystem::SCMailNotify},
            {"SCMailReceive", &MailSystem::SCMailReceive},
        };
        return kOperations;
    }

    // Its messages of the tag table; empty until its feature fills them.
    void SCLoadMail(const netconn::Incoming&) {}  // 108
    void SCMailNotify(const netconn::Incoming&) {}  // 109
    void SCMailReceive(const netconn::Incoming&) {}  // 116
};
