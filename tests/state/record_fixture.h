#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "state/storage.h"

namespace qm {

inline bool LogHas(const std::string& part) {
  const std::vector<std::string> lines = Log::Recent();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// A preference store of its own in a fresh folder, with the storage started as the program
// starts it. Reopen() is the next start of the program on the same data.
class RecordFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm_record_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Reopen();
  }
  void TearDown() override {
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  void Reopen() {
    store_.reset();
    store_ = std::make_unique<PreferenceStore>(dir_.string());
    Storage::Init("");
  }
  void Close() { store_.reset(); }
  PreferenceStore& store() { return *store_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<PreferenceStore> store_;
};

}  // namespace qm
