#pragma once
// The device's answers to the device settings: the device report with the default graphics
// quality measured from it, once per device while no quality is saved (DeviceController), and
// whether the screen has a notch (DeviceManager). The facts come from engine::SystemInfo.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Quality.h"

class DeviceController {
public:
    std::string info;
    Quality deviceLevel = Quality::High;
    // The screen at start-up, before any change of resolution (set by the first scene).
    static inline int32_t s_ScreenWidth = 0;
    static inline int32_t s_ScreenHeight = 0;

    // Builds and logs the report, then: High when the device has exactly one render target or
    // reports a processor frequency of 0; else Low up to 1024 MB of memory or 256 MB of graphics
    // memory; else Medium up to 2048 MB or 512 MB; else High.
    Quality getDeviceLevel();
    // Appends "label:value" when given exactly a label and a value.
    void GetMessage(const std::vector<std::string>& pair);
};

class DeviceManager {
public:
    // True only on iOS models with a notch, by the device model; always false on Android.
    static bool isIosNotchScreen();
};
