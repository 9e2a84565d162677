#pragma once

namespace qm {

class View;

// One UI object a payment screen drives: its rectangle, its object and its transform (all the
// same view here), and its visibility.
class BaseCell {
 public:
  explicit BaseCell(View& object);
  virtual ~BaseCell() = default;
  BaseCell(const BaseCell&) = delete;
  BaseCell& operator=(const BaseCell&) = delete;

  View* rectTransform;
  View* gameObject;
  View* transform;

  [[nodiscard]] bool activeSelf() const;
  void SetActiveSelf(bool active);
};

}  // namespace qm
