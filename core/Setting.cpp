#include "core/Setting.h"

std::string Setting::HttpCheckVersionUrl() {
    if (httpCheckVersionUrl.empty() && CheckVersionUrlOfChannel) {
        if (std::optional<std::string> url = CheckVersionUrlOfChannel(ChannelType)) httpCheckVersionUrl = *url;
    }
    return httpCheckVersionUrl;
}

void Setting::SetHttpCheckVersionUrl(std::string value) { httpCheckVersionUrl = std::move(value); }

std::string Setting::RepVersion() {
    if (DataListRepVersion) {
        std::optional<std::string> v = DataListRepVersion();
        if (v && !v->empty()) return *v;
    }
    return repVersion;
}

void Setting::ResetDefaults() {
    ChannelType = ::ChannelType::Tavro_Android;
    NoCheckVersion = SkipPve = CanOpenAI = IsAIStart = ISAIRandomCreat = false;
    CloseGuide = LoadByCode = GuideLocal = false;
    httpCheckVersionUrl.clear();
    ClientAddress.clear();
    ServerId = "127.0.0.1";
    ServerPort = 9320;
    ChannelPostUrl = "http://127.0.0.1:9380/channel";
    ClientVersion = "1.0.1.26";
    DataVersion.clear();
    repVersion = "0";
    Language = ::LanguageType::en;
    FirstStartLanguage.reset();
    AppointTowerID = 0;
    DataFolder.clear();
    CheckVersionUrlOfChannel = nullptr;
    DataListRepVersion = nullptr;
}
