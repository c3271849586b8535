// The Secret Service store against a real gnome-keyring-daemon in a private D-Bus
// session, and its fall-back to memory where no Secret Service runs.
#include "platform/storage/secretservicestore.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace osk {
namespace {

namespace fs = std::filesystem;

// Set only in the command that starts the inner run. Its value is the path that keyringRound()
// writes its result to.
constexpr const char* kInner = "OSKAMIR_KEYRING_INNER";  // the result file of the run inside the session
const std::string kLeftBehind = "sekrit-left-in-the-keyring";

// Runs inside the private session (see below).
void keyringRound(const fs::path& resultFile) {
    SecretServiceCredentialStore store("oskamir-test");
    ASSERT_TRUE(store.set("accessToken", "token one"));
    // set() succeeds with or without a Secret Service, since the store can fall back to memory, so
    // which of the two took the value has to be asked separately. The file is closed at the end of
    // this statement and stays readable for the outer run even if a later check fails.
    std::ofstream(resultFile) << (store.usesSecretService() ? "reached" : "unavailable");
    if (!store.usesSecretService()) return;

    // A second store of the same name has no memory in common with the first, so finding the value
    // here means that it went through the keyring.
    SecretServiceCredentialStore again("oskamir-test");
    EXPECT_EQ(again.get("accessToken"), "token one");
    // Entries belong to the name a store was made with; another name does not see them.
    EXPECT_EQ(SecretServiceCredentialStore("someone-else").get("accessToken"), std::nullopt);
    // Setting a key again replaces its value, and the other store sees the new one at its next
    // get().
    ASSERT_TRUE(store.set("accessToken", "token two"));
    EXPECT_EQ(again.get("accessToken"), "token two");
    EXPECT_TRUE(store.remove("accessToken"));
    EXPECT_EQ(again.get("accessToken"), std::nullopt);
    // Removing an entry that is already gone counts as success.
    EXPECT_TRUE(store.remove("accessToken"));
    // Left in place on purpose: the outer run searches the files of the session for this text.
    ASSERT_TRUE(store.set("accessTokenSecret", kLeftBehind));
    // Asked again at the end, so that a store which fell back to memory part of the way through
    // does not pass unnoticed.
    EXPECT_TRUE(store.usesSecretService() && again.usesSecretService());
}

// Reads the whole file as bytes, so the text is found in binary files too. A file that cannot be
// opened gives an empty content and so false.
bool fileHolds(const fs::path& file, const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str().find(text) != std::string::npos;
}

TEST(SecretServiceCredentialStore, KeepsEntriesInARealKeyring) {
    // The inner run, started by the command below with kInner set, comes in here and does not go
    // on to start another.
    if (const char* result = std::getenv(kInner)) return keyringRound(result);

    if (std::system("command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null") != 0) {
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    }
    char pattern[] = "/tmp/oskamir-keyring-XXXXXX";
    const fs::path home = ::mkdtemp(pattern);
    fs::create_directories(home / "run");
    // The directory serves as XDG_RUNTIME_DIR, which is meant to be open to its owner alone.
    fs::permissions(home / "run", fs::perms::owner_all);
    const fs::path resultFile = home / "result";
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    // The outer bus address is taken out and HOME points to the new directory, so the user's own
    // session and keyring are not touched. The daemon reads the password from its standard input,
    // and the && lets the test start only once the daemon has unlocked the keyring.
    const std::string command = "cd " + home.string() + " && env -u DBUS_SESSION_BUS_ADDRESS HOME=" + home.string() +
                                " XDG_RUNTIME_DIR=" + home.string() + "/run " + kInner + "=" + resultFile.string() +
                                " dbus-run-session -- sh -c 'printf pw | gnome-keyring-daemon --unlock "
                                "--components=secrets >/dev/null 2>&1 && " + self +
                                " --gtest_filter=SecretServiceCredentialStore.KeepsEntriesInARealKeyring'"
                                " >" + home.string() + "/log 2>&1";
    const int status = std::system(command.c_str());

    std::ifstream in(resultFile);
    std::string result;
    in >> result;
    // Covers both a daemon that never started, which leaves the result empty, and a store that
    // reported "unavailable".
    if (result != "reached") {
        fs::remove_all(home);
        GTEST_SKIP() << "the keyring daemon could not be started in a private session";
    }
    EXPECT_EQ(status, 0) << "the run inside the session failed; see " << home / "log";
    // The secret lives in the keyring's encrypted file, in no file as plain text.
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        // The walk takes in everything under the private home, the log included, so it must come
        // before the directory is removed. Only regular files are read; sockets and directories
        // are passed over.
        if (entry.is_regular_file()) {
            EXPECT_FALSE(fileHolds(entry.path(), kLeftBehind)) << entry.path();
        }
    }
    if (status == 0) fs::remove_all(home);
}

TEST(SecretServiceCredentialStore, WithoutSecretServiceKeepsValuesForTheRunAndSaysSoOnce) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/oskamir-bus", 1);
    // The address set above leads to no bus, so this store cannot reach a Secret Service. The
    // variable stays set for the rest of the process.
    SecretServiceCredentialStore store("oskamir-test");
    testing::internal::CaptureStderr();
    // All four operations behave as they would with a keyring, so callers need no special case for
    // the fall-back.
    EXPECT_TRUE(store.set("accessToken", "t"));
    EXPECT_EQ(store.get("accessToken"), "t");
    EXPECT_TRUE(store.remove("accessToken"));
    EXPECT_EQ(store.get("accessToken"), std::nullopt);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store.usesSecretService());
    EXPECT_NE(said.find("for this run only"), std::string::npos) << said;
    // The first and the last place found agree, so the notice was printed once for the four calls.
    EXPECT_EQ(said.find("for this run only"), said.rfind("for this run only"));
}

}  // namespace
}  // namespace osk
