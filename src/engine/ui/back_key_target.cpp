/*
 * Walks the active views under a root depth-first and overwrites one pointer at each target, so
 * the last one met wins.
 */
#include "engine/ui/back_key_target.h"

#include "engine/ui/view.h"

namespace qm {
namespace {

void Visit(const View& v, BackKeyTarget*& top) {
  if (!v.ActiveSelf()) return;
  for (const auto& c : v.Components())
    if (auto* target = dynamic_cast<BackKeyTarget*>(c.get())) top = target;
  for (const auto& child : v.Children()) Visit(*child, top);
}

}  // namespace

BackKeyTarget* BackKeyTarget::Topmost(const View& root) {
  // Visit reads only each view's own flag, so a hidden ancestor of root has to be ruled out here.
  if (!root.ActiveInHierarchy()) return nullptr;
  BackKeyTarget* top = nullptr;
  Visit(root, top);
  return top;
}

}  // namespace qm
