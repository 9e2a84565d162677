/*
 * Takes the window and the model through the same two screens together, since the window is
 * checked against the model's picture of the screen it should be on.
 */
#include "desktop/to_the_game.h"

#include "desktop/game_window.h"
#include "desktop/view_map.h"
#include "desktop/wait.h"
#include "support/game_harness.h"

namespace qm {
namespace {

constexpr const char* kDecline = "DontDestroyOnLoad/Ads/Consent/Card/Decline";

}  // namespace

std::string ToTheGame::Walk(GameWindow& game, ViewMap& map) {
  if (!Wait::Steady(Wait::kLong, [&] { return map.ViewSeenIn(game, kDecline); }))
    return "no ads question: " + game.Shot("consent");
  game.Click(map.Point(kDecline));
  if (!map.model().Press(kDecline)) return "the model has no ads question";
  // The menu is looked for in the model's frame, so the model first moves on past the press.
  map.model().StepSeconds(1);
  if (!Wait::Steady(Wait::kLong, [&] { return map.ViewSeenIn(game, "MenuPanel/Card"); }))
    return "no menu: " + game.Shot("menu");
  game.Click(map.Point("MenuPanel/Start"));
  if (!map.model().Press("MenuPanel/Start")) return "the model has no play button";
  return {};
}

}  // namespace qm
