/*
 * Checks how log lines are styled and where they end up. Colour tags become terminal escapes or
 * are stripped, and lines go to a capped file, to a ring of recent lines in memory and to stderr.
 * The file tests open one path several times over, so each step depends on what the earlier runs
 * left there and in its ".1" neighbour. The last test points the process's stderr at a file to
 * read what the terminal would have shown.
 */
#include "engine/core/log_style.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_file.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// Reads the bytes as they are, line ends included. A file that cannot be opened gives an empty
// string, just as an empty file does.
std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LogStyle, TagsBecomeTerminalColoursOrGo) {
  struct Case {
    std::string line;
    std::string terminal;
    std::string stripped;
  };
  // Hex digits turn into decimal channels and a trailing alpha pair is dropped: 8D6DFFFF gives
  // 141;109;255. With an unknown colour name the opening tag stays as text, but its closing tag is
  // still taken, as a reset on the terminal and as nothing when stripped.
  const std::vector<Case> cases = {
      {"plain", "plain", "plain"},
      {"<color=red>r</color> after", "\x1b[38;2;255;64;64mr\x1b[0m after", "r after"},
      {"<color=#8D6DFFFF>req</color>", "\x1b[38;2;141;109;255mreq\x1b[0m", "req"},
      {"<color=#00c4fd>x</color>", "\x1b[38;2;0;196;253mx\x1b[0m", "x"},
      // Not a colour the log knows, or no end: kept as text.
      {"<color=mauve>m</color>", "<color=mauve>m\x1b[0m", "<color=mauve>m"},
      {"a <color=#12 b", "a <color=#12 b", "a <color=#12 b"},
      {"<b>bold</b>", "<b>bold</b>", "<b>bold</b>"},
      // Control characters from outside cannot drive the terminal.
      {"bell\a esc\x1b[2J", "bell? esc?[2J", "bell? esc?[2J"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogStyle::ToTerminal(c.line), c.terminal) << c.line;
    EXPECT_EQ(LogStyle::Strip(c.line), c.stripped) << c.line;
  }
}

TEST(LogFile, ANewRunKeepsThePreviousOneAndTheFileStopsAtItsCap) {
  TempFolder dir;
  const std::string path = dir.File("state/quillomar/quillomar.log");
  std::string error;
  LogFile first;
  ASSERT_TRUE(first.Open(path, 1000, error)) << error;
  // Neither folder existed before Open, so the mode seen here is the one it gave: access for the
  // owner alone.
  EXPECT_EQ(std::filesystem::status(dir.File("state/quillomar")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  first.WriteLine("first run");
  first.Close();

  LogFile second;
  ASSERT_TRUE(second.Open(path, 100, error)) << error;
  // Twenty lines would take 150 bytes, ten of 7 and ten of 8, which is over the cap of 100. The
  // last one must therefore be missing, and the limit of 200 below leaves room for the closing
  // note.
  for (int i = 0; i < 20; ++i) second.WriteLine("line " + std::to_string(i));
  second.Close();
  EXPECT_EQ(ReadAll(path + ".1"), "first run\n");
  const std::string now = ReadAll(path);
  EXPECT_EQ(now.find("line 0\nline 1\n"), 0u);
  EXPECT_EQ(now.find("line 19"), std::string::npos);
  EXPECT_NE(now.find("the log file is full"), std::string::npos);
  EXPECT_LT(now.size(), 200u);

  // A third run: the second becomes the previous one, the first is gone.
  LogFile third;
  ASSERT_TRUE(third.Open(path, 100, error));
  third.Close();
  EXPECT_EQ(ReadAll(path + ".1"), now);
  EXPECT_EQ(ReadAll(path), "");

  // A run that starts while another still writes adds to its log and moves nothing aside.
  LogFile running;
  ASSERT_TRUE(running.Open(path, 1000, error)) << error;
  running.WriteLine("running");
  LogFile later;
  ASSERT_TRUE(later.Open(path, 1000, error)) << error;
  later.WriteLine("a later start");
  later.Close();
  running.WriteLine("still running");
  running.Close();
  EXPECT_EQ(ReadAll(path), "running\na later start\nstill running\n");
  // This is the empty log of the third run, moved aside when the running one opened. Had the later
  // start moved the file too, "running" would be in here.
  EXPECT_EQ(ReadAll(path + ".1"), "");

  // A folder cannot be made beneath a plain file, so Open has to fail and say why.
  EXPECT_FALSE(third.Open(dir.Write("file", "x") + "/below/quillomar.log", 100, error));
  EXPECT_NE(error.find("cannot make"), std::string::npos) << error;
}

TEST(LogFile, TheLogWritesItsLinesThereWithoutTags) {
  TempFolder dir;
  const std::string path = dir.File("quillomar.log");
  ASSERT_TRUE(Log::OpenFile(path, LogFile::kDefaultCap));
  Log::Info("<color=green>paid</color> order 7");
  Log::Error("broken");
  Log::CloseFile();
  Log::Info("after the file closed");
  EXPECT_EQ(ReadAll(path), "[info] paid order 7\n[error] broken\n");
  // The ring keeps the lines as written.
  const std::vector<std::string> recent = Log::Recent();
  ASSERT_GE(recent.size(), 3u);
  // Counted from the end, because the ring may still hold lines of earlier tests; this test has
  // logged exactly three.
  EXPECT_EQ(recent[recent.size() - 3], "[info] <color=green>paid</color> order 7");
}

// The terminal (stderr, here a file) gets warnings and errors; lowering the level shows the
// lines held back so far, once, and every line from then on. The file and the ring keep all.
TEST(LogFile, TheTerminalShowsWarningsUntilTheLevelIsLowered) {
  TempFolder dir;
  const std::string shownPath = dir.File("stderr.txt");
  const int saved = dup(STDERR_FILENO);
  const int shown = open(shownPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(shown, 0);
  // Pushes out what is already buffered while stderr still leads to the real terminal. The flush
  // before the switch back does the same for the lines meant for the file.
  std::fflush(stderr);
  dup2(shown, STDERR_FILENO);
  // Empties the ring, so that the five lines counted at the end are this test's own.
  Log::Clear();
  Log::SetEcho(true);
  Log::SetTerminalLevel(LogLevel::Warning);
  ASSERT_TRUE(Log::OpenFile(dir.File("quillomar.log"), LogFile::kDefaultCap));
  Log::Info("settings read");
  Log::Warning("<color=orange>no sound</color> device");
  Log::SetTerminalLevel(LogLevel::Info);
  Log::SetTerminalLevel(LogLevel::Info);
  Log::Info("scene: Game");
  Log::SetTerminalLevel(LogLevel::Error);
  Log::Warning("quiet now");
  Log::Error("broken");
  // Going from Error down to Warning releases "quiet now", which was held back. It therefore lands
  // after "broken" on the terminal, while the file keeps the order of logging.
  Log::SetTerminalLevel(LogLevel::Warning);
  Log::CloseFile();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(shown);

  EXPECT_EQ(ReadAll(shownPath),
            "[warn] no sound device\n[info] settings read\n[info] scene: Game\n[error] broken\n[warn] quiet now\n");
  EXPECT_EQ(ReadAll(dir.File("quillomar.log")),
            "[info] settings read\n[warn] no sound device\n[info] scene: Game\n[warn] quiet now\n[error] broken\n");
  EXPECT_EQ(Log::Recent().size(), 5u);
}

}  // namespace
}  // namespace qm
