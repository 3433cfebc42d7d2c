/*
 * Backs the latest-scene accessor with a client-kept slot, looked up by a file-local type.
 */
#include "battle/view/BattleScene.h"

#include "core/ClientKept.h"

namespace {

struct LatestScene {
    std::shared_ptr<BattleScene> scene;
};

}  // namespace

std::shared_ptr<BattleScene>& BattleScene::Latest() { return ClientKept<LatestScene>().scene; }
