/*
 * Splits query or form text into decoded pairs, keeps them in arrival order and hands out a copy
 * sorted for signing. FromQuery cuts the text first and decodes each part afterwards, while
 * SortedByKey leaves the stored order alone.
 */
#include "wire_params.h"

#include <algorithm>

namespace qm::sandbox {

namespace {

// In ASCII "_" comes after the digits and capitals; rank -1 puts it before every byte, so "a_b"
// sorts ahead of "a1". The unsigned cast keeps bytes from 0x80 up from turning negative and
// ranking below it.
int Rank(char c) { return c == '_' ? -1 : static_cast<unsigned char>(c); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void WireParams::Add(std::string key, std::string value) { items_.emplace_back(std::move(key), std::move(value)); }

// The pointer leads into items_, so a later Add may invalidate it.
const std::string* WireParams::Find(std::string_view key) const {
  for (const auto& item : items_) {
    if (item.first == key) {
      return &item.second;
    }
  }
  return nullptr;
}

std::vector<WireParams::Item> WireParams::SortedByKey() const {
  std::vector<Item> sorted = items_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Item& a, const Item& b) { return KeyLess(a.first, b.first); });
  return sorted;
}

bool WireParams::KeyLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Rank(x) < Rank(y); });
}

WireParams WireParams::FromQuery(std::string_view text, bool plusIsSpace) {
  WireParams params;
  while (!text.empty()) {
    // The last piece has no "&": find gives npos, and min turns that into the rest of the text.
    const size_t end = std::min(text.find('&'), text.size());
    const std::string_view piece = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (piece.empty()) {
      continue;
    }
    // Only the first "=" separates, so "a=b=c" gives the value "b=c". Cutting before decoding
    // keeps %26 and %3D as data.
    const size_t eq = piece.find('=');
    if (eq == std::string_view::npos) {
      params.Add(Decode(piece, plusIsSpace), {});
    } else {
      params.Add(Decode(piece.substr(0, eq), plusIsSpace), Decode(piece.substr(eq + 1), plusIsSpace));
    }
  }
  return params;
}

std::string WireParams::Decode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // An incomplete or non-hex escape is copied unchanged, percent sign included. A valid one
    // becomes a single byte: %4A is 4 * 16 + 10 = 74, the letter J.
    if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace qm::sandbox
