/*
 * Resolves the two settings that depend on the resource manager, with a fallback when it is
 * absent, and puts the static switches back to their starting values. ResManager::Instance is
 * tested at each lookup, so both can be called before it exists. A found address is kept, while
 * the replay version is read afresh on each call.
 */
#include "core/Setting.h"

#include "core/ResManager.h"

std::string Setting::HttpCheckVersionUrl() {
    // The cache is not tied to ChannelType: after a channel change the earlier address is returned
    // until the cache is cleared.
    if (httpCheckVersionUrl.empty() && ResManager::Instance) {
        const auto& partitions = ResManager::Instance->ChannelPartitionDict;
        if (auto it = partitions.find(ChannelType); it != partitions.end())
            httpCheckVersionUrl = it->second.CheckVersion;
    }
    return httpCheckVersionUrl;
}

void Setting::SetHttpCheckVersionUrl(std::string value) { httpCheckVersionUrl = std::move(value); }

std::string Setting::RepVersion() {
    const DataListSource* source = ResManager::Instance ? ResManager::Instance->dataListSource() : nullptr;
    if (const DataUpdateList* list = source ? source->GetDataList() : nullptr; list && !list->rep_version.empty())
        return list->rep_version;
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
}
