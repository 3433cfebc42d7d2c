/*
 * Encodes a hint's values by the same lookup, check and encoding steps as a guide trigger.
 */
#include "tutorial/model/GuideUnlocking.h"

#include "base/Log.h"
#include "tutorial/model/GuideKinds.h"

GuideTiping::GuideTiping(GuideTipsType kind, std::span<const GuideValue> values) {
    const int32_t number = static_cast<int32_t>(kind);
    const tutorial::GuideKindSpec* spec = tutorial::GuideTipsKind(number);
    if (!spec) return;
    if (auto why = tutorial::CheckGuideValues(spec->args, values)) {
        base::LogError("hint " + tutorial::GuideEnumText<GuideTipsType>(number) + ": " + *why +
                       "; the hint keeps an empty parameter");
        // The object is still constructed, with tips_p at its empty default, so callers learn of
        // the refusal only from the log.
        return;
    }
    tips_p = tutorial::GuideParameterText(spec->args, values, 0, tutorial::GuideNoKey);
}
