#pragma once
// The ad mediation SDK as the client reaches it (services/README.md, "Outside services"): start it
// with a zone number, register a handler per event in one of its two independent slot sets, ask
// whether a reward video is ready and show one under a custom id. The SDK reports each event to
// the handler registered for it in each set, so the developers' hub (first set) and the ads
// component (second set) never replace each other's handlers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ads {

enum class SlotSet : int32_t { First = 0, Second = 1 };

enum class AdEvent : int32_t {
    InitFinish,
    InterstitialClick,
    InterstitialClose,
    InterstitialShow,
    BannerShow,
    BannerClick,
    BannerRemove,
    RewardOpen,
    RewardClick,
    RewardClose,
    RewardGiven,
    RewardAbandon,
    ExitAdShow,
    ExitAdClick,
    ExitAdClickMore,
    ExitAdOnExit,
    ExitAdOnCancel,
    RewardLoadSuccess,
    RewardLoadFail,
    Count
};

// What an event carries: the initialisation its result and message, the exit ad a message, the
// others a place id and a message.
struct AdReport {
    bool result = false;
    std::string placeId;
    std::string message;
};

using AdHandler = std::function<void(const AdReport&)>;

class AdSdk {
public:
    virtual ~AdSdk() = default;
    // Replaces what the slot held.
    virtual void SetHandler(SlotSet set, AdEvent event, AdHandler handler) = 0;
    // Starts the SDK (zone numbers are the SDK's matter; no application id or key is passed).
    virtual void Start(int32_t zone) = 0;
    virtual bool IsRewardVideoReady() = 0;
    virtual void ShowRewardVideo(const std::string& customId) = 0;

    // One SdkTrace line per call ("AdSdk.Start(0)"); never a video, so never an event.
    static AdSdk& Recording();
};

// The two slot sets as an SDK (or a double) keeps them.
class AdSlots {
public:
    void Set(SlotSet set, AdEvent event, AdHandler handler) {
        m_slots[static_cast<size_t>(set)][static_cast<size_t>(event)] = std::move(handler);
    }
    // The event to the handler of each set, first set first.
    void Raise(AdEvent event, const AdReport& report) const {
        for (const auto& slots : m_slots)
            if (const AdHandler& handler = slots[static_cast<size_t>(event)]) handler(report);
    }
    bool Holds(SlotSet set, AdEvent event) const {
        return static_cast<bool>(m_slots[static_cast<size_t>(set)][static_cast<size_t>(event)]);
    }

private:
    std::array<std::array<AdHandler, static_cast<size_t>(AdEvent::Count)>, 2> m_slots;
};

// A boolean as the log lines write it.
inline const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace ads
