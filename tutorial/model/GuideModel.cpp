/*
 * Builds a guide call by call: the kind becomes a number, the number looks up a spec, and the spec
 * checks the values and encodes them as one text. Triggers and the skip condition are encoded with
 * GuideNoKey, while steps pass a callback that swaps object paths for keys in the shared names
 * list. Since that list and the step counter only grow here, the order of calls decides step
 * numbers and keys.
 */
#include "tutorial/model/GuideModel.h"

#include <algorithm>

#include "base/Log.h"
#include "tutorial/model/GuideKinds.h"

std::string GuideModel::ToNameKey(std::string_view path) {
    // A guide read from the file has no list until its loader gives it one; it gets its own then.
    if (!names) names = std::make_shared<std::vector<std::string>>();
    auto at = std::find(names->begin(), names->end(), path);
    // Appending leaves earlier indexes, and so keys already stored in steps, unchanged; with two
    // names present, a new path gets "2". The returned iterator replaces the old one, which the
    // insertion may invalidate.
    if (at == names->end()) at = names->insert(names->end(), std::string(path));
    return std::to_string(at - names->begin());
}

void GuideModel::SetTrigger(GuideTrigger kind, std::span<const GuideValue> values) {
    const int32_t number = static_cast<int32_t>(kind);
    std::string text;
    if (const tutorial::GuideKindSpec* spec = tutorial::GuideTriggerKind(number)) {
        if (auto why = tutorial::CheckGuideValues(spec->args, values)) {
            base::LogError("guide " + std::to_string(id) + " trigger " + tutorial::GuideEnumText<GuideTrigger>(number) +
                           ": " + *why + "; the trigger keeps an empty parameter");
        } else {
            text = tutorial::GuideParameterText(spec->args, values, 0, tutorial::GuideNoKey);
        }
    }
    // Both lists grow even when the kind has no spec or its values were refused, so an index
    // always pairs a trigger with its own text.
    triggers.push_back(number);
    triggers_p.push_back(std::move(text));
}

void GuideModel::SetSkip(GuideSkip kind, std::span<const GuideValue> values) {
    if (skip != 0) {
        base::LogError("失败:引导号" + std::to_string(id) + "已经设置<跳过条件>");
        return;
    }
    const int32_t number = static_cast<int32_t>(kind);
    const tutorial::GuideKindSpec* spec = tutorial::GuideSkipKind(number);
    if (!spec) {
        skip = number;
        // A skip numbered 0 passes the guard above and may have left a text behind, which must not
        // stay with this kind.
        skip_p.clear();
        return;
    }
    if (auto why = tutorial::CheckGuideValues(spec->args, values)) {
        // A condition without its values could not be evaluated: the guide keeps none.
        base::LogError("guide " + std::to_string(id) + " skip " + tutorial::GuideEnumText<GuideSkip>(number) + ": " +
                       *why + "; no skip condition is set");
        return;
    }
    skip = number;
    skip_p = tutorial::GuideParameterText(spec->args, values, 0, tutorial::GuideNoKey);
}

void GuideModel::AddEvent(GuideEventType kind, std::span<const GuideValue> values) {
    GuideEvent step;
    // The number is taken before encoding so the log can name the step, and it is used up even if
    // the values are refused.
    step.s = step_id++;
    step.t = static_cast<int32_t>(kind);
    step.p = StepParameter(kind, values, step.s);
    steps.push_back(std::move(step));
}

std::string GuideModel::StepParameter(GuideEventType kind, std::span<const GuideValue> values, int32_t step) {
    const int32_t number = static_cast<int32_t>(kind);
    const tutorial::GuideKindSpec* spec = tutorial::GuideEventKind(number);
    if (!spec) return "";
    auto refuse = [&](const std::string& why) {
        base::LogError("guide " + std::to_string(id) + " step " + std::to_string(step) + " (" +
                       tutorial::GuideEnumText<GuideEventType>(number) + "): " + why +
                       "; the step keeps an empty parameter");
        return std::string();
    };
    auto key = [this](const std::string& path) { return ToNameKey(path); };
    if (auto why = tutorial::CheckGuideValues(spec->args, values)) return refuse(*why);
    if (spec->sub == tutorial::GuideSubKinds::None) return tutorial::GuideParameterText(spec->args, values, 0, key);

    // The dereference relies on the check above: a kind with sub-kinds must have a spec that
    // demands an integer first.
    const int32_t subNumber = *values[0].get<int32_t>();
    const tutorial::GuideSubKindSpec* sub = tutorial::GuideSubKind(spec->sub, subNumber);
    if (!sub) {
        if (spec->sub == tutorial::GuideSubKinds::Start)
            base::LogError("type" + tutorial::GuideValueText(values[0]) + "  " + std::to_string(subNumber));
        return "";
    }
    // Position 0 held the sub-kind number, so checking and encoding start at 1.
    if (auto why = tutorial::CheckGuideValues(sub->args, values, 1)) return refuse(*why);
    return tutorial::GuideParameterText(sub->args, values, 1, key, sub);
}
