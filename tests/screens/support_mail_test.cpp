#include "screens/support_mail.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/services/device_info.h"
#include "engine/services/recording_open_url.h"
#include "engine/services/settings.h"
#include "monetize/function_define.h"
#include "screens/scene_world.h"
#include "support/log_lines.h"

namespace qm {
namespace {

constexpr const char* kMailButton = "MenuPanel/Support/Mail";

TEST(SupportMailTest, TheLinkCarriesTheSubjectAndTheDetailsPercentEncoded) {
  EXPECT_EQ(
      SupportMail::Link("help@quillomar.example", 12345, "0.1.0", "ThinkPad X1 & Co", "Debian GNU/Linux 12 (bookworm)"),
      "mailto:help@quillomar.example?subject=Contact%20us&body="
      "ID%3A12345%0AVersion%3A0.1.0%0AModel%3AThinkPad%20X1%20%26%20Co%0A"
      "Debian%20GNU%2FLinux%2012%20%28bookworm%29"
      "%0A------------------------------%0APlease%20tell%20us%20how%20can%20we%20help%20you%3A%0A");
  // A value cannot add a field of its own to the link, nor break out of it.
  const std::string sneaky = SupportMail::Link("a@b.c", 1, "1", "X?cc=x@y.z&bcc=q", "Ünïcode\r\n");
  // The link has a ? and an & of its own, so the search is for each sign together with the field
  // name from the model text.
  EXPECT_EQ(sneaky.find("&bcc"), std::string::npos);
  EXPECT_EQ(sneaky.find("?cc"), std::string::npos);
  // Encoding works on UTF-8 bytes: Ü is C3 9C and becomes %C3%9C, and the line break becomes
  // %0D%0A.
  EXPECT_NE(sneaky.find("%C3%9Cn%C3%AFcode%0D%0A"), std::string::npos);
}

TEST(SupportMailTest, TheMenuOpensTheSupportMailOfThisInstallation) {
  Settings settings;
  settings.Set(FunctionDefine::kServerEmailKey, "help@quillomar.example");
  RecordingOpenUrl opener;
  test::SceneWorld w;
  ASSERT_NE(FunctionDefine::Instance, nullptr);
  EXPECT_TRUE(w.Shown("MenuPanel/Support"));
  const int32_t userId = FunctionDefine::Instance->userId;
  ASSERT_TRUE(w.h().Press(kMailButton));
  const DeviceInfo& device = DeviceInfo::Shared();
  // Exactly one link may be opened for one press; the assertion also guards the index below.
  ASSERT_EQ(opener.opened().size(), 1u);
  EXPECT_EQ(opener.opened()[0],
            "mailto:help@quillomar.example?subject=Contact%20us&body=ID%3A" + std::to_string(userId) + "%0AVersion%3A" +
                SupportMail::PercentEncode(device.version()) + "%0AModel%3A" +
                SupportMail::PercentEncode(device.model()) + "%0A" +
                SupportMail::PercentEncode(device.operatingSystem()) +
                "%0A------------------------------%0APlease%20tell%20us%20how%20can%20we%20help%20you%3A%0A");
  EXPECT_EQ(test::SceneWorld::Clicks(), 1u) << "the press clicks";
}

// A button that could only fail is not offered: without a support address the menu has none.
TEST(SupportMailTest, WithoutASupportAddressTheMenuHasNoMailButton) {
  RecordingOpenUrl opener;
  test::SceneWorld w;
  EXPECT_TRUE(w.Shown("MenuPanel"));
  EXPECT_FALSE(w.Shown("MenuPanel/Support"));
  EXPECT_FALSE(w.h().Press(kMailButton));
  EXPECT_TRUE(opener.opened().empty());
  // Send must refuse by itself too, for a caller that does not come through the button.
  EXPECT_FALSE(SupportMail::Send());
  EXPECT_TRUE(test::LogHas("support mail: no support address is set (the \"support_email\" setting)"));
}

}  // namespace
}  // namespace qm
