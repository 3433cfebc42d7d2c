#pragma once
// The client program's start: the components the client adds by type name, the panel templates,
// and the two scenes the client boots through, "main" (the splash, MainLoad, with its own save
// manager) and "game" (the UI root with the loading panel, and the root object with GameApp).
namespace clientapp {

// The managers of the root's creation order and the components added by name, the common
// widgets and every built panel's template (again is harmless).
void RegisterComponents();
// Registers the scenes "main" and "game".
void RegisterScenes();

}  // namespace clientapp
