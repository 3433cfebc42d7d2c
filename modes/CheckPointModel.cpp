/*
 * Caches a level's base row on the first success; a miss is looked up again on each call.
 */
#include "modes/CheckPointModel.h"

#include "config/Config.h"
#include "core/ResManager.h"

const table::CheckPointDefine* CheckPointModel::BaseCheckPoint() {
    if (!baseCheckPoint && ResManager::Config) baseCheckPoint = ResManager::Config->GetBaseCheckPointDefine(m_level);
    return baseCheckPoint;
}
