// hearts-sim's refusals, one table: each bad script line or option, the exit code and the message it
// must print (naming the line). A refusal that exits 2 for another reason (a typo in the case, a
// message that lost its place) fails here.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/test_content.h"

namespace vh::test {
namespace {

// Runs the hearts-sim program through the shell on a script written to a temporary folder, then
// compares its exit code and error output with what is expected. In the table, 2 stands for a
// script or option that is refused, 1 for a run whose expectation fails or whose recording is
// incomplete, and 0 for input that is accepted, perhaps with a warning. RunSim does the running
// for both tests: the first walks the table, the second lets the script do its own checking and
// looks only for exit code 0.
struct Refusal {
  const char* name;
  const char* args;    // options before the script; @DIR@ is the case's folder
  std::string script;  // written to script.scn
  int exit;
  const char* message;    // stderr must contain it
  const char* notInside;  // and must not contain this (or nullptr)
};

struct Result {
  // Stays -1 when the command did not exit normally; no case expects that value, so such a run
  // fails its test.
  int exit = -1;
  std::string err;
};

// Puts the folder's path into the arguments, runs the program there and collects its exit code and
// stderr. The arguments go to the shell unquoted so that it splits them into words; the paths it
// adds itself stand in single quotes and so must not contain one.
Result RunSim(const TempDir& dir, const std::string& args, const std::string& script) {
  dir.Write("script.scn", script);
  std::string a = args;
  // Replaces each occurrence, 5 being the length of the marker. The folder's own path must not
  // contain the marker, or the loop would not end.
  for (std::size_t at; (at = a.find("@DIR@")) != std::string::npos;) a.replace(at, 5, dir.path().string());
  // Changing into the folder lets the script be named without a path, so messages start with
  // "script.scn:1" wherever the temporary folder lies, and err.txt lands beside it.
  std::string cmd = std::string("cd '") + dir.path().string() + "' && '" + VH_BIN_DIR + "/hearts-sim' --quiet " + a +
                    " script.scn >/dev/null 2>err.txt";
  int rc = std::system(cmd.c_str());
  Result r;
  // std::system returns a wait status, not the exit code itself, so the code has to be unpacked,
  // and only if the process exited normally.
  r.exit = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  // std::system returns once the command is done, so err.txt is complete by now.
  std::ifstream in(dir.path() / "err.txt");
  std::stringstream ss;
  ss << in.rdbuf();
  r.err = ss.str();
  return r;
}

TEST(RunnerRefusalTest, EachBadLineIsRefusedWithItsMessage) {
  const Refusal cases[] = {
      {"unknown store type", "", "set-store bool Cash 1\n", 2,
       "script.scn:1: expected int, float or string, found 'bool'", nullptr},
      {"int store value with a fraction", "", "set-store int Cash 1.5\n", 2,
       "script.scn:1: '1.5' is not a 32-bit integer", nullptr},
      {"NaN store float (content refuses it too)", "", "set-store float Volume nan\n", 2,
       "script.scn:1: 'nan' is not a finite float", nullptr},
      {"store float beyond the float range", "", "set-store float Volume -3e38\nset-store float Volume 1e39\n", 2,
       "script.scn:2: '1e39' is not a finite float", nullptr},
      {"float bits that are not 8 hex digits", "", "set-store float-bits Volume 7fc0000\n", 2,
       "script.scn:1: '7fc0000' is not a float's bit pattern", nullptr},
      {"seed beyond the desktop's range", "", "seed 9000000000000001\nwait 0.1\n", 2,
       "script.scn:1: '9000000000000001' is not a seed", nullptr},
      {"seed above 1e8 (the desktop takes it)", "", "seed 4294967356\nwait 0.1\n", 0, "", nullptr},
      {"a recording cut short before its digest", "",
       "# A play recorded in the window by hearts; replay it with: hearts-sim FILE\nseed 5\nstep 0.0166 3\n", 1,
       "script.scn:3: the recording is incomplete", nullptr},
      {"a word with control characters and a huge tail is quoted as an excerpt", "",
       "set-store \"\x1b[2J\x01" + std::string(300, 'k') + "\" Cash 1\n", 2,
       "found '\\x1b[2J\\x01kkk", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"},
      {"set-field with an infinite float", "--content " VH_EXAMPLES_CONTENT_DIR " --start Example",
       "set-field Blinker.interval inf\n", 2, "'inf' is not a finite float", nullptr},
      {"--fps past the int range (was taken as 60)", "--fps 4294967356", "wait 0.1\n", 2,
       "--fps: '4294967356' is not a number from 1 to 10000", nullptr},
      {"--json to a path that cannot be written", "--json @DIR@/script.scn/report.json", "wait 0.1\n", 2,
       "the report cannot be written", nullptr},
      {"expect-report with a pointer the report cannot take", "", "wait 0.1\nexpect-report /log_tail/01 == 1\n", 1,
       "script.scn:2: expect-report /log_tail/01: the report has no such value", nullptr},
      {"expect-store quotes a stored string's bad bytes as U+FFFD", "",
       "set-store string Name \"caf\xe9\"\nexpect-store Name == cafe\n", 1,
       "found \"caf\xEF\xBF\xBD\" (string)", nullptr},
      {"unknown command", "", "wait 1\njump 3\n", 2, "script.scn:2: unknown command 'jump'", nullptr},
      {"unknown axis", "", "axis Horizontal 1\naxis Jump 1\n", 2, "script.scn:2: unknown axis 'Jump'", nullptr},
      {"unknown ad outcome", "", "ad a3c5e7f9b1d30001 fill@soon\n", 2, "script.scn:1: 'fill@soon': expected @SECONDS",
       nullptr},
      {"ad-unit id no unit uses", "", "ad a3c5e7f9b1d30001 fill\nad a3c5e7f9b1d3000X nofill\n", 2,
       "script.scn:2: no ad unit of the content uses the ad-unit id 'a3c5e7f9b1d3000X'", nullptr},
      {"ad-default with an id no unit uses", "", "ad-default nosuch fill\n", 2,
       "script.scn:1: no ad unit of the content uses the ad-unit id 'nosuch'", nullptr},
      {"unknown handler", "--content " VH_EXAMPLES_CONTENT_DIR " --start Example", "wait 1\ncall Greeter.Dance\n", 2,
       "script.scn:2: 'Greeter' has no handler 'Dance'", nullptr},
      {"argument of the wrong type", "", "call MainMenuManager.SoundValueChanged loud\n", 2,
       "script.scn:1: MainMenuManager.SoundValueChanged: 'loud' is not a number", nullptr},
      {"argument for a handler without one", "", "call LevelCompleteUI.Show 3\n", 2,
       "script.scn:1: LevelCompleteUI.Show takes no argument, found '3'", nullptr},
      {"unknown ad view format", "", "expect-adview Popup yes\n", 2,
       "script.scn:1: 'Popup' is not an ad view format (Banner, MREC)", nullptr},
      {"missing content folder", "--content nosuch", "wait 1\n", 2, "content error: nosuch/project.json: file not found",
       "nosuch/nosuch"},
      {"unwritable data directory (a file)", "--data-dir @DIR@/script.scn/data", "wait 0.1\n", 0,
       "warning: cannot write the data directory", nullptr},
      {"autoplay with an unwritable data directory", "--autoplay --levels 1 --data-dir @DIR@/script.scn/data", "", 0,
       "warning: cannot write the data directory", nullptr},
      {"expect-event without the event", "--content " VH_EXAMPLES_CONTENT_DIR " --start ServicesExample",
       "until-scene ExampleEnd 2\nexpect-no-event \"First_Time_Open\"\nexpect-event \"First_Time_Open\"\n", 1,
       "script.scn:3: expect-event", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps an earlier script, err.txt or data file from affecting the
    // next one.
    TempDir dir;
    Result r = RunSim(dir, c.args, c.script);
    EXPECT_EQ(r.exit, c.exit) << r.err;
    // An empty message is found at position 0, so a case without one checks the exit code alone.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (c.notInside) {
      // Catches output that has the right message but too much around it, such as a long word
      // quoted in full or a folder name put in twice.
      EXPECT_EQ(r.err.find(c.notInside), std::string::npos) << r.err;
    }
  }
}

// The quoted event name contains spaces and must arrive as one argument. 'Sideways' is passed on
// to the handler, which logs that it knows no such operation; the runner does not refuse it,
// unlike a word given where a number is needed.
TEST(RunnerCallTest, TypedArgumentsReachTheHandler) {
  TempDir dir;
  Result r = RunSim(dir, "--start Ads_Initializer",
                    "wait 1\n"
                    "mark\n"
                    "call FirebaseSetup.LogEvent \"Level_ 3 _Started\"\n"
                    "frames 1\n"
                    "expect-event \"Level_ 3 _Started\" 1\n"
                    "call HybridAdManager.HandleBanner Destroy\n"
                    "expect-no-log \"is not a banner operation\"\n"
                    "call HybridAdManager.HandleMRec Sideways\n"
                    "expect-log \"'Sideways' is not a banner operation\" 1\n");
  // The expectations inside the script decide the exit code, and the error text printed here tells
  // which of them failed.
  EXPECT_EQ(r.exit, 0) << r.err;
}

}  // namespace
}  // namespace vh::test
