#pragma once
// One guide: its id, its triggers with their parameter texts, an optional skip condition and its
// steps, built by the content through the calls below (or read from the content file). The object
// paths the steps name live in a names list shared with the whole content; a step stores a path's
// key, its index in that list in decimal.
//
//   GuideModel* g = config.NewGuide(7);
//   g->SetTrigger(GuideTrigger::ClickPveBattle, {6});
//   g->AddEvent(GuideEventType::Click, {"UIRoot/UIpanel/Main/BottomRight/ButtonTech"});   // "p": "0"
//
// Values that do not fit a kind (too few, or of another type than a position reads) are logged
// with the guide and step; the step is still added, with an empty parameter.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tutorial/model/GuideEnums.h"
#include "tutorial/model/GuideEvent.h"
#include "tutorial/model/GuideValue.h"

class GuideModel {
public:
    // An empty guide, as the content file's reader makes it: no names list until one is given.
    GuideModel() = default;
    GuideModel(int32_t guideId, std::shared_ptr<std::vector<std::string>> sharedNames)
        : id(guideId), names(std::move(sharedNames)) {}

    // Appends the trigger and its parameter text (empty for the kinds without one).
    void SetTrigger(GuideTrigger kind, std::span<const GuideValue> values);
    void SetTrigger(GuideTrigger kind, std::initializer_list<GuideValue> values = {}) {
        SetTrigger(kind, std::span<const GuideValue>(values.begin(), values.size()));
    }
    // Sets the skip condition, once: a second one is logged and ignored (PlayerLevel sets 0, which
    // counts as none, so a later skip replaces it). Values that do not fit set nothing.
    void SetSkip(GuideSkip kind, std::span<const GuideValue> values);
    void SetSkip(GuideSkip kind, std::initializer_list<GuideValue> values) {
        SetSkip(kind, std::span<const GuideValue>(values.begin(), values.size()));
    }
    // Appends one step, numbered step_id (which then grows by one), its parameter encoded by the
    // kind's rule; a kind without a rule gets the empty parameter.
    void AddEvent(GuideEventType kind, std::span<const GuideValue> values);
    void AddEvent(GuideEventType kind, std::initializer_list<GuideValue> values = {}) {
        AddEvent(kind, std::span<const GuideValue>(values.begin(), values.size()));
    }
    // The path's key in decimal, entering the path at the end of the shared list when it is not
    // there yet (exact comparison; the empty text is a path like any other).
    std::string ToNameKey(std::string_view path);

    int32_t id = 0;
    std::vector<int32_t> triggers;        // GuideTrigger numbers
    std::vector<std::string> triggers_p;  // one parameter text per trigger, same index
    int32_t skip = 0;                     // GuideSkip number; 0 for none
    std::string skip_p;
    std::vector<GuideEvent> steps;
    int32_t step_id = 1;  // the number the next step gets
    std::string split_char = ",";
    std::shared_ptr<std::vector<std::string>> names;  // the content's list itself, not a copy

private:
    std::string StepParameter(GuideEventType kind, std::span<const GuideValue> values, int32_t step);
};
