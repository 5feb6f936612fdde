#pragma once
// The standard window classes, registered once on first need (a class lookup by name), so that
// programs and dialog templates can create "BUTTON", "EDIT", "STATIC" or "#32770" windows without
// registering anything themselves.

namespace plat::ui::controls {
void registerStandardClasses();
}
