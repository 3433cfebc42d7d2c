/*
 * Plays the tutorial guides of a running client the way a player would, one frame at a time.
 * PlayUntil looks up the manager's current step in each frame and, while that step waits, has
 * Answer choose the touch for its kind. The touches all end in ClickObject, which logs them under
 * the guide and step that PlayUntil noted beforehand, so that order matters. A step that is not
 * released in time ends the play with a message built by Describe.
 */
#include "tests/app/GuidePlayer.h"

#include <chrono>

#include "base/IntParse.h"
#include "base/TextSplit.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "tutorial/GuideDialogue.h"
#include "tutorial/GuideManager.h"
#include "tutorial/model/GuideEnums.h"

namespace apptest {
namespace {

int32_t Number(std::string_view text) {
    int32_t n = 0;
    base::ParseInt32(text, n);
    return n;
}

// Null when no guide runs (id 0), when the id is unknown or when the step index is outside the
// guide's steps. The pointer leads into the manager's own map, so it is fetched anew each frame
// and not kept.
const GuideEvent* RunningStep(const GuideManager& guide) {
    if (guide.excute_id == 0) return nullptr;
    auto it = guide.m_guides.find(guide.excute_id);
    const GuideModel* model = it == guide.m_guides.end() ? nullptr : &it->second;
    if (!model || guide.step < 0 || static_cast<size_t>(guide.step) >= model->steps.size()) return nullptr;
    return &model->steps[static_cast<size_t>(guide.step)];
}

}  // namespace

std::string GuidePlayer::Describe(const GuideEvent& e) {
    const auto kind = static_cast<GuideEventType>(e.t);
    std::string out = e.ToString();
    const std::vector<std::string_view> values = base::Split(e.p, ',');
    // For a wait, the first comma-separated value is the wait's type, shown by name; for the touch
    // kinds below, the parameter is a key that the manager turns into an object path.
    if (kind == GuideEventType::Wait && !values.empty())
        out += " [" + tutorial::GuideEnumText<GuideWaitType>(Number(values[0])) + "]";
    if (GuideManager::Instance)
        if (kind == GuideEventType::Click || kind == GuideEventType::ClickOnly || kind == GuideEventType::Press)
            if (const std::string* path = GuideManager::Instance->GetNameByKey(e.p)) out += " \"" + *path + "\"";
    return out;
}

// The count can exceed 1, since a step that goes on waiting is touched again in later frames.
size_t GuidePlayer::TouchesAt(int32_t guide, int32_t step) const {
    size_t n = 0;
    for (const Touch& t : touches) n += t.guide == guide && t.step == step ? 1 : 0;
    return n;
}

// True means that the touch was sent, not that the guide accepted it. A hidden object gets no
// touch and no log entry.
bool GuidePlayer::ClickObject(engine::GameObject& object, const std::string& what) {
    if (!object.activeInHierarchy()) return false;
    m_kit.ClickAt(m_kit.ScreenCenter(object));
    touches.push_back({m_guide, m_step, what});
    return true;
}

bool GuidePlayer::ClickPath(const std::string& path) {
    engine::GameObject* go = m_kit.Find(path);
    return go && ClickObject(*go, path);
}

bool GuidePlayer::PickUpDrop() {
    engine::GameObject* cache = m_kit.Find("UIRoot/UIpanel/Museum/TouristDrop/Cache");
    if (!cache) return false;
    engine::Transform* root = cache->transform();
    // One drop per call, the first that is visible and has a button; the others are left for later
    // frames.
    for (int32_t i = 0; i < root->childCount(); ++i) {
        engine::GameObject* drop = root->GetChild(i)->gameObject();
        if (drop->activeInHierarchy() && drop->GetComponent<engine::Button>())
            return ClickObject(*drop, "drop " + drop->name());
    }
    return false;
}

bool GuidePlayer::TapStatue(int32_t) { return false; }

bool GuidePlayer::TapLevel(int32_t) { return false; }

// Needs a live manager, which the caller has by then, as the step came from it. False means
// nothing could be touched now, and the caller simply tries again in the next frame.
bool GuidePlayer::Answer(const GuideEvent& e) {
    GuideManager* guide = GuideManager::Instance;
    const auto kind = static_cast<GuideEventType>(e.t);
    const std::vector<std::string_view> values = base::Split(e.p, ',');
    switch (kind) {
        case GuideEventType::Click:
        case GuideEventType::ClickOnly:
        case GuideEventType::Press: {
            const std::string* path = guide->GetNameByKey(e.p);
            return path && ClickPath(*path);
        }
        case GuideEventType::Say:
        case GuideEventType::Say2: {
            GuideDialogue* box = kind == GuideEventType::Say ? guide->Dialogue() : guide->Dialogue2();
            engine::Button* next = box ? box->m_button_next.get() : nullptr;
            return next && ClickObject(*next->gameObject(), kind == GuideEventType::Say ? "Dialogue_Left/ButtonNext"
                                                                                        : "Dialogue_right/ButtonNext");
        }
        case GuideEventType::EndButtonIf: {
            // A guide without an entry in choices takes option 1, so the path ends in Clone1.
            auto it = choices.find(guide->excute_id);
            const int32_t option = it == choices.end() ? 1 : it->second;
            return ClickPath("UIRoot/Guide/Dialogue_Choose/List/Grid/Clone" + std::to_string(option));
        }
        case GuideEventType::Wait: {
            const auto wait = static_cast<GuideWaitType>(values.empty() ? -1 : Number(values[0]));
            if (wait == GuideWaitType::MuseumPickup) return PickUpDrop();
            if (wait == GuideWaitType::ClickStatue && values.size() > 1) return TapStatue(Number(values[1]));
            if (wait == GuideWaitType::ClickPveOnly && values.size() > 1) return TapLevel(Number(values[1]));
            // Other waits are not answered by a touch; the game has to release them.
            return false;
        }
        default: return false;
    }
}

// True once done holds, even before the first frame. False has two meanings told apart by
// m_failure: it stays empty when stop ended the play and holds the reason when a limit was passed.
bool GuidePlayer::PlayUntil(const std::function<bool()>& done,
                            const std::function<bool(int32_t guide, int32_t step)>& stop) {
    m_failure.clear();
    // Real time, not game time, so a play that makes no progress still ends.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(realLimit);
    int32_t lastGuide = -1, lastStep = -1, sameFrames = 0;
    while (!done()) {
        GuideManager* guide = GuideManager::Instance;
        const GuideEvent* e = guide ? RunningStep(*guide) : nullptr;
        if (e) {
            if (guide->excute_id != lastGuide || e->s != lastStep) {
                lastGuide = guide->excute_id;
                lastStep = e->s;
                sameFrames = 0;
                ran[lastGuide].push_back(lastStep);
                m_guide = lastGuide;
                m_step = lastStep;
            }
            // Asked before the step is answered, so a stop at a step's first frame leaves it
            // untouched.
            if (stop && stop(lastGuide, lastStep)) return false;
            if (guide->waiting) {
                // A touch a frame at most, and not in the frame the wait began: the control is laid
                // out by then.
                if (sameFrames > 0) Answer(*e);
                // Only waiting frames count. With a limit of 3, the first waiting frame sends
                // nothing, the next three each try an answer, and the last of them raises the
                // count to 4 and fails.
                if (++sameFrames > waitLimit) {
                    m_failure = "guide " + std::to_string(lastGuide) + " step " + std::to_string(lastStep) +
                                ": the wait " + Describe(*e) + " was not released";
                    return false;
                }
            }
        }
        // Also covers the time when no guide runs, which the wait limit does not see; the message
        // then names the last step seen, or -1 if there was none.
        if (std::chrono::steady_clock::now() > end) {
            m_failure = "the play ran out of time at guide " + std::to_string(lastGuide) + " step " +
                        std::to_string(lastStep) + (e ? ": " + Describe(*e) : std::string());
            return false;
        }
        m_kit.Step();
    }
    return true;
}

}  // namespace apptest
