#pragma once
// The loose open arguments of panels: any value travels as std::any, by position. The by-value road
// (UIManager::Open(panel, objs): guides, the developer console, server notices) hands them to the
// panel, whose typed Args takes them through one checked conversion (core/ui/PanelArgs.h).
#include <any>
#include <vector>

using UIObjects = std::vector<std::any>;
