#pragma once
// The two screens the account system refreshes: the loading panel's log-in choices and the
// settings screen's bind buttons. Each panel implements its interface and registers itself on the
// account system while it lives (managers never include a panel's header).

// The loading panel's log-in choice groups.
class AccountLoginView {
public:
    virtual ~AccountLoginView() = default;
    // Obj_Tavro: guest, partner log-in, Google, Game Center (channels 10 and 11).
    virtual void ShowTavroChoices() = 0;
    // The second publisher's log-in success hides Obj_Tavro.
    virtual void HideTavroChoices() {}
    // Obj_Japan: the first publisher's log-in choices (channels 8 and 9).
    virtual void ShowJapanChoices() = 0;
    // The first publisher's answers: a log-in hides Obj_Japan; a refused account and password
    // show the form (Obj_BrevikLogin) again.
    virtual void HideJapanChoices() {}
    virtual void ShowBrevikLogin() {}
};

// The settings screen's bind buttons (SettingController.RefreshBindButton; registered for the panel
// object's whole life, so every Bind reply refreshes them, also while the panel is closed).
class AccountBindView {
public:
    virtual ~AccountBindView() = default;
    virtual void RefreshBindButton() = 0;
};
