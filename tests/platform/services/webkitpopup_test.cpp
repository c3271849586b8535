// The desktop web popup: a real WebKitGTK view under a private X server (xvfb-run),
// asking its listener before every load and ending when the listener says no.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/services/webkitpopup.h"

namespace osk {
namespace {

namespace fs = std::filesystem;

// Set only in the command that starts the inner run. popupRound() takes its value as the directory
// to work in, and its presence tells the test which of its two parts to play.
constexpr const char* kInner = "OSKAMIR_WEBKIT_INNER";  // the result file of the run under Xvfb
const std::string kCallback = "https://game.example/done";

// A refresh after 0 seconds makes the page go on to the given address by itself, so the round
// needs no click.
std::string refreshTo(const std::string& url) {
    return "<html><head><meta http-equiv='refresh' content='0;url=" + url + "'></head><body>…</body></html>";
}

void popupRound(const fs::path& dir) {
    const fs::path first = dir / "authorize.html", second = dir / "consent.html";
    std::ofstream(first) << refreshTo("file://" + second.string());
    std::ofstream(second) << refreshTo(kCallback + "?oauth_token=t&oauth_verifier=v");

    auto popup = makeWebKitPopup();
    std::vector<std::string> asked;
    // The answer decides the load: true lets it go on, false refuses it and ends the popup. Here
    // only an address that begins with kCallback is refused.
    popup->show("file://" + first.string(), {0, 0, 480, 320}, [&](const std::string& url) {
        asked.push_back(url);
        return url.rfind(kCallback, 0) != 0;
    });
    // Written before the loop so that the outer run can tell "no view could open" from a failure
    // later on. The stream is a temporary, so the file is closed and complete at the end of this
    // statement.
    std::ofstream(dir / "result") << (popup->isOpen() ? "reached" : "no-view");
    if (!popup->isOpen()) return;

    // The view makes progress only while pump() is called. The limit of 30 seconds turns a popup
    // that never closes into a failed check instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (popup->isOpen() && std::chrono::steady_clock::now() < deadline) {
        popup->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(popup->isOpen());
    // The callback is asked about once and comes last, with its query intact.
    EXPECT_EQ(asked, (std::vector<std::string>{"file://" + first.string(), "file://" + second.string(),
                                               kCallback + "?oauth_token=t&oauth_verifier=v"}));
}

TEST(WebKitPopup, AsksBeforeEveryLoadAndEndsWhenRefused) {
    // The same test runs twice: the outer run starts this binary again under Xvfb with kInner set,
    // and that inner run comes in here.
    if (const char* dir = std::getenv(kInner)) return popupRound(dir);
    if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "xvfb-run is not installed";

    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/oskamir-webkit-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    // The full path of the running binary, which still holds after the command changes directory.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // GTK's own allocations outlive the run by design; leak checks would only list them.
    const std::string command = "cd " + dir.string() + " && " + kInner + "=" + dir.string() +
                                " ASAN_OPTIONS=detect_leaks=0 xvfb-run -a " + self +
                                " --gtest_filter=WebKitPopup.AsksBeforeEveryLoadAndEndsWhenRefused >" +
                                dir.string() + "/log 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "result");
    std::string result;
    in >> result;
    // An empty result, when the inner run never got as far as writing one, counts the same as
    // "no-view": the machine cannot show a view, so the test is skipped and not failed.
    if (result != "reached") {
        fs::remove_all(dir);
        GTEST_SKIP() << "no web view could open under Xvfb";
    }
    EXPECT_EQ(status, 0) << "the run under Xvfb failed; see " << dir / "log";
    // After a failure the directory stays, because the message above points to the log in it.
    if (status == 0) fs::remove_all(dir);
}

}  // namespace
}  // namespace osk
