/*
 * Reads the system facts once per call, writes them into a text report and grades the device from
 * the same facts. The report is built line by line through GetMessage and logged before the grade
 * is chosen. The notch check is separate and shares no state with the grading.
 */
#include "core/DeviceManager.h"

#include <array>
#include <string_view>

#include "base/Log.h"
#include "engine/SystemInfo.h"

Quality DeviceController::getDeviceLevel() {
    const engine::SystemInfo& d = engine::SystemInfo::Current();
    // Assigning rather than appending starts the report afresh, so a second call does not repeat
    // the earlier lines.
    info = "设备与系统信息:";
    auto line = [&](const char* label, const std::string& value) {
        // The line break goes in front of each entry because GetMessage adds none.
        info += "\n";
        GetMessage({label, value});
    };
    auto number = [](int64_t v) { return std::to_string(v); };
    line("设备模型", d.deviceModel);
    line("设备名称", d.deviceName);
    line("设备类型（PC电脑，掌上型）", number(static_cast<int32_t>(d.deviceType)));
    line("系统内存大小MB", number(d.systemMemorySize));
    line("操作系统", d.operatingSystem);
    line("处理器的名称", d.processorType);
    line("处理器的数量", number(d.processorCount));
    line("处理器的频率", number(d.processorFrequency));
    line("设备唯一标识符", d.deviceUniqueIdentifier);
    line("显卡ID", number(d.graphicsDeviceID));
    line("显卡名称", d.graphicsDeviceName);
    line("显卡类型", d.graphicsDeviceType);
    line("显卡供应商", d.graphicsDeviceVendor);
    line("显卡供应唯一ID", number(d.graphicsDeviceVendorID));
    line("显卡版本号", d.graphicsDeviceVersion);
    line("显存大小MB", number(d.graphicsMemorySize));
    line("显卡是否支持多线程渲染", d.graphicsMultiThreaded ? "True" : "False");
    line("支持的渲染目标数量", number(d.supportedRenderTargetCount));
    base::LogInfo(info);

    // The order of the tests decides the grade. This one comes first, so a device reporting
    // frequency 0 gets High even with 512 MB of memory. Below it either memory figure is enough to
    // lower the grade: 4096 MB of memory with 256 MB of graphics memory is Low, with 512 MB Medium
    // and with 513 MB High.
    if (d.supportedRenderTargetCount == 1 || d.processorFrequency == 0)
        deviceLevel = Quality::High;
    else if (d.systemMemorySize <= 1024 || d.graphicsMemorySize <= 256)
        deviceLevel = Quality::Low;
    else if (d.systemMemorySize <= 2048 || d.graphicsMemorySize <= 512)
        deviceLevel = Quality::Medium;
    else
        deviceLevel = Quality::High;
    return deviceLevel;
}

void DeviceController::GetMessage(const std::vector<std::string>& pair) {
    // A list of another size is ignored without a message and leaves the report unchanged.
    if (pair.size() == 2) info += pair[0] + ":" + pair[1];
}

bool DeviceManager::isIosNotchScreen() {
    const engine::SystemInfo& d = engine::SystemInfo::Current();
    if (d.platform != engine::RuntimePlatform::IPhonePlayer) return false;
    // The model identifiers of the phones with a cut-out at the top of the screen, from the X on
    // (the second and third SE, "iPhone12,8" and "iPhone14,6", have none).
    static constexpr std::array<std::string_view, 26> kNotched = {
        "iPhone10,3", "iPhone10,6", "iPhone11,2", "iPhone11,4", "iPhone11,6", "iPhone11,8", "iPhone12,1",
        "iPhone12,3", "iPhone12,5", "iPhone13,1", "iPhone13,2", "iPhone13,3", "iPhone13,4", "iPhone14,2",
        "iPhone14,3", "iPhone14,4", "iPhone14,5", "iPhone14,7", "iPhone14,8", "iPhone15,2", "iPhone15,3",
        "iPhone15,4", "iPhone15,5", "iPhone16,1", "iPhone16,2", "iPhone17,1",
    };
    // The whole identifier must match, so a model absent from the list counts as having no notch;
    // a new phone needs its own entry, and the array size must grow with it.
    for (std::string_view model : kNotched)
        if (d.deviceModel == model) return true;
    return false;
}
