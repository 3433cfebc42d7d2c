#pragma once
// Facts about the device the client runs on: the platform, the system language and the hardware
// report. Headless there is no device to ask, so these are plain values with the defaults of an
// ordinary phone; the platform bridges (and tests) set them.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class AndroidBridge;

enum class RuntimePlatform : int32_t { Android = 11, IPhonePlayer = 8, LinuxPlayer = 13 };

// The enumeration name ("Android"); the number itself for a value outside the list.
std::string RuntimePlatformName(RuntimePlatform platform);

// How the device reaches the internet now.
enum class NetworkReachability : int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// The engine's 43 system languages, numbered as the engine numbers them.
enum class SystemLanguage : int32_t {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};
inline constexpr int32_t kSystemLanguageCount = 43;

// The enumeration name; the number itself for a value outside the list.
std::string SystemLanguageName(SystemLanguage language);

enum class DeviceType : int32_t { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

struct SystemInfo {
    // The process's facts.
    static SystemInfo& Current();
    // Every value back to its default (tests).
    static void Reset() { Current() = SystemInfo{}; }

    RuntimePlatform platform = RuntimePlatform::Android;
    SystemLanguage systemLanguage = SystemLanguage::English;

    std::string deviceModel = "Headless Phone";
    std::string deviceName = "headless";
    DeviceType deviceType = DeviceType::Handheld;
    int32_t systemMemorySize = 4096;  // MB
    std::string operatingSystem = "Android OS 11 / API-30";
    std::string processorType = "ARMv8";
    int32_t processorCount = 8;
    int32_t processorFrequency = 2000;  // MHz; 0 when the device does not say
    std::string deviceUniqueIdentifier = "00000000000000000000000000000000";
    int32_t graphicsDeviceID = 0;
    std::string graphicsDeviceName = "Headless GPU";
    std::string graphicsDeviceType = "OpenGLES3";
    std::string graphicsDeviceVendor = "Headless";
    int32_t graphicsDeviceVendorID = 0;
    std::string graphicsDeviceVersion = "OpenGL ES 3.2";
    int32_t graphicsMemorySize = 1024;  // MB
    bool graphicsMultiThreaded = true;
    int32_t supportedRenderTargetCount = 8;

    // The local time's offset from UTC now, in seconds (east positive).
    int32_t utcOffsetSeconds = 0;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;

    // The Android system's SDK level (android.os.Build.VERSION.SDK_INT).
    int32_t androidSdkLevel = 30;
    // The platform's bridge to its application classes; nullptr where there is none (headless).
    // It must outlive its installation.
    AndroidBridge* android = nullptr;
};

}  // namespace engine
