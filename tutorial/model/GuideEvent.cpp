/*
 * Formats one guide step as a single line of text.
 */
#include "tutorial/model/GuideEvent.h"

#include "tutorial/model/GuideEnums.h"

std::string GuideEvent::ToString() const {
    return "(" + std::to_string(s) + "):" + tutorial::GuideEnumText<GuideEventType>(t) + " ? " + p;
}
