#include "game/interface/menus.h"

namespace game {

void MenuToggletItem(engine::World&, Menu*, MenuItem&, int) {}
void MenuGoBack(engine::World&) {}
void MenuSwitchTo(engine::World&, engine::Instance*, engine::TypeRef) {}
void MenuHideAll(engine::World&) {}
void CreateMobileUI(engine::World&, std::string_view) {}
void ShowMessage(engine::World&, std::string_view) {}

}  // namespace game
