#pragma once
// The screen as text: what a player sees of a tree of UI objects, one line per visible widget
// that shows something or takes a touch, indented two spaces under the widget that holds it:
//
//     button Shop/ButtonBuy "Buy" interactable
//     toggle Settings/Music "Music" on disabled
//     slider Settings/Volume 0.5 (0 to 1)
//     input Login/Name "ranger" focused
//     dropdown Settings/Language "English" option 0
//     scroll Shop/List at (0, 1)
//     cell Shop/List/Content/Item(Clone) item 3
//     touch Battle/Cards/Card1
//     text Shop/Title "Shop"
//
// "touch" is any other object that takes a press or a drag. Each line starts with the object's
// path as a finger's Find takes it. A widget a press at its
// centre would not reach (something else is topmost there) says "covered". A button's, toggle's
// or dropdown's label and an input field's own texts are in its line, not lines of their own.
// Texts are quoted with their outside bytes escaped.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Appends the lines of `root` and what is under it; `path` is root's path, `indent` the spaces
// before a line of root's level. Inactive objects and what is under them show nothing.
void DescribeWidgets(const GameObject& root, const std::string& path, int32_t indent, std::vector<std::string>& lines);

}  // namespace engine
