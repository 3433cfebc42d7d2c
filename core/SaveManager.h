#pragma once
// The local saves: small JSON records in the persistent folder, made with defaults when missing
// and rewritten whenever their owner asks.
//
//   "Device.data"              SettingDevice   the device
//   "Saved<server>.data"       SettingSave     per game server
//   "AccountTime<server>.data" SettingData     per game server
//   "Mail<server>.data"        MailsSave       per game server
//   "CardSet<server>.data"     EndlessCardSet  per game server
//   "CameraSave.data"          RtsCameraSave   the device
//
// <server> is the device record's ServerId when the record is loaded; a per-server record is
// always written back under the server it was loaded for. A file that is not a valid record is
// logged, kept beside as "<name>.corrupt" (numbered when an older copy is there) and replaced by
// defaults.
// The credentials SwitchToken and BrevikPwd are stored protected (core/ProtectedText.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/SaveRecords.h"
#include "engine/Component.h"

// The mail manager's side of the saved mails (the mail manager installs itself).
class SavedMailReceiver {
public:
    virtual ~SavedMailReceiver() = default;
    virtual bool HasMail(const std::string& mailId) const = 0;
    // Builds the mail model from the save and adds it under its mail id.
    virtual void AddSavedMail(const MailSave& mail) = 0;
};

class SaveManager : public engine::MonoBehaviour {
public:
    static inline SaveManager* Instance = nullptr;
    static constexpr const char* DeviceFileName = "Device.data";
    static constexpr const char* CameraFileName = "CameraSave.data";

    // With bPreload, loading the device record does not start loading the texts.
    explicit SaveManager(bool preload = false) : bPreload(preload) {}

    bool bPreload = false;
    SettingDevice m_device;
    SettingSave m_setting;
    MailsSave m_mails;
    RtsCameraSave rtsCameraSave;
    SettingData settingData;

    SavedMailReceiver* mailReceiver = nullptr;

    void LoadDevice();
    void SaveDevice();
    void LoadSetting();
    void Save();
    void LoadSettingData();
    void SaveSettingData();
    void LoadRtsCameraSave();
    void SaveRtsCameraSave();
    // Once per client start; later calls do nothing.
    void LoadMails();
    void SaveMails();
    // The saved heroes and towers of an endless check point; nullopt when none is saved.
    std::optional<CardSetSave> GetEndlessCardSet(int32_t checkPointId);
    void SetEndlessCardSet(int32_t checkPointId, const CardSetSave& cardSet);

    // Whether LoadSetting has run (the audio switches read defaults until then).
    bool SettingLoaded() const { return m_settingServer.has_value(); }
    static std::string PerServerFileName(std::string_view prefix, int32_t serverId);
    // Moves a persistent file that is not WHAT (say "a valid save") aside as "<file>.corrupt" (or,
    // when that is taken, "<file>.corrupt.2", ".3" and on: an older copy is never replaced), so
    // that its readers go on without it and the broken file is still there to look at; logs
    // "<file> is not WHAT (WHY); kept as <copy>" and THEN. False (logged) when it cannot be moved.
    static bool KeepCorrupt(const std::string& file, const std::string& what, const std::string& why,
                            const std::string& then = "");

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadCardSets();
    int32_t ServerOf(const std::optional<int32_t>& loaded) const { return loaded.value_or(m_device.ServerId); }

    std::optional<int32_t> m_settingServer;
    std::optional<int32_t> m_settingDataServer;
    std::optional<int32_t> m_mailsServer;
    std::optional<int32_t> m_cardSetServer;
    bool m_mailsLoaded = false;
    bool m_cardSetsLoaded = false;
    EndlessCardSet m_cardSets;
};
