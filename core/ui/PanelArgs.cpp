/*
 * Names what a loose panel argument holds, for the line that explains a refused open.
 */
#include "core/ui/PanelArgs.h"

#include "config/XTable.h"

namespace panelargs {

std::string HeldName(const std::any& value) {
    if (!value.has_value()) return "nothing";
    const std::type_info& t = value.type();
    // The wording matches TypeName, so a refusal reads evenly: "argument 0 is a text, expected a
    // whole number".
    if (t == typeid(std::string) || t == typeid(const char*) || t == typeid(std::string_view)) return "a text";
    if (t == typeid(int32_t)) return "a whole number";
    if (t == typeid(int64_t)) return "a 64-bit whole number";
    if (t == typeid(bool)) return "a switch";
    if (t == typeid(float) || t == typeid(double)) return "a number";
    if (t == typeid(std::function<void()>)) return "an action";
    if (t == typeid(std::shared_ptr<XTable>)) return "a table (XTable)";
    if (t == typeid(std::nullptr_t)) return "null";
    return engine::ReadableTypeName(t);
}

}  // namespace panelargs
