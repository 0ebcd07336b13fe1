/*
 * Fills a menu's object fields through reflection, so a newly declared field needs no change here.
 * The constructor creates an object per reference field and stores it, or a text component on it,
 * in the field. Panel and CoinText find fields by name the same way.
 */
#include "support/menu_stand.h"

#include <string>

#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace kl::test {

MenuStand::MenuStand() {
  GameObject* holder = GameObject::Create("Menu");
  DontDestroyOnLoad(holder);
  menu_ = holder->AddComponent<MainMenu>();
  menu_->SetEnabled(false);
  MainMenu::instance = menu_;
  for (const FieldInfo* field : TypeOf<MainMenu>().AllFields()) {
    if (field->type->kind != ValueKind::ObjectRef) continue;
    GameObject* object = GameObject::Create(field->name);
    object->transform().SetParent(&holder->transform());
    object->SetActive(false);
    void* value = field->access(static_cast<Component*>(menu_));
    if (field->type->refToGameObject) {
      field->type->refSet(value, object);
      continue;
    }
    // The field wants a component, so the object gets a text. A field that does not accept a text
    // is left unset.
    object->SetActive(true);
    Text* text = object->AddComponent<Text>();
    if (field->type->refAccepts(text)) field->type->refSet(value, text);
  }
}

GameObject* MenuStand::Panel(std::string_view field) {
  const FieldInfo* info = TypeOf<MainMenu>().FindField(field);
  if (!info || info->type->kind != ValueKind::ObjectRef || !info->type->refToGameObject)
    return nullptr;
  return static_cast<GameObject*>(info->type->refGet(info->access(static_cast<Component*>(menu_))));
}

Text* MenuStand::CoinText() {
  const FieldInfo* info = TypeOf<MainMenu>().FindField("cointext");
  if (!info || info->type->kind != ValueKind::ObjectRef) return nullptr;
  // The cast gives nullptr when the field is empty or holds something other than a text.
  return dynamic_cast<Text*>(info->type->refGet(info->access(static_cast<Component*>(menu_))));
}

}  // namespace kl::test
