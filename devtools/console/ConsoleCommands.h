#pragma once
// The console's command table: a command word names one operation of the target class, with the
// type of each parameter (taken from the operation's own signature), its name and its default.
// A line's words are converted to those types here, so that the runner (GMSystem::DoString) knows
// nothing of any one command:
//
//     console::CommandTable<GMSystem> table;
//     table.Add("AddGold", &GMSystem::AddGold, {"gold"});
//     table.Add("Pvp", &GMSystem::Pvp, {{"mapName", console::Text("mappvp_a1_1.Text")}});
//     const console::Command<GMSystem>* c = table.Find("AddGold");
//     base::Status s = c->run(gm, {int32_t{100}});
//
// An operation takes int32_t (integer), float (number), bool (switch), console::Text (text; a
// missing word is an absent text, not an empty one) or a pointer (an object: a battle, a record,
// which no word names), and returns void or base::Status (its failure is the line's error).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/Result.h"

namespace console {

enum class ParamKind { Integer, Number, Switch, Text, Object };

// A text argument: nullopt when the line had no word for it.
using Text = std::optional<std::string>;
// An argument as converted from its word (an object is always none).
using Value = std::variant<int32_t, float, bool, Text, std::nullptr_t>;

struct Param {
    std::string name;
    ParamKind kind = ParamKind::Integer;
    std::optional<Value> defaultValue;
};

// How a parameter is declared in the table: its name, and its default when it has one.
struct ParamSpec {
    ParamSpec(const char* n) : name(n) {}
    ParamSpec(const char* n, Value d) : name(n), defaultValue(std::move(d)) {}
    std::string name;
    std::optional<Value> defaultValue;
};

// The word as the parameter's type: integers and numbers as decimal text with blanks around
// (numbers with "." before the fraction, "," between digit groups and an exponent, the same on
// every device), switches as true or false in any case, texts unchanged; an object never.
base::Result<Value> ConvertWord(std::string_view word, ParamKind kind);
// What a parameter without word and default receives.
Value ZeroValue(ParamKind kind);
// A default value as the runner's log line shows it: "False", "0", "battleSave".
std::string DefaultText(const Value& value);

template <class T>
constexpr ParamKind KindOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, int32_t>)
        return ParamKind::Integer;
    else if constexpr (std::is_same_v<U, float>)
        return ParamKind::Number;
    else if constexpr (std::is_same_v<U, bool>)
        return ParamKind::Switch;
    else if constexpr (std::is_same_v<U, Text>)
        return ParamKind::Text;
    else {
        static_assert(std::is_pointer_v<U>, "a console parameter is int32_t, float, bool, console::Text or a pointer");
        return ParamKind::Object;
    }
}

template <class T>
std::remove_cvref_t<T> ArgumentAs(const Value& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<U>)
        return nullptr;
    else
        return std::get<U>(value);
}

template <class Target>
struct Command {
    std::string name;
    std::vector<Param> params;
    // Runs the operation with one converted value per parameter, in order.
    std::function<base::Status(Target&, const std::vector<Value>&)> run;
};

template <class Target>
class CommandTable {
public:
    template <class R, class... A>
    void Add(std::string name, R (Target::*operation)(A...), std::vector<ParamSpec> specs = {}) {
        if (specs.size() != sizeof...(A))
            throw std::logic_error("console command " + name + ": one spec per parameter");
        Command<Target> command;
        command.name = std::move(name);
        constexpr ParamKind kinds[] = {KindOf<A>()..., ParamKind::Integer};
        for (size_t i = 0; i < specs.size(); ++i) {
            if (specs[i].defaultValue && specs[i].defaultValue->index() != ZeroValue(kinds[i]).index())
                throw std::logic_error("console command " + command.name + ": a default of another type");
            command.params.push_back(Param{specs[i].name, kinds[i], specs[i].defaultValue});
        }
        command.run = [operation](Target& target, const std::vector<Value>& args) -> base::Status {
            return Call(target, operation, args, std::index_sequence_for<A...>{});
        };
        m_commands.push_back(std::move(command));
    }

    // By the exact name (case-sensitive); nullptr for none.
    const Command<Target>* Find(std::string_view name) const {
        for (const Command<Target>& c : m_commands)
            if (c.name == name) return &c;
        return nullptr;
    }
    const std::vector<Command<Target>>& Commands() const { return m_commands; }

private:
    template <class R, class... A, size_t... I>
    static base::Status Call(Target& target, R (Target::*operation)(A...), const std::vector<Value>& args,
                             std::index_sequence<I...>) {
        if (args.size() != sizeof...(A)) return base::Status::Fail("wrong number of arguments");
        if constexpr (std::is_same_v<R, base::Status>) {
            return (target.*operation)(ArgumentAs<A>(args[I])...);
        } else {
            static_assert(std::is_void_v<R>, "a console command returns void or base::Status");
            (target.*operation)(ArgumentAs<A>(args[I])...);
            return {};
        }
    }

    std::vector<Command<Target>> m_commands;
};

}  // namespace console
