#pragma once
// Every panel the code can open, made from the one list of panels (core/ui/UIPanelList.h): the
// enumeration, every value in ascending order, the name lookup, and for the built panels their
// root, controller class (PanelOf<Controller>) and open arguments (PanelArgsOf<UIPanel>,
// PanelTaking<Args>).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "base/EnumTable.h"
#include "core/ui/UIPanelList.h"

enum class UIPanel : int32_t {
#define CLIENT_PANEL_VALUE(Name, Value, Root, Controller, Args) Name = Value,
#define CLIENT_LATER_VALUE(Name, Value) Name = Value,
    CLIENT_PANEL_LIST(CLIENT_PANEL_VALUE, CLIENT_LATER_VALUE)
#undef CLIENT_PANEL_VALUE
#undef CLIENT_LATER_VALUE
};

// Where a panel's object lies: "UIRoot/UIpanel" (auto-sorted, brought to the front when it opens)
// or "UIRoot/SortedPanel" (in authored order).
enum class PanelRootKind { AutoSorted, Sorted };

namespace uipanel_detail {
#define CLIENT_PANEL_ONE(Name, Value, Root, Controller, Args) +1
#define CLIENT_LATER_ONE(Name, Value) +1
inline constexpr size_t kCount = 0 CLIENT_PANEL_LIST(CLIENT_PANEL_ONE, CLIENT_LATER_ONE);
#undef CLIENT_PANEL_ONE
#undef CLIENT_LATER_ONE
}  // namespace uipanel_detail

// Every value in ascending order (the order of the registration pass).
inline constexpr std::array<UIPanel, uipanel_detail::kCount> kAllPanels = {{
#define CLIENT_PANEL_ITEM(Name, Value, Root, Controller, Args) UIPanel::Name,
#define CLIENT_LATER_ITEM(Name, Value) UIPanel::Name,
    CLIENT_PANEL_LIST(CLIENT_PANEL_ITEM, CLIENT_LATER_ITEM)
#undef CLIENT_PANEL_ITEM
#undef CLIENT_LATER_ITEM
}};

// The value's name; "" for a number that is not a panel.
constexpr std::string_view UIPanelName(UIPanel panel) {
    switch (panel) {
// A case label inside a macro would be joined with the next directive.
// clang-format off
#define CLIENT_PANEL_NAME(Name, Value, Root, Controller, Args) \
    case UIPanel::Name:                                   \
        return #Name;
#define CLIENT_LATER_NAME(Name, Value) \
    case UIPanel::Name:                \
        return #Name;
        CLIENT_PANEL_LIST(CLIENT_PANEL_NAME, CLIENT_LATER_NAME)
#undef CLIENT_PANEL_NAME
#undef CLIENT_LATER_NAME
        // clang-format on
    }
    return "";
}

// The root of a built panel; nothing for one not built yet.
constexpr std::optional<PanelRootKind> PanelRootOf(UIPanel panel) {
    switch (panel) {
// A case label inside a macro would be joined with the next directive.
// clang-format off
#define CLIENT_PANEL_ROOT(Name, Value, Root, Controller, Args) \
    case UIPanel::Name:                                   \
        return PanelRootKind::Root;
#define CLIENT_LATER_ROOT(Name, Value) \
    case UIPanel::Name:                \
        return std::nullopt;
        CLIENT_PANEL_LIST(CLIENT_PANEL_ROOT, CLIENT_LATER_ROOT)
#undef CLIENT_PANEL_ROOT
#undef CLIENT_LATER_ROOT
        // clang-format on
    }
    return std::nullopt;
}

// The panel of a controller class of the list: PanelOf<WinTwoButtonController>::value.
template <class Controller>
struct PanelOf;
#define CLIENT_PANEL_OF(Name, Value, Root, Controller, Args)       \
    class Controller;                                              \
    template <>                                                    \
    struct PanelOf<Controller> {                                   \
        static constexpr UIPanel value = UIPanel::Name;            \
        static constexpr PanelRootKind root = PanelRootKind::Root; \
    };
#define CLIENT_LATER_OF(Name, Value)
CLIENT_PANEL_LIST(CLIENT_PANEL_OF, CLIENT_LATER_OF)
#undef CLIENT_PANEL_OF
#undef CLIENT_LATER_OF

// The open arguments of a panel that takes none.
struct NoArgs {};

// The struct of each built panel's open arguments, by value: PanelArgsOf<UIPanel::Shop>::type.
// The structs live beside their features' managers; here they are only named.
template <UIPanel P>
struct PanelArgsOf;
#define CLIENT_PANEL_ARGS_OF(Name, Value, Root, Controller, Args) \
    struct Args;                                                  \
    template <>                                                   \
    struct PanelArgsOf<UIPanel::Name> {                           \
        using type = Args;                                        \
    };
#define CLIENT_LATER_ARGS_OF(Name, Value)
CLIENT_PANEL_LIST(CLIENT_PANEL_ARGS_OF, CLIENT_LATER_ARGS_OF)
#undef CLIENT_PANEL_ARGS_OF
#undef CLIENT_LATER_ARGS_OF

namespace uipanel_detail {
#define CLIENT_PANEL_TAKES(Name, Value, Root, Controller, Args) +(std::is_same_v<A, Args> ? 1 : 0)
#define CLIENT_LATER_TAKES(Name, Value)
template <class A>
inline constexpr size_t kTakers = 0 CLIENT_PANEL_LIST(CLIENT_PANEL_TAKES, CLIENT_LATER_TAKES);
#undef CLIENT_PANEL_TAKES
#undef CLIENT_LATER_TAKES

template <class A>
constexpr UIPanel TakerOf() {
#define CLIENT_PANEL_TAKER(Name, Value, Root, Controller, Args) \
    if constexpr (std::is_same_v<A, Args>) return UIPanel::Name;
#define CLIENT_LATER_TAKER(Name, Value)
    CLIENT_PANEL_LIST(CLIENT_PANEL_TAKER, CLIENT_LATER_TAKER)
#undef CLIENT_PANEL_TAKER
#undef CLIENT_LATER_TAKER
    return UIPanel::Battle;
}
}  // namespace uipanel_detail

// An Args struct that one panel of the list takes, and so names the panel by itself; a struct that
// several panels share (the one-button dialogs, the announcements) is opened with the panel named
// (UIManager::Open<UIPanel::WinOops>(...)).
template <class A>
concept OnePanelArgs = !std::is_same_v<A, NoArgs> && uipanel_detail::kTakers<A> == 1;

// The panel that takes the struct: PanelTaking<ChestArgs> is UIPanel::Chest.
template <OnePanelArgs A>
inline constexpr UIPanel PanelTaking = uipanel_detail::TakerOf<A>();

// The names of the values for XUtility's enumeration helpers.
template <>
struct base::EnumTable<UIPanel> {
    static constexpr auto kEntries = base::MakeEnumEntries(kAllPanels, UIPanelName);
};
