#include <signal.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/child_process.h"
#include "desktop/game_window.h"
#include "desktop/view_map.h"
#include "desktop/wait.h"
#include "desktop/x_server.h"
#include "monetize/function_define.h"
#include "payment/payment_notice.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDecline = "DontDestroyOnLoad/Ads/Consent/Card/Decline";
constexpr const char* kShop = "MenuPanel/Card/Shop";
constexpr const char* kPack = "MenuPanel/Shop/Card/Content/Pack1";
constexpr const char* kShopTitle = "MenuPanel/Shop/Card/Title";
constexpr const char* kDepositClose = "DontDestroyOnLoad/DepositInfoUI/No_Main/OnClose";
constexpr const char* kPaypal = "DontDestroyOnLoad/DepositInfoUI/No_Main/Info/Channels/paypal";
constexpr const char* kCredit = "DontDestroyOnLoad/DepositInfoUI/No_Main/Info/Channels/credit_card";
constexpr const char* kFields = "DontDestroyOnLoad/CreditCardUI/No_Main/ScrollView/Viewport/Content/";
constexpr const char* kPay = "DontDestroyOnLoad/CreditCardUI/No_Main/OnConfirm";
constexpr const char* kNoticeCard = "DontDestroyOnLoad/PaymentNotice/Card";
constexpr const char* kNoticeOk = "DontDestroyOnLoad/PaymentNotice/Card/OK";
// The pack's 20 remove tips.
constexpr int kPackTips = 20;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Near(uint32_t rgb, uint32_t want, int slack) {
  for (const unsigned shift : {16U, 8U, 0U}) {
    const int a = static_cast<int>((rgb >> shift) & 0xFFU);
    const int b = static_cast<int>((want >> shift) & 0xFFU);
    if (std::abs(a - b) > slack) return false;
  }
  return true;
}

// The processes whose parent is `parent`, with their command names.
std::vector<std::pair<pid_t, std::string>> ChildrenOf(pid_t parent) {
  std::vector<std::pair<pid_t, std::string>> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadFile(entry.path().string() + "/stat");
    const size_t open = stat.find('(');
    const size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    std::string state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && state != "Z") found.emplace_back(std::stoi(name), stat.substr(open + 1, close - open - 1));
  }
  return found;
}

// A person buying the first pack in the installed game, in a window under openbox, with the
// player's eyes on the game window's state all along.
class PaymentJourney : public ::testing::Test {
 protected:
  PaymentJourney() : x(dir.File("x")), game(x, dir.File("person")) {
    // The model shows the payment screens as the program does (it sends nothing: it is never
    // asked to pay), so that the window can be compared with it.
    FunctionDefine::Instance->payCenterUrl = "http://127.0.0.1:9";
  }

  // Every check of a journey also looks at the game window: it must never be minimised.
  bool Until(const std::function<bool()>& seen) {
    return Wait::Until(Wait::kLong, [&] {
      everIconic = everIconic || game.Iconic();
      return seen();
    });
  }
  bool Seen(const std::string& path, float fx = 0.5f, float fy = 0.5f) {
    return Until([&] { return map.SeenIn(game, map.Point(path, fx, fy)); });
  }
  void Press(const std::string& path) {
    game.Click(map.Point(path));
    ASSERT_TRUE(map.model().Press(path)) << path;
    map.model().StepSeconds(0.5);
  }

  // From the first start to the deposit screen of the first pack.
  void OpenDeposit() {
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_TRUE(Seen(kDecline, 0.1f, 0.5f)) << game.Output();
    Press(kDecline);
    map.model().StepSeconds(1);
    ASSERT_TRUE(Seen("MenuPanel/Start", 0.5f, 0.15f)) << game.Output();
    Press(kShop);
    ASSERT_TRUE(Seen(kShopTitle, 0.1f, 0.5f)) << game.Output();
    Press(kPack);
    ASSERT_TRUE(Seen(kPaypal, 0.9f, 0.5f)) << game.Output();
  }

  // The browser's window over the game, once it shows.
  XClient::WindowId PageWindow() {
    XClient& c = x.Client();
    for (const XClient::WindowId w : c.WindowsOfClass("Chromium"))
      if (c.Viewable(w) && c.State(w) == XClient::WmState::kNormal && c.WindowGeometry(w).height > 100) return w;
    return XClient::kNoWindow;
  }

  // The page's blue Pay button, found by sight, and clicked; false when it is not there.
  bool ClickPagePay() {
    const XClient::WindowId page = PageWindow();
    if (page == XClient::kNoWindow) return false;
    const XClient::Pixels p = x.Client().Grab(page);
    const XClient::Geometry g = x.Client().WindowGeometry(page);
    int64_t sx = 0;
    int64_t sy = 0;
    int64_t n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int px = 0; px < p.width; ++px)
        if (Near(p.At(px, y), 0x2563EB, 24)) {
          sx += px;
          sy += y;
          ++n;
        }
    if (n < 200) return false;
    x.Client().MoveTo(g.x + static_cast<int>(sx / n), g.y + static_cast<int>(sy / n));
    Wait::Pause(std::chrono::milliseconds(60));
    x.Client().ButtonDown();
    Wait::Pause(std::chrono::milliseconds(80));
    x.Client().ButtonUp();
    return true;
  }

  // The green receipt at the bottom of the canvas.
  bool ToastSeen() {
    const XClient::Pixels p = game.Grab();
    int green = 0;
    for (float y = 1480; y <= 1680; y += 8)
      for (float fx = 150; fx <= 930; fx += 12) {
        const Vec2 at = game.ToWindow({fx, y});
        const int px = static_cast<int>(at.x);
        const int py = static_cast<int>(at.y);
        if (px >= 0 && py >= 0 && px < p.width && py < p.height && Near(p.At(px, py), 0x2EA05A, 14)) ++green;
      }
    return green > 200;
  }

  // The browser is gone with everything it had: no window, no process, no profile folder.
  bool BrowserGone() {
    const pid_t pid = game.Process().Pid();
    for (const auto& [child, name] : ChildrenOf(pid))
      if (name.find("chrom") != std::string::npos) return false;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ec))
      if (entry.path().filename().string().starts_with("quillomar-chromium-" + std::to_string(pid) + "-")) return false;
    return PageWindow() == XClient::kNoWindow;
  }

  // The card form of the first pack, with the card typed into it key by key (the Tab keys going
  // from field to field); the focus ends on the first name.
  void TypeCard(const std::string& number, const std::string& expiry) {
    OpenDeposit();
    if (HasFatalFailure()) return;
    Press(kCredit);
    ASSERT_TRUE(Seen(kPay, 0.2f, 0.5f)) << game.Output();
    game.Click(map.Point(std::string(kFields) + "InputField_Number"));
    game.Type(number);
    game.Key("Tab");
    game.Type(expiry);
    game.Key("Tab");
    game.Type("737");
    game.Key("Tab");
    game.Key("Tab");  // the CVC's help
  }

  // `text` on the desktop's clipboard, served by xclip until this test ends or another copy.
  void Copy(const std::string& text) {
    const std::string file = dir.File("clip-" + std::to_string(clips.size()));
    std::ofstream(file, std::ios::binary) << text;
    clips.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-i", file},
        ChildProcess::Environment{{"DISPLAY", x.Name()}}, file + ".txt"));
    Wait::Pause(std::chrono::milliseconds(300));
  }

  void ExpectGranted() {
    EXPECT_TRUE(Until([&] { return ToastSeen(); })) << game.Log();
    EXPECT_TRUE(Until([&] { return BrowserGone(); })) << game.Log();
    EXPECT_FALSE(everIconic) << game.Log();
    EXPECT_FALSE(game.Iconic());
    ASSERT_EQ(game.Quit(), 0) << game.Output();
    const nlohmann::json state = game.Dump();
    ASSERT_TRUE(state.is_object()) << game.Output();
    EXPECT_EQ(state["tips"]["remove"], kPackTips) << state["tips"].dump();
  }

  TempFolder dir;
  XServer x;
  ViewMap map;
  GameWindow game;
  bool everIconic = false;
  std::vector<std::unique_ptr<ChildProcess>> clips;
};

// The card typed key by key: the number with dashes, the expiry with its slash, a name with an
// accent; the rest pasted; paid at once, the receipt seen.
TEST_F(PaymentJourney, ACardTypedAsPeopleTypeItIsPaid) {
  TypeCard("4242-4242-4242-4242", "12/30");
  if (HasFatalFailure()) return;
  game.Type("Zoë");
  game.Key("Tab");
  // The rest pasted from the desktop's clipboard, with both paste keys.
  Copy("Lee");
  game.Key("shift+Insert");
  game.Key("Tab");
  Copy("zoe.lee@mail.com");
  game.Key("ctrl+v");
  Wait::Pause(std::chrono::milliseconds(300));
  game.Click(map.Point(kPay));
  ExpectGranted();
  const std::string log = game.Log();
  EXPECT_EQ(log.find("4242"), std::string::npos) << "card digits in the log";
}

// PayPal's page in the browser's window over the game, following it when it moves: paid there,
// the game stays in front.
TEST_F(PaymentJourney, PaypalInTheBrowserWindowKeepsTheGameInFront) {
  OpenDeposit();
  game.Click(map.Point(kPaypal));  // the model pays nothing
  ASSERT_TRUE(Until([&] { return PageWindow() != XClient::kNoWindow; })) << game.Log();
  // The page lies over the game's web area, inside the game window.
  const XClient::Geometry page = x.Client().WindowGeometry(PageWindow());
  const XClient::Geometry window = game.Geometry();
  EXPECT_GE(page.x, window.x);
  EXPECT_LE(page.x + page.width, window.x + window.width + 1);
  EXPECT_GT(page.y, window.y);  // under the game's toolbar
  EXPECT_LE(page.y + page.height, window.y + window.height + 1);
  // The game window moved (up, so that all of it stays on the screen): the page goes with it.
  ChildProcess move({"xdotool", "windowmove", std::to_string(game.Id()), std::to_string(window.x - 60),
                     std::to_string(window.y - 30)},
                    {{"DISPLAY", x.Name()}}, dir.File("move.txt"));
  ASSERT_EQ(move.WaitExit(Wait::kLong), 0);
  ASSERT_TRUE(Until([&] {
    const XClient::Geometry moved = game.Geometry();
    const XClient::Geometry now = x.Client().WindowGeometry(PageWindow());
    return moved.x != window.x && now.x - moved.x == page.x - window.x && now.y - moved.y == page.y - window.y;
  })) << game.Log();
  ASSERT_TRUE(Until([&] { return ClickPagePay(); })) << game.Log();
  ExpectGranted();
}

// The game's close button over the page closes it at the first click, also while the page's
// window has the focus.
TEST_F(PaymentJourney, TheGamesCloseButtonClosesThePageAtTheFirstClick) {
  OpenDeposit();
  game.Click(map.Point(kPaypal));
  ASSERT_TRUE(Until([&] { return PageWindow() != XClient::kNoWindow; })) << game.Log();
  const XClient::Geometry page = x.Client().WindowGeometry(PageWindow());
  x.Client().MoveTo(page.x + page.width / 2, page.y + page.height - 20);
  x.Client().ButtonDown();
  x.Client().ButtonUp();
  ASSERT_TRUE(Until([&] { return x.Client().ActiveWindow() != game.Id(); }));
  game.Click(map.Point("DontDestroyOnLoad/PayWebViewCanvas/MobilePlatform/Toolbar/Close"));
  ASSERT_TRUE(Until([&] { return PageWindow() == XClient::kNoWindow; })) << game.Log();
  // The notice that the page was left before paying, over the price screen.
  PaymentNotice::Tell(PaymentNotice::Kind::ClosedEarly);
  map.model().StepSeconds(0.5);
  EXPECT_TRUE(Seen(kNoticeCard, 0.5f, 0.05f)) << game.Log();
  EXPECT_TRUE(Until([&] { return BrowserGone(); })) << game.Log();
  EXPECT_FALSE(everIconic);
  ASSERT_EQ(game.Quit(), 0) << game.Output();
}

// The card whose bank wants a check on its own page: the page's script fills it, the person
// pays there.
TEST_F(PaymentJourney, TheBanksCheckPageIsPaidAndTheGameStaysInFront) {
  TypeCard("4000 0000 0000 3220", "1230");
  if (HasFatalFailure()) return;
  game.Type("Ann");
  game.Key("Tab");
  game.Type("Lee");
  game.Key("Tab");
  game.Type("ann@mail.com");
  Wait::Pause(std::chrono::milliseconds(300));
  game.Click(map.Point(kPay));
  ASSERT_TRUE(Until([&] { return PageWindow() != XClient::kNoWindow; })) << game.Log();
  // The page's script fills the bank's form a second after the page is there.
  ASSERT_TRUE(Until([&] { return game.Log().find("setTimeout(all,1000); result=0") != std::string::npos; }))
      << game.Log();
  Wait::Pause(std::chrono::milliseconds(1500));
  ASSERT_TRUE(Until([&] { return ClickPagePay(); })) << game.Log();
  ExpectGranted();
}

// The server goes away with the page open: the page gives way to the notice, which is seen and
// answered, and the game's close button leaves the payment.
TEST_F(PaymentJourney, TheServerGoneWithThePageOpenLeavesAWayOut) {
  OpenDeposit();
  game.Click(map.Point(kPaypal));  // the model pays nothing
  ASSERT_TRUE(Until([&] { return PageWindow() != XClient::kNoWindow; })) << game.Log();
  std::optional<pid_t> sandbox;
  for (const auto& [child, name] : ChildrenOf(game.Process().Pid()))
    if (name.find("sandb") != std::string::npos) sandbox = child;  // the name is cut to 15 letters
  ASSERT_TRUE(sandbox) << "no sandbox process";
  ASSERT_EQ(kill(*sandbox, SIGKILL), 0);
  // The model shows the same notice.
  PaymentNotice::Tell(PaymentNotice::Kind::Unreachable);
  map.model().StepSeconds(0.5);
  ASSERT_TRUE(Until([&] { return PageWindow() == XClient::kNoWindow; })) << game.Log();
  ASSERT_TRUE(Seen(kNoticeCard, 0.5f, 0.05f)) << game.Log();
  ASSERT_TRUE(Until([&] { return map.SeenIn(game, map.Point(kNoticeOk, 0.1f, 0.5f)); })) << game.Log();
  // Answered; then the game's close button leaves the price screen for the shop.
  Press(kNoticeOk);
  ASSERT_TRUE(Until([&] { return !map.SeenIn(game, map.Point(kNoticeCard, 0.5f, 0.05f)); })) << game.Log();
  ASSERT_TRUE(Seen(kDepositClose)) << game.Log();
  Press(kDepositClose);
  ASSERT_TRUE(Seen(kShopTitle, 0.1f, 0.5f)) << game.Log();
  EXPECT_TRUE(Until([&] { return BrowserGone(); })) << game.Log();
  EXPECT_FALSE(everIconic);
  ASSERT_EQ(game.Quit(), 0) << game.Output();
}

}  // namespace
}  // namespace qm
