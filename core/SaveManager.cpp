/*
 * Holds the player's saves in memory and mirrors them to files in the persistent folder as JSON.
 * Loading goes through ReadSave, saving through WriteSave; when a record cannot be had, the loader
 * falls back to defaults and writes them out. Awake reads the device record first, because its
 * server id names the per-server files. Each per-server loader also remembers the server it read
 * for, and the matching save passes that to ServerOf to name its file. Settings and mails are
 * loaded on request, card sets at the latest on first use.
 */
#include "core/SaveManager.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "base/Log.h"
#include "core/Common.h"
#include "core/DeviceManager.h"
#include "core/GameTime.h"
#include "core/JsonRecord.h"
#include "core/ProtectedText.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/XFile.h"
#include "engine/Paths.h"

namespace {

// Reading and writing share this one object, so what WriteSave stores can be read back by
// ReadSave.
ProtectedText g_protection;

// A missing file makes file_size report an error and gives false, as does an empty one. Neither
// holds anything worth moving aside.
bool HasBytes(const std::string& file) {
    engine::FileResult<std::string> path = engine::Paths::InFolder(engine::Folder::Persistent, file);
    if (!path) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(*path, ec);
    return !ec && size > 0;
}

// The record of a save file; nullopt when the file is missing, empty or broken (moved aside).
template <class R>
std::optional<R> ReadSave(const std::string& file, bool* plainSecret = nullptr) {
    const std::string text = XFile::LoadPersisitentFile(file);
    if (text.empty()) {
        // A save that exists but cannot be read whole (too large, unreadable) is no less broken than
        // one that does not parse: defaults are about to be written over it.
        if (HasBytes(file)) SaveManager::KeepCorrupt(file, "a valid save", "it cannot be read", ", defaults are used");
        return std::nullopt;
    }
    JsonReadReport report;
    base::Result<R> parsed = RecordFromJson<R>(text, &g_protection, &report);
    if (!parsed) {
        SaveManager::KeepCorrupt(file, "a valid save", parsed.Error(), ", defaults are used");
        return std::nullopt;
    }
    // Written only on success, so the caller must give the flag a starting value.
    if (plainSecret) *plainSecret = report.plainSecret;
    return std::move(parsed).Value();
}

template <class R>
void WriteSave(const std::string& file, const R& record) {
    XFile::CreatePersisitentFile(file, RecordToJson(record, &g_protection));
}

}  // namespace

// For example, prefix "Mail" and server 12 give "Mail12.data". Changing the pattern would leave
// existing saves unfound.
std::string SaveManager::PerServerFileName(std::string_view prefix, int32_t serverId) {
    return std::string(prefix) + std::to_string(serverId) + ".data";
}

// Renames the file within its folder and returns true only if that worked. The texts what, why and
// then serve only the log line.
bool SaveManager::KeepCorrupt(const std::string& file, const std::string& what, const std::string& why,
                              const std::string& then) {
    engine::FileResult<std::string> path = engine::Paths::InFolder(engine::Folder::Persistent, file);
    if (!path) {
        base::LogError(file + " is not " + what + " (" + why + ") and cannot be moved aside: " + path.Error());
        return false;
    }
    // The first free name: a second broken file must not take the place of the first one's copy.
    std::error_code ec;
    std::string suffix = ".corrupt";
    // The names tried are ".corrupt", ".corrupt.2", ".corrupt.3" and so on up to ".corrupt.10000".
    // symlink_status does not follow links, so a link with no target also counts as taken. A
    // status that cannot be read is not not_found either, and the limit keeps such a case from
    // looping without end.
    for (int n = 2; std::filesystem::symlink_status(*path + suffix, ec).type() != std::filesystem::file_type::not_found;
         ++n) {
        if (n > 10000) {
            base::LogError(file + " is not " + what + " (" + why +
                           ") and cannot be moved aside: no free name for a copy");
            return false;
        }
        suffix = ".corrupt." + std::to_string(n);
    }
    std::filesystem::rename(*path, *path + suffix, ec);
    if (ec) {
        base::LogError(file + " is not " + what + " (" + why + ") and cannot be moved aside: " + ec.message());
        return false;
    }
    base::LogError(file + " is not " + what + " (" + why + "); kept as " + file + suffix + then);
    return true;
}

void SaveManager::Awake() {
    Instance = this;
    // Must stay ahead of LoadSettingData, which builds its file name from m_device.ServerId.
    LoadDevice();
    LoadSettingData();
    LoadRtsCameraSave();
}

// The check keeps a component that is no longer the registered one from clearing the pointer of
// its successor.
void SaveManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SaveManager::LoadDevice() {
    bool plainSecret = false;
    if (std::optional<SettingDevice> loaded = ReadSave<SettingDevice>(DeviceFileName, &plainSecret)) {
        m_device = std::move(*loaded);
        // An older save held a credential in the clear: write it protected at once.
        if (plainSecret) SaveDevice();
    } else {
        m_device = SettingDevice{};
        // Reached on a first start and also after a broken save. A preset first-start language
        // wins over the default one.
        m_device.Language = Setting::FirstStartLanguage.value_or(Common::GetDefaultLanguage());
        SaveDevice();
    }
    base::LogInfo("设置语言:" + std::string(LanguageName(m_device.Language)));
    // During preload the text component is left alone, but Setting::Language below is set in
    // either case.
    if (!bPreload && Corvane::UILocalize::Instance) Corvane::UILocalize::Instance->SetLanguage(m_device.Language);
    Setting::Language = m_device.Language;
    // Level 0 means not yet determined. The detected level is saved, so a non-zero result is not
    // worked out again on the next start.
    if (m_device.QualityLevel == 0) {
        DeviceController device;
        m_device.QualityLevel = static_cast<int32_t>(device.getDeviceLevel());
        SaveDevice();
    }
    // Worked out anew on every load. The flag is only ever raised here, so a stored true survives
    // on a device without a notch.
    if (DeviceManager::isIosNotchScreen()) m_device.IsFringe = true;
}

void SaveManager::SaveDevice() { WriteSave(DeviceFileName, m_device); }

void SaveManager::LoadSetting() {
    const int32_t server = m_device.ServerId;
    // Set before reading, because the default path below ends in Save(), which uses it to name the
    // file.
    m_settingServer = server;
    if (std::optional<SettingSave> loaded = ReadSave<SettingSave>(PerServerFileName("Saved", server))) {
        m_setting = std::move(*loaded);
        return;
    }
    base::LogInfo("fileContent is empty");
    m_setting = SettingSave{};
    Save();
}

// Uses the server remembered by LoadSetting instead of reading m_device.ServerId directly, because
// that id may have changed since the settings were loaded.
void SaveManager::Save() { WriteSave(PerServerFileName("Saved", ServerOf(m_settingServer)), m_setting); }

void SaveManager::LoadSettingData() {
    const int32_t server = m_device.ServerId;
    m_settingDataServer = server;
    if (std::optional<SettingData> loaded = ReadSave<SettingData>(PerServerFileName("AccountTime", server))) {
        settingData = *loaded;
        return;
    }
    settingData = SettingData{};
    SaveSettingData();
}

void SaveManager::SaveSettingData() {
    WriteSave(PerServerFileName("AccountTime", ServerOf(m_settingDataServer)), settingData);
}

// The camera file has no server number in its name, so one record serves all servers.
void SaveManager::LoadRtsCameraSave() {
    if (std::optional<RtsCameraSave> loaded = ReadSave<RtsCameraSave>(CameraFileName)) {
        rtsCameraSave = *loaded;
        return;
    }
    rtsCameraSave = RtsCameraSave{};
    SaveRtsCameraSave();
}

void SaveManager::SaveRtsCameraSave() { WriteSave(CameraFileName, rtsCameraSave); }

void SaveManager::LoadMails() {
    if (m_mailsLoaded) return;
    // Set before the work, so the file is read once and later calls return at once, even if this
    // read ended in defaults.
    m_mailsLoaded = true;
    const int32_t server = m_device.ServerId;
    m_mailsServer = server;
    std::optional<MailsSave> loaded = ReadSave<MailsSave>(PerServerFileName("Mail", server));
    if (!loaded) {
        base::LogInfo("fileContent is empty");
        m_mails = MailsSave{};
        SaveMails();
        return;
    }
    // From the last mail to the first: of mails with one id the latest in the list survives, and
    // expired ones go.
    const int32_t now = GameTime::GameSystemTime();
    std::set<std::string> seen;
    std::vector<MailSave> kept;
    for (auto it = loaded->mails.rbegin(); it != loaded->mails.rend(); ++it) {
        const bool expired = now >= it->expirets;
        // The id is recorded before the expiry counts. At time 100, with mail a (expires 200),
        // then b (expires 300), then a again (expires 50), the later a is expired but still claims
        // its id, so the older a is not revived and only b stays. A mail whose expiry equals now
        // is already expired.
        if (seen.insert(it->id).second && !expired) kept.push_back(*it);
    }
    // The backward walk collected the mails last to first; this restores the order of the file.
    std::reverse(kept.begin(), kept.end());
    m_mails.mails = std::move(kept);
    // The trimmed list is already in m_mails; the file itself keeps the old list until the next
    // SaveMails.
    if (!mailReceiver) return;
    // Mails the receiver already has are passed over, so its own copies are neither doubled nor
    // replaced.
    for (const MailSave& mail : m_mails.mails)
        if (!mailReceiver->HasMail(mail.id)) mailReceiver->AddSavedMail(mail);
}

void SaveManager::SaveMails() { WriteSave(PerServerFileName("Mail", ServerOf(m_mailsServer)), m_mails); }

void SaveManager::LoadCardSets() {
    m_cardSetsLoaded = true;
    const int32_t server = m_device.ServerId;
    m_cardSetServer = server;
    const std::string file = PerServerFileName("CardSet", server);
    std::optional<EndlessCardSet> loaded = ReadSave<EndlessCardSet>(file);
    const std::string version = Setting::RepVersion();
    // Card sets are valid for one RepVersion only. A file from another version is treated like a
    // missing one: an empty record with the current version is written over it.
    if (loaded && loaded->version == version) {
        m_cardSets = std::move(*loaded);
        return;
    }
    m_cardSets = EndlessCardSet{};
    m_cardSets.version = version;
    WriteSave(file, m_cardSets);
}

std::optional<CardSetSave> SaveManager::GetEndlessCardSet(int32_t checkPointId) {
    if (!m_cardSetsLoaded) LoadCardSets();
    // Keys are the decimal text of the id, so 105 is looked up as "105"; SetEndlessCardSet must
    // build them the same way. The caller gets a copy, and changes to it are kept only through
    // SetEndlessCardSet.
    auto it = m_cardSets.CardSet.find(std::to_string(checkPointId));
    if (it == m_cardSets.CardSet.end()) return std::nullopt;
    return it->second;
}

void SaveManager::SetEndlessCardSet(int32_t checkPointId, const CardSetSave& cardSet) {
    // A set stored before anything asked for one loads the file first, so it is not lost.
    if (!m_cardSetsLoaded) LoadCardSets();
    // An earlier set for the same id is replaced, and the whole record is written out on every
    // call.
    m_cardSets.CardSet.insert_or_assign(std::to_string(checkPointId), cardSet);
    WriteSave(PerServerFileName("CardSet", ServerOf(m_cardSetServer)), m_cardSets);
}
