#pragma once
// The open arguments of the dialogs every screen uses (core/ui/panels/Dialogs.h), here so that any
// manager can open them typed: UIManager::Open(WinTwoButtonArgs{...}), and for the one-button
// struct the three panels share, UIManager::Open<UIPanel::WinOops>({...}).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/ItemModel.h"
#include "core/ui/UIArgs.h"
#include "protocol/player/markets.h"

// WinOneButton, WinTipsOneButton, WinOops: [0] the finished message, [1] the button's action.
// Every open takes the action of its own arguments (none without it), so a press never runs an
// earlier dialog's.
struct WinOneButtonArgs {
    std::string message{};
    std::function<void()> ok{};
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() { return std::make_tuple(&WinOneButtonArgs::message, &WinOneButtonArgs::ok); }
};

// WinTwoButton: what the dialog shows (`type` 1 a text; 2 a title and a text; 3 a title and a row
// of item cells; 4 a title, a text with `number` as {0} and one item cell; 5 a text with the
// buttons swapped), its button labels, the actions, and the tech upgrade it is tied to; by value,
// the fields in this order.
struct WinTwoButtonArgs {
    int32_t type = 0;
    std::string info{};
    std::string title{};
    std::vector<ItemModel> items{};
    std::optional<ItemModel> item{};
    std::optional<int32_t> number{};
    std::function<void()> ok{};
    std::function<void()> cancel{};
    std::string ok_text = "Common_Button_Yes";
    std::string cancel_text = "Common_Button_No";
    // A tech upgrade (1 and the tech type) whose finish closes the dialog; an open without them
    // keeps the tie of the one before.
    std::optional<int32_t> p_type{};
    std::optional<int32_t> p_value{};
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() {
        using A = WinTwoButtonArgs;
        return std::make_tuple(&A::type, &A::info, &A::title, &A::items, &A::item, &A::number, &A::ok, &A::cancel,
                               &A::ok_text, &A::cancel_text, &A::p_type, &A::p_value);
    }
};

// Warning: [0] a SprotoType::player::Tips record (shared or by value).
struct WarningArgs {
    SprotoType::player::Tips tips{};
    bool given = false;
    static bool FromObjects(const UIObjects& objs, WarningArgs& out, std::string& why);
    // The loose form a stand-in is handed (the by-value road takes FromObjects's).
    static constexpr auto Fields() { return std::make_tuple(&WarningArgs::tips); }
};
