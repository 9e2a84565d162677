#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "net/common/json.h"

namespace qm {

// One shop pack on its way through the payment screens (the server's catalogue format; the
// shop fills only some members).
struct Commodity {
  int32_t id = 0;
  int32_t type = 0;
  double amount = 0;  // US dollars
  // "1" cash reward, "2" diamond reward, "start_time", "pack_id", "card_number".
  std::map<std::string, double> extra_items;
  int32_t posision = 0;
  std::optional<int32_t> first_buy;
  std::string productId;
  int32_t extra_recommend = 0;

  [[nodiscard]] bool IsFirstBuy() const { return first_buy && *first_buy > 0; }
  [[nodiscard]] bool UseChannelRecommend() const { return extra_recommend > 0; }
  [[nodiscard]] double RewardCash() const { return Extra("1"); }
  [[nodiscard]] double RewardDiamond() const { return Extra("2"); }
  [[nodiscard]] double StartTime() const { return Extra("start_time"); }
  // Truncated toward zero.
  [[nodiscard]] int32_t PackId() const { return Truncated(Extra("pack_id")); }
  [[nodiscard]] int32_t CardNum() const { return Truncated(Extra("card_number")); }

 private:
  [[nodiscard]] double Extra(const std::string& key) const;
  static int32_t Truncated(double value);
};
QM_JSON_DECLARE(Commodity)

}  // namespace qm
