#pragma once
// The records of the local saves, each stored as one JSON object whose members are the fields in
// the order below. Each record lists its fields once, in VisitFields, and that list drives both
// reading and writing (core/SaveJson.h). `Secret` marks the credentials, which never reach the
// disk in the clear.
#include <cstdint>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "core/LanguageType.h"

struct SettingDevice {
    int32_t ServerId = 0;
    int32_t RateStar = 0;
    int32_t QualityLevel = 0;
    int32_t NoticeDay = 0;
    LanguageType Language = LanguageType::en;
    bool AutoQuality = true;
    bool IsFringe = false;
    int32_t AccountSwitch = 0;
    std::string SwitchName;
    std::string SwitchUid;
    std::string SwitchToken;
    bool IsAdsOn = true;
    std::string BrevikAccount;
    std::string BrevikPwd;
    bool IsChangePwd = false;

    template <class V>
    static void VisitFields(V& v, SettingDevice& r) {
        v("ServerId", r.ServerId);
        v("RateStar", r.RateStar);
        v("QualityLevel", r.QualityLevel);
        v("NoticeDay", r.NoticeDay);
        v("Language", r.Language);
        v("AutoQuality", r.AutoQuality);
        v("IsFringe", r.IsFringe);
        v("AccountSwitch", r.AccountSwitch);
        v("SwitchName", r.SwitchName);
        v("SwitchUid", r.SwitchUid);
        v.Secret("SwitchToken", r.SwitchToken);
        v("IsAdsOn", r.IsAdsOn);
        v("BrevikAccount", r.BrevikAccount);
        v.Secret("BrevikPwd", r.BrevikPwd);
        v("IsChangePwd", r.IsChangePwd);
    }
};

struct SettingSave {
    int32_t QuestionnaireTipsCount = 0;
    bool BattleMusicOn = true;
    bool BattleSoundOn = true;
    std::string Guide;
    int32_t AccountType = -1;
    int32_t LoginFB = 0;
    int32_t LoginGP = 0;
    int32_t LoginGC = 0;
    int32_t LoginTavro = 0;
    int32_t GidSave = 0;
    std::vector<int32_t> GstepSave;
    std::string ShareRepId;
    int32_t AutoSpinPauseCondition = 0;

    template <class V>
    static void VisitFields(V& v, SettingSave& r) {
        v("QuestionnaireTipsCount", r.QuestionnaireTipsCount);
        v("BattleMusicOn", r.BattleMusicOn);
        v("BattleSoundOn", r.BattleSoundOn);
        v("Guide", r.Guide);
        v("AccountType", r.AccountType);
        v("LoginFB", r.LoginFB);
        v("LoginGP", r.LoginGP);
        v("LoginGC", r.LoginGC);
        v("LoginTavro", r.LoginTavro);
        v("GidSave", r.GidSave);
        v("GstepSave", r.GstepSave);
        v("ShareRepId", r.ShareRepId);
        v("AutoSpinPauseCondition", r.AutoSpinPauseCondition);
    }
};

// The account-time marker: 1 once the player has first entered the game on this server.
struct SettingData {
    int32_t Time = 0;

    template <class V>
    static void VisitFields(V& v, SettingData& r) {
        v("Time", r.Time);
    }
};

struct RtsCameraSave {
    float Big = 20;
    float Small = 110;
    float Mid = 75;
    float ZoomDampening = 4;
    float BattleZoomDampening = 8;
    float BattleRotationDampening = 4;

    template <class V>
    static void VisitFields(V& v, RtsCameraSave& r) {
        v("Big", r.Big);
        v("Small", r.Small);
        v("Mid", r.Mid);
        v("ZoomDampening", r.ZoomDampening);
        v("BattleZoomDampening", r.BattleZoomDampening);
        v("BattleRotationDampening", r.BattleRotationDampening);
    }
};

struct MailSave {
    std::string id;
    std::string sender;
    std::string title;
    std::string content;
    int32_t sendts = 0;
    int32_t expirets = 0;  // game-clock second from which the mail is expired
    std::string rewards;

    template <class V>
    static void VisitFields(V& v, MailSave& r) {
        v("id", r.id);
        v("sender", r.sender);
        v("title", r.title);
        v("content", r.content);
        v("sendts", r.sendts);
        v("expirets", r.expirets);
        v("rewards", r.rewards);
    }
};

struct MailsSave {
    std::vector<MailSave> mails;

    template <class V>
    static void VisitFields(V& v, MailsSave& r) {
        v("mails", r.mails);
    }
};

struct CardSetSave {
    std::vector<int32_t> heros;
    std::vector<int32_t> towers;

    template <class V>
    static void VisitFields(V& v, CardSetSave& r) {
        v("heros", r.heros);
        v("towers", r.towers);
    }
};

// Card sets of endless check points, by the decimal text of the check point id.
struct EndlessCardSet {
    std::string version;  // the replay version the sets were saved under
    base::OrderedMap<std::string, CardSetSave> CardSet;

    template <class V>
    static void VisitFields(V& v, EndlessCardSet& r) {
        v("version", r.version);
        v("CardSet", r.CardSet);
    }
};
