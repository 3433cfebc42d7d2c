// The step kinds the interpreter runs, by kind number. A kind with no entry is logged and passed
// over; each feature adds its kinds here, one line each.
#include "tutorial/GuideManager.h"

static_assert(base::EnumTable<GuideEventType>::kEntries.size() == GuideManager::kStepKindCount);

const std::array<GuideManager::StepKind, GuideManager::kStepKindCount>& GuideManager::StepKinds() {
    static const std::array<StepKind, kStepKindCount> kinds = [] {
        std::array<StepKind, kStepKindCount> t{};
        auto at = [&t](GuideEventType kind) -> StepKind& { return t[static_cast<size_t>(kind)]; };
        at(GuideEventType::SavePoint) = &GuideManager::StepSavePoint;
        at(GuideEventType::Free) = &GuideManager::StepFree;
        at(GuideEventType::AddGuideEventPoint) = &GuideManager::StepAddGuideEventPoint;
        at(GuideEventType::StartWhile) = &GuideManager::StepStartWhile;
        at(GuideEventType::EndWhile) = &GuideManager::StepEndWhile;
        at(GuideEventType::StartButtonIf) = &GuideManager::StepStartButtonIf;
        at(GuideEventType::StartButtonElseIf) = &GuideManager::StepStartButtonElseIf;
        at(GuideEventType::EndButtonIf) = &GuideManager::StepEndButtonIf;
        return t;
    }();
    return kinds;
}
