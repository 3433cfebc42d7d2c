#pragma once
// The heroes of the player. So far it holds its place in the application root's creation order
// (GameApp) and its messages of the network manager's tag table, as empty operations;
// its feature fills them in here.
#include <span>
#include <string_view>

#include "net/BoundManager.h"

class HeroSystem : public BoundManager<HeroSystem> {
public:
    static constexpr std::string_view kName = "HeroSystem";
    static std::span<const NetManager::OperationOf<HeroSystem>> Operations() {
        static const NetManager::OperationOf<HeroSystem> kOperations[] = {
            {"SC_ChangeHeroSkin", &HeroSystem::SC_ChangeHeroSkin},
            {"SC_BuyHeroSkin", &HeroSystem::SC_BuyHeroSkin},
        };
        return kOperations;
    }

    // Its messages of the tag table; empty until its feature fills them.
    void SC_ChangeHeroSkin(const netconn::Incoming&) {}  // 1500
    void SC_BuyHeroSkin(const netconn::Incoming&) {}  // 1501
};
