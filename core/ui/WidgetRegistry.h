#pragma once
// The widgets and components of core/ui that are added by type name (the application root adds
// "UIAutoFree" and "UIPool" in its start-up order; screens' data may name the others). The
// library's registration function calls this once at start-up; calling it again is harmless.
void RegisterWidgetComponents();
