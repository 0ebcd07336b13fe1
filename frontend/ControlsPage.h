#pragma once
// The settings' controls page: one row per action (ControlAction order) showing its key and its
// pad button. Selecting a row waits for the next key or pad button pressed: a key becomes the
// action's key, a pad button its pad button. One that another action held is taken from it,
// which is then shown unbound, and the line under the rows says what moved. Nothing pressed
// within `listenSeconds` (real time) leaves the row as it was. "Reset to defaults" puts every
// binding back. The bindings are ControlBindings'; the words are this page's data.
//
// States: showing -> waiting for a key (a row selected) -> showing (a key bound, the time out,
// another row selected, or the page closed).
#include <string>
#include <vector>

#include "core/ControlBindings.h"
#include "platform/component.h"
#include "platform/statics.h"
#include "platform/ui_graphic.h"

// How one key or pad button reads on the page.
class ControlKeyName {
  KL_TYPE(ControlKeyName)

  kl::KeyCode key = kl::KeyCode::None;
  std::string name;

  static void Describe(kl::TypeBuilder<ControlKeyName>& t) {
    t.Field("key", &ControlKeyName::key).Field("name", &ControlKeyName::name);
  }
};

class ControlsPage : public kl::Component {
  KL_TYPE(ControlsPage)

  std::vector<kl::Ref<kl::Text>> actionNames;  ///< per action: the row's name of it
  std::vector<kl::Ref<kl::Text>> keyTexts;     ///< per action: the row's key cell
  std::vector<kl::Ref<kl::Text>> padTexts;     ///< per action: the row's pad button cell
  kl::Ref<kl::Text> status;                    ///< the line under the rows
  std::vector<ControlKeyName> keyNames;        ///< keys not listed read as their code name
  std::string unbound;                         ///< a cell of an action without a binding
  std::string waiting;                         ///< the selected row's cells
  std::string hint;                            ///< status while nothing is selected
  std::string listening;                       ///< status while a row waits; "{action}"
  std::string rebound;                         ///< status after a binding; "{action}", "{key}"
  std::string conflict;   ///< status after a key was taken from "{other}"; also "{action}", "{key}"
  std::string resetDone;  ///< status after "reset to defaults"
  float listenSeconds = 5;  ///< s (real time) a selected row waits for a key
  int selected = -1;        ///< the action whose row waits for a key, or -1

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Selects the row of `action` (a ControlAction value); out of range: logged, nothing selected.
  void Listen(int action);
  void ResetToDefaults();

  // Whether the keys of this frame belong to the page (it waits for one, or took one this
  // frame), so that the menu's focus does not act on them too.
  static bool TakesKeys();

  static void Describe(kl::TypeBuilder<ControlsPage>& t);

 private:
  void Show();
  void Say(const std::string& text);
  std::string NameOf(kl::KeyCode key) const;
  std::string ActionName(ControlAction action) const;
  void Bind(kl::KeyCode key);

  float deadline_ = 0;  // real time the selected row gives up
  int selectedFrame_ = -1;
  static inline kl::Static<bool> waiting_;
  static inline kl::Static<int> tookKeyFrame_{-1};
};
