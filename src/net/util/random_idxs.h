#pragma once

#include <optional>
#include <vector>

namespace qm {

// A shuffle bag of the indices 0 .. count - 1: each draw takes a remaining one at random.
class RandomIdxs {
 public:
  void Reset(int count);
  // Nothing (and an error line) when the bag is empty.
  std::optional<int> GetValue();
  [[nodiscard]] size_t Count() const { return values_.size(); }

  // The position and value of the last draw.
  int idxTemp = -1;
  int valueTemp = -1;

 private:
  std::vector<int> values_;
};

}  // namespace qm
