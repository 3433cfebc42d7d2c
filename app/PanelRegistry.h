#pragma once
// The templates of every built panel of the one list (core/ui/UIPanelList.h), each under its value
// and root with its controller class.
namespace clientapp {

void RegisterPanelTemplates();

}  // namespace clientapp
