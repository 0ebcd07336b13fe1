#pragma once
// The hit counter of the heads-up display: hits the hero lands on enemies one after another,
// with no hit taken and no gap longer than `chainTimeout`, show as the label's format with the
// count in place of "{n}" ("7 HITS"). The best chain of the level is kept for the result screen.
// It only listens to the health event; it changes nothing in combat.
#include <string>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/statics.h"
#include "platform/ui_graphic.h"

class ComboCounter : public kl::Component {
  KL_TYPE(ComboCounter)

  kl::Ref<kl::Text> label;    ///< shows the chain; its object is hidden below `showFrom` hits
  std::string format;         ///< the label's text, "{n}" standing for the count
  float chainTimeout = 1.5f;  ///< s of game time without a hit after which a chain ends
  int showFrom = 2;           ///< the shortest chain the label shows

  // The chain under way: hits in it and the game time of its last hit.
  struct Chain {
    int hits = 0;
    float lastHit = 0;
    int best = 0;  ///< the longest chain since the level started
  };
  static inline kl::Static<Chain> chain;

  // A level starts: no chain, no best.
  static void StartLevel();
  // `format` with "{n}" replaced by `count`.
  static std::string Fill(const std::string& format, int count);

  // (percentage 0..1, unit) from the health event.
  void HealthChanged(float percentage, kl::GameObject* unit);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(kl::TypeBuilder<ComboCounter>& t);

 private:
  void Refresh();
  // Health last heard of per unit, to tell a hit (a fall) from healing or a unit's first report.
  std::vector<std::pair<kl::ObjectId, float>> heard_;
  float& Heard(kl::GameObject& unit);
};
