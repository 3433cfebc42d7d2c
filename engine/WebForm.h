#pragma once
// Fields of a web form or of a query, in the order they were added, written as
// application/x-www-form-urlencoded text.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class WebForm {
public:
    void AddField(std::string name, std::string value) { m_fields.emplace_back(std::move(name), std::move(value)); }
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return m_fields; }
    bool Empty() const { return m_fields.empty(); }
    // "a=1&b=x%20y": names and values percent-encoded, space as "%20".
    std::string Encode() const;

    // Percent-encodes every byte except letters, digits and "-._~".
    static std::string Escape(std::string_view text);

private:
    std::vector<std::pair<std::string, std::string>> m_fields;
};

}  // namespace engine
