/*
 * Tests the tagged entries that storage keeps in the preference store: a value under "key_" plus
 * its type, and beside it a tag with the suffix "_s", the MD5 of salt, value and salt. A read
 * recomputes the tag from the stored value and the current salt, and gives the caller's default
 * when the two differ. The tests write through storage, then look at or spoil the raw preferences
 * through the store. The salt is static and outlives a store, so the order of Init, write and
 * Reopen decides which entries still match.
 */
#include "state/storage.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "engine/services/settings.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Matches a part of a line, so a test need not know what the log puts around the message.
bool LogHas(const std::string& part) {
  const std::vector<std::string> lines = Log::Recent();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// A fresh preference store in a folder of its own, and the salt as at start-up.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qm_storage_XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, which is why the pattern is a
    // mutable string and becomes the folder's path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Reopen();
    // A test that called Init with a device or a deployment salt leaves it in this static; without
    // the reset the result of a test that never calls Init would depend on the order of the tests.
    Storage::iemi = std::string(Storage::kDefaultSalt);
  }
  void TearDown() override {
    // The store goes first, so that its files are closed when the folder is deleted.
    store_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  void Reopen() {
    // Closing first matters: assigning the new store directly would construct it while the old one
    // still had the same files open.
    store_.reset();
    store_ = std::make_unique<PreferenceStore>(dir_.string());
  }
  PreferenceStore& store() { return *store_; }

  fs::path dir_;
  std::unique_ptr<PreferenceStore> store_;
};

TEST_F(StorageTest, Md5IsLowerCaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(Storage::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Storage::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Storage::md5("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
  // One character but two bytes, so hashing code points or another encoding would give a different
  // digest.
  EXPECT_EQ(Storage::md5("\xc3\xa9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");  // "é"
}

TEST_F(StorageTest, WrittenEntryIsValueAndTagAndReadsBack) {
  Storage::Init("");
  EXPECT_EQ(Storage::iemi, std::string(Storage::kDefaultSalt));
  Storage::WriteConfig(Storage::TypeSound, "true");
  EXPECT_EQ(store().GetString("key_sound"), "true");
  EXPECT_EQ(store().GetString("key_sound_s"), Storage::md5(Storage::iemi + "true" + Storage::iemi));
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "x"), "true");
  // No Init follows, since the salt is still in memory; the entry itself has to come from the
  // file.
  Reopen();
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "x"), "true");
}

TEST_F(StorageTest, ChangedOrIncompleteEntriesReadAsTheDefault) {
  Storage::Init("");
  struct Case {
    const char* name;
    void (*spoil)(PreferenceStore& store);
  };
  const Case cases[] = {
      {"value edited", [](PreferenceStore& s) { s.SetString("key_sound", "false"); }},
      {"tag edited", [](PreferenceStore& s) { s.SetString("key_sound_s", Storage::md5("false")); }},
      {"tag in upper case",
       [](PreferenceStore& s) {
         // The digest is the same number in upper case, yet the entry must be refused: tags are
         // compared as text.
         std::string tag = s.GetString("key_sound_s");
         std::transform(tag.begin(), tag.end(), tag.begin(),
                        [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
         s.SetString("key_sound_s", tag);
       }},
      {"tag missing", [](PreferenceStore& s) { s.DeleteKey("key_sound_s"); }},
      {"value missing", [](PreferenceStore& s) { s.DeleteKey("key_sound"); }},
      {"value stored as an integer", [](PreferenceStore& s) { s.SetInt("key_sound", 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a valid pair, so the one change made by its spoil function is all
    // that can cause the default.
    Storage::WriteConfig(Storage::TypeSound, "true");
    c.spoil(store());
    // The default "x" is neither of the values written, so it cannot be mistaken for a stored one.
    EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "x"), "x");
    // The next write makes a valid pair again.
    Storage::WriteConfig(Storage::TypeSound, "false");
    EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "x"), "false");
  }
  EXPECT_EQ(Storage::ReadConfig("never written", "dflt"), "dflt");
}

TEST_F(StorageTest, EmptyTextIsAValue) {
  Storage::Init("");
  Storage::WriteConfig(Storage::TypeUseInfo, "");
  // Whether an entry exists is decided by its key and tag, not by its text being non-empty;
  // otherwise this would read "default".
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeUseInfo, "default"), "");
  EXPECT_TRUE(store().HasKey("key_useInfo"));
}

TEST_F(StorageTest, EntriesWrittenUnderAnotherSaltReadAsTheDefault) {
  Storage::Init("device-a");
  // The device text is put in front of the built-in salt and does not replace it.
  EXPECT_EQ(Storage::iemi, "device-a" + std::string(Storage::kDefaultSalt));
  Storage::WriteConfig(Storage::TypeUseInfo, "{\"guideStep\":4}");
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeUseInfo, ""), "{\"guideStep\":4}");
  // The stored pair is untouched here; only the salt changes, and the tag made with the device
  // text no longer fits.
  Storage::Init("");
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeUseInfo, ""), "");

  // A deployment's own salt: entries of the built-in salt no longer match, its own do.
  Storage::WriteConfig(Storage::TypeUseInfo, "built-in");
  Settings settings;
  settings.Set(Storage::kSaltSetting, "deployment-salt-1");
  Storage::Init("");
  // The configured salt stands alone, with the built-in one not appended.
  EXPECT_EQ(Storage::iemi, "deployment-salt-1");
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeUseInfo, "none"), "none");
  Storage::WriteConfig(Storage::TypeUseInfo, "own");
  // The salt is spelled out on both sides of "own", so this holds even if the way iemi is built
  // changes.
  EXPECT_EQ(store().GetString("key_useInfo_s"), Storage::md5("deployment-salt-1owndeployment-salt-1"));
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeUseInfo, "none"), "own");
}

TEST_F(StorageTest, InitWritesTheFormatMarkerOnce) {
  Storage::Init("");
  EXPECT_EQ(store().GetString("key_version"), "1.0");
  const std::string tag = store().GetString("key_version_s");
  EXPECT_EQ(tag, Storage::md5(Storage::iemi + "1.0" + Storage::iemi));
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeVersion, "null"), Storage::CurrentVersion);

  Storage::Init("");
  EXPECT_EQ(store().GetString("key_version"), "1.0");
  EXPECT_EQ(store().GetString("key_version_s"), tag);

  // A spoilt marker is written afresh.
  store().SetString("key_version", "0.9");
  // "0.9" does not match the tag made for "1.0", so Init finds no valid marker and writes one. The
  // same salt and text give the same tag as before.
  Storage::Init("");
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeVersion, "null"), "1.0");
  EXPECT_EQ(store().GetString("key_version_s"), tag);
}

TEST_F(StorageTest, RemoveConfigDeletesExactlyTheNamedPreference) {
  Storage::Init("");
  Storage::WriteConfig(Storage::TypeSound, "false");
  store().SetInt("LightTip", 3);
  Storage::RemoveConfig(Storage::TypeSound);  // no preference is named "sound"
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), "false");
  // RemoveConfig takes the full preference name. With the tag gone, the value "false" is still
  // stored but no longer counts, so the read gives its default.
  Storage::RemoveConfig("key_sound_s");
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), "true");
  EXPECT_TRUE(store().HasKey("key_sound"));
  EXPECT_EQ(store().GetInt("LightTip"), 3);

  // This also clears LightTip, a plain preference that storage did not write.
  Storage::RemoveAllConfig();
  EXPECT_FALSE(store().HasKey("key_sound"));
  EXPECT_FALSE(store().HasKey("key_version"));
  EXPECT_FALSE(store().HasKey("LightTip"));
  Reopen();
  EXPECT_FALSE(store().HasKey("LightTip"));
}

TEST_F(StorageTest, SaveConfigFoldsEverythingIntoTheFile) {
  Storage::Init("");
  Storage::WriteConfig(Storage::TypeUseInfo, std::string(20000, 'u'));
  const fs::path wal = store().Path() + "-wal";
  // Without this check the test could pass for nothing: the write has to be in the write-ahead log
  // still, so that the empty log below shows SaveConfig moved it.
  ASSERT_GT(fs::file_size(wal), 0u);
  Storage::SaveConfig();
  EXPECT_EQ(fs::file_size(wal), 0u);
  // With the log empty, the reopened store can only get the text from the main database file.
  Reopen();
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeUseInfo, ""), std::string(20000, 'u'));
}

TEST_F(StorageTest, WithoutAStoreReadsGiveTheDefault) {
  store_.reset();
  // Drops earlier lines, so the message found at the end comes from the calls below.
  Log::Clear();
  Storage::WriteConfig(Storage::TypeSound, "false");
  // The write of "false" is dropped without a crash, and the read falls back to "true".
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), "true");
  Storage::SaveConfig();
  EXPECT_TRUE(LogHas("storage: no preference store open"));
}

}  // namespace
}  // namespace qm
