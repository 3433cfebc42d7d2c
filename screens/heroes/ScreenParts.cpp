/*
 * Logs the id for which a list lookup such as ById found no entry, before nullptr goes back.
 */
#include "screens/heroes/ScreenParts.h"

#include "base/Log.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"

namespace screenparts {

void LogMissing(std::string_view what, int64_t id) {
    base::LogWarning(std::string(what) + " " + std::to_string(id) + " has no entry in the screen's list: skipped");
}

}  // namespace screenparts
