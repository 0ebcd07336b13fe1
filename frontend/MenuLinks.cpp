#include "frontend/MenuLinks.h"

#include <string>

#include "core/PrefKeys.h"
#include "frontend/LayerReach.h"
#include "frontend/MainMenu.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui_graphic.h"

namespace MenuLinks {
namespace {

MainMenu* Menu(std::string_view who, bool report = true) {
  MainMenu* menu = MainMenu::instance->Get();
  if (!menu && report) kl::Log::Error(std::string(who) + ": no MainMenu instance");
  return menu;
}

}  // namespace

void SetActive(std::string_view field, bool on, std::string_view who) {
  MainMenu* menu = Menu(who);
  if (!menu) return;
  kl::GameObject* object = LayerReach::ObjectField(*menu, field);
  if (!object) {
    kl::Log::Error(std::string(who) + ": MainMenu has no " + std::string(field));
    return;
  }
  object->SetActive(on);
}

void Run(std::string_view op, std::string_view who) {
  if (MainMenu* menu = Menu(who)) LayerReach::Run(*menu, op, {}, who);
}

void CoinDisplay::Show(std::string_view who) {
  MainMenu* menu = Menu(who, !reported_);
  auto* text = menu ? dynamic_cast<kl::Text*>(LayerReach::RefField(*menu, "cointext")) : nullptr;
  if (!text) {
    if (menu && !reported_) kl::Log::Error(std::string(who) + ": MainMenu has no cointext");
    reported_ = true;
    return;
  }
  reported_ = false;
  text->text = std::to_string(kl::Prefs::GetInt(PrefKeys::coins));
}

}  // namespace MenuLinks
