#pragma once
// The engine's platform bridge (engine/AndroidBridge.h, what core's XCopyStr and the root call)
// over AndroidProxyUtils, installed by servicesapp::RegisterComponents.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AndroidBridge.h"

class AndroidProxyBridge final : public engine::AndroidBridge {
public:
    // The activity's method at once, given the activity and then the texts; guarded.
    void CallActivity(std::string_view method, const std::vector<std::string>& args) override;
    // AndroidProxyUtils::CallStaticDirectly: false, or the empty text, after a logged failure.
    bool CallStaticBool(std::string_view className, std::string_view method,
                        const std::vector<std::string>& args) override;
    std::string CallStaticText(std::string_view className, std::string_view method,
                               const std::vector<std::string>& args) override;
    // AndroidProxyUtils::CallStaticDirectly without a result: the store page the rating prompt opens.
    void CallStatic(std::string_view className, std::string_view method, const std::vector<std::string>& args) override;
    // Unguarded: a failure of the platform goes to the caller (the root's store-services check).
    int32_t CallStaticIntWithActivity(std::string_view className, std::string_view method) override;
};
