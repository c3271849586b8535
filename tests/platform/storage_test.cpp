// Documents, the key-value store and the settings file on a real, temporary directory.
#include "platform/storage/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/jsonread.h"
#include "platform/storage/settings.h"
#include "support/scopedenvironment.h"

namespace osk {
namespace {

namespace fs = std::filesystem;

// Gives a test its own fresh directory, as gtest builds a new fixture for each one. Stores and
// settings are pointed at dir, while the helpers reach the same files directly, so bytes can be
// planted and checked without the code under test.
struct Storage : ::testing::Test {
    fs::path dir;
    Storage() {
        std::string pattern = (fs::temp_directory_path() / "oskamir-storage-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~Storage() override {
        std::error_code ec;
        // A test may have taken write permission from dir, and the entries could not be deleted
        // without giving it back. The error_code overloads keep a failed step from throwing out of
        // the destructor.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next call reads it.
    void writeRaw(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }
    std::string readRaw(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Names that begin with a dot are listed too, which is how leftover temporary files show up.
    // The set makes comparisons independent of directory order.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir)) found.insert(entry.path().filename().string());
        return found;
    }
    // The copies that keepDamaged made of name.
    std::vector<fs::path> keptCopies(const std::string& name) const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dir)) {
            // The prefix includes the marker, so the live file itself does not count. Directories,
            // pipes and links match as well, because just the name is looked at.
            if (entry.path().filename().string().starts_with(name + ".damaged-")) kept.push_back(entry.path());
        }
        return kept;
    }
};

// Arrays nested depth deep around value.
std::string nested(int depth, const std::string& value = "1") {
    const auto n = static_cast<std::size_t>(depth);
    return std::string(n, '[') + value + std::string(n, ']');
}

// Each kind of file that is there but is no file of ours, made at path.
struct SpecialFile {
    const char* kind;
    // A plain function pointer is enough because the lambdas capture nothing. A failed ASSERT
    // inside one returns from that lambda alone; the calling test goes on.
    void (*make)(const fs::path& path);
};
const SpecialFile kSpecialFiles[] = {
    {"directory", [](const fs::path& p) { fs::create_directory(p); }},
    {"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
    {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"too large", [](const fs::path& p) {
         // Valid JSON, nine bytes over the limit once the text around the x characters is counted,
         // so size is the sole reason to refuse it.
         std::ofstream(p, std::ios::binary) << "{\"a\": \"" << std::string(kStoreReadLimit, 'x') << "\"}";
     }},
};

TEST_F(Storage, AWriteReplacesTheContentAndLeavesNoTemporaryFile) {
    const Documents docs(dir / "nested" / "docs");  // made on the first write
    EXPECT_FALSE(docs.read("level1.data"));
    ASSERT_TRUE(docs.write("level1.data", "12345"));
    // Shorter than the first content: overwriting in place without truncation would leave 72345.
    ASSERT_TRUE(docs.write("level1.data", "7"));
    EXPECT_EQ(docs.read("level1.data"), "7");
    EXPECT_TRUE(docs.exists("level1.data"));
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(docs.directory())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "level1.data");
    }
    EXPECT_EQ(files, 1u);
    EXPECT_TRUE(docs.remove("level1.data"));
    EXPECT_FALSE(docs.exists("level1.data"));
    EXPECT_FALSE(docs.remove("level1.data"));
}

TEST_F(Storage, AFailedWriteReportsFalseAndKeepsTheOldContent) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    const Documents docs(dir);
    ASSERT_TRUE(docs.write("level1.data", "500"));
    // The directory can still be read and entered, but no file can be created or renamed in it.
    // level1.data keeps its own write permission, so a write that opened it in place would succeed
    // and break the expectations below.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(docs.write("level1.data", "900"));
    KeyValueStore store(docs, "levelscore112");
    store.set("levelscore1", 900);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store.get("levelscore1"), 900);  // still in memory
    EXPECT_EQ(docs.read("level1.data"), "500");
}

TEST_F(Storage, AWriteIntoAPathThatCannotBeADirectoryFails) {
    // Works for root too: a file stands where the directory should be.
    writeRaw(dir / "blocked", "");
    const Documents docs(dir / "blocked");
    EXPECT_FALSE(docs.write("x.data", "1"));
    KeyValueStore store(docs, "levelscore112");
    store.set("levelscore1", 1);
    EXPECT_FALSE(store.save());
}

TEST_F(Storage, TheStoreKeepsItsValuesBetweenRuns) {
    const Documents docs(dir);
    {
        // The inner scope ends this store first, so what the second one returns must have come
        // from the file.
        KeyValueStore store(docs, "levelscore112");
        EXPECT_FALSE(store.get("levelscore1"));
        store.set("levelscore1", 12500);
        store.set("name", "Ґ");
        store.set("broken", "a\xff");  // not UTF-8: saved with a replacement, the rest kept
        ASSERT_TRUE(store.save());
    }
    KeyValueStore again(docs, "levelscore112");
    EXPECT_EQ(again.get("levelscore1"), 12500);
    EXPECT_EQ(again.get("name"), "Ґ");
    EXPECT_EQ(again.get("broken"), "a\xEF\xBF\xBD");
    EXPECT_TRUE(fs::exists(dir / "levelscore112.json"));
}

TEST_F(Storage, ADamagedStoreReadsAsEmptyAndStaysUntilTheNextSave) {
    const Documents docs(dir);
    for (const std::string damaged : {"{\"levelscore1\": 12", "[1, 2]", ""}) {
        SCOPED_TRACE(damaged);
        writeRaw(dir / "levelscore112.json", damaged);
        testing::internal::CaptureStderr();
        KeyValueStore store(docs, "levelscore112");
        EXPECT_FALSE(store.get("levelscore1"));
        // Loading and looking up must leave the damaged bytes as they were; replacing them is left
        // to save.
        EXPECT_EQ(readRaw(dir / "levelscore112.json"), damaged);
        store.set("levelscore2", 3);
        // The result is held until the capture has ended. An ASSERT that returned earlier would
        // leave stderr captured, and gtest aborts when a second capture is started.
        const bool saved = store.save();
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(saved);
        EXPECT_EQ(KeyValueStore(docs, "levelscore112").get("levelscore2"), 3);
    }
}

TEST_F(Storage, TheDefaultDirectoriesFollowTheXdgRules) {
    test::ScopedEnvironment environment;
    environment.set("HOME", "/home/player");
    struct Case {
        const char* value;
        const char* data;
        const char* config;
    };
    // An absolute value is the base for both paths. An empty or relative one is ignored, and the
    // path falls back to the usual place under HOME.
    const Case cases[] = {
        {"/srv/x", "/srv/x/oskamir", "/srv/x/oskamir/settings.json"},
        {"", "/home/player/.local/share/oskamir", "/home/player/.config/oskamir/settings.json"},
        {"relative/dir", "/home/player/.local/share/oskamir", "/home/player/.config/oskamir/settings.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        environment.set("XDG_DATA_HOME", c.value);
        environment.set("XDG_CONFIG_HOME", c.value);
        EXPECT_EQ(defaultDocumentsDirectory(), fs::path(c.data));
        EXPECT_EQ(Settings::defaultPath(), fs::path(c.config));
    }
}

TEST_F(Storage, SettingsComeFromTheFileAndADamagedFileIsReportedAndIgnored) {
    EXPECT_FALSE(Settings::load(dir / "missing.json").get("socialAppId"));

    writeRaw(dir / "settings.json", R"({"socialAppId": "1234", "adAppId": "", "httpTimeoutMs": 5000})");
    const Settings settings = Settings::load(dir / "settings.json");
    EXPECT_EQ(settings.get("socialAppId"), "1234");
    EXPECT_EQ(settings.get("httpTimeoutMs"), "5000");
    EXPECT_FALSE(settings.get("adAppId"));  // empty counts as missing

    writeRaw(dir / "settings.json", R"({"socialAppId": )");
    testing::internal::CaptureStderr();
    const Settings damaged = Settings::load(dir / "settings.json");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("settings.json"), std::string::npos);
    // The key can be seen in the broken text, but nothing is salvaged from a file that does not
    // parse.
    EXPECT_FALSE(damaged.get("socialAppId"));
}

TEST_F(Storage, OnlyRegularFilesWithinTheLimitAreRead) {
    writeRaw(dir / "small", "12345");
    writeRaw(dir / "big", std::string(101, '7'));
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);  // would block an ordinary open
    fs::create_symlink("/dev/zero", dir / "zero");       // would never end
    fs::create_symlink(dir / "small", dir / "link");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    using O = FileRead::Outcome;
    struct Case {
        const char* name;
        O outcome;
        const char* content;
        const char* problem;
    };
    // Links count as whatever they point to. A path that runs through a regular file, such as
    // small/below, is missing just like one through an absent directory. A size check cannot catch
    // zero, since the device has no length to compare; its type has to refuse it.
    const Case cases[] = {
        {"small", O::read, "12345", ""},
        {"link", O::read, "12345", ""},
        {"missing", O::missing, "", ""},
        {"dangling", O::missing, "", ""},
        {"missing/below", O::missing, "", ""},
        {"small/below", O::missing, "", ""},
        {"big", O::damaged, "", "is larger than 100 bytes"},
        {"folder", O::damaged, "", "is a directory"},
        {"pipe", O::damaged, "", "is a pipe"},
        {"zero", O::damaged, "", "is not a regular file"},
    };
    const Documents docs(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead file = docs.load(c.name, 100);
        EXPECT_EQ(file.outcome, c.outcome);
        EXPECT_EQ(file.content, c.content);
        EXPECT_EQ(file.problem, c.problem);
        EXPECT_EQ(docs.read(c.name, 100).has_value(), c.outcome == O::read);
    }
    EXPECT_EQ(docs.load("big", 101).content, std::string(101, '7'));  // the limit itself is allowed
}

TEST_F(Storage, JsonDeeperThanTheLimitIsRefusedWhateverItHoldsOrWhereItNests) {
    struct Case {
        std::string text;
        bool accepted;
        const char* problem;
    };
    const std::string deepInString = "\"" + std::string(200, '[') + "\"";
    // A thousand and one arrays side by side, yet two levels deep. A counter that went up at each
    // opening bracket but not down at the closing one would reach 1002 and refuse it.
    std::string manyShallow = "[[1]";
    for (int i = 0; i < 1000; ++i) manyShallow += ",[1]";
    manyShallow += "]";
    // Objects count as levels too: with a limit of 64, an object around 64 arrays is 65 deep and
    // refused, while one around 63 is accepted. The row with the escaped quote would fail if a
    // scan took that quote for the end of the string and counted the 200 braces after it. The last
    // row closes more than it opens, which is reported as not JSON, not as depth.
    const Case cases[] = {
        {nested(kJsonDepthLimit), true, ""},
        {nested(kJsonDepthLimit + 1), false, "nests deeper than 64 levels"},
        {nested(100000), false, "nests deeper than 64 levels"},
        {"{\"a\": " + nested(kJsonDepthLimit) + "}", false, "nests deeper than 64 levels"},
        {"{\"a\": " + nested(kJsonDepthLimit - 1) + "}", true, ""},
        // Brackets inside strings, escaped quotes among them, do not nest.
        {nested(kJsonDepthLimit, deepInString), true, ""},
        {nested(kJsonDepthLimit, "\"\\\"" + std::string(200, '{') + "\""), true, ""},
        // Many shallow values are not deep.
        {manyShallow, true, ""},
        {"{\"a\": 1} trailing", false, "is not JSON"},
        {"[" + std::string(1000, ']'), false, "is not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        std::string problem;
        const auto value = parseJson(c.text, &problem);
        EXPECT_EQ(value.has_value(), c.accepted);
        EXPECT_EQ(problem, c.problem);
    }
}

TEST_F(Storage, ADamagedStoreIsKeptAsideOnceBeforeTheSaveThatReplacesIt) {
    struct Case {
        const char* kind;
        std::string content;
    };
    // The first two rows start with a readable levelscore1, so a loader that kept what it had
    // parsed before the damage would fail the lookup below.
    const Case cases[] = {
        {"stray byte", R"({"levelscore1":12345,"levelscore2":777} trailing)"},
        {"deep nesting", "{\"levelscore1\": 5, \"x\": " + nested(60000) + "}"},
        {"not an object", "[1, 2]"},
    };
    const Documents docs(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Copies from the case before must not be counted. docs is made once, so it has to work
        // with a directory made again under the same path.
        fs::remove_all(dir);
        fs::create_directory(dir);
        writeRaw(dir / "levelscore112.json", c.content);
        testing::internal::CaptureStderr();
        KeyValueStore store(docs, "levelscore112");
        EXPECT_FALSE(store.get("levelscore1"));
        EXPECT_TRUE(keptCopies("levelscore112.json").empty());  // nothing happens before a save
        store.set("levelscore3", 40000);
        ASSERT_TRUE(store.save());
        store.set("levelscore4", 1);
        ASSERT_TRUE(store.save());  // the file it replaces now is its own
        const std::string err = testing::internal::GetCapturedStderr();

        const auto kept = keptCopies("levelscore112.json");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readRaw(kept[0]), c.content);
        // Equal first and last positions mean that the report occurs once and names the kept copy.
        // Both searches would also agree if nothing were found, which the next line rules out.
        EXPECT_EQ(err.find("kept as " + kept[0].filename().string()), err.rfind("kept as "));
        EXPECT_NE(err.find("kept as "), std::string::npos);
        EXPECT_LT(fs::file_size(dir / "levelscore112.json"), 100u);
        KeyValueStore again(docs, "levelscore112");
        EXPECT_EQ(again.get("levelscore3"), 40000);
        EXPECT_EQ(again.get("levelscore4"), 1);
    }
}

TEST_F(Storage, EachDamageKeepsACopyOfItsOwn) {
    const Documents docs(dir);
    testing::internal::CaptureStderr();
    // The rounds can fall within the same second, so copies named by the time alone could
    // overwrite one another.
    for (const std::string damaged : {"{\"levelscore1\": 1", "{\"levelscore1\": 2", "{\"levelscore1\": 3"}) {
        writeRaw(dir / "levelscore112.json", damaged);
        KeyValueStore store(docs, "levelscore112");
        store.set("levelscore2", 3);
        ASSERT_TRUE(store.save());
    }
    testing::internal::GetCapturedStderr();
    std::set<std::string> contents;
    for (const fs::path& kept : keptCopies("levelscore112.json")) contents.insert(readRaw(kept));
    EXPECT_EQ(contents, (std::set<std::string>{"{\"levelscore1\": 1", "{\"levelscore1\": 2", "{\"levelscore1\": 3"}));
}

TEST_F(Storage, AStoreThatIsNoRegularFileReadsAsEmptyWithoutWaitingAndIsKeptAside) {
    const Documents docs(dir);
    for (const SpecialFile& special : kSpecialFiles) {
        SCOPED_TRACE(special.kind);
        fs::remove_all(dir);
        fs::create_directory(dir);
        // An ordinary open of the pipe for reading would wait for a writer, and /dev/zero has no
        // end, so a mistake in loading hangs the test rather than failing it.
        special.make(dir / "levelscore112.json");
        testing::internal::CaptureStderr();
        KeyValueStore store(docs, "levelscore112");
        // The too large file does hold the key a, so this also fails if the size limit is ignored.
        EXPECT_FALSE(store.get("a"));
        store.set("levelscore1", 7);
        ASSERT_TRUE(store.save());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("levelscore112.json"), std::string::npos);
        // In the directory row the old entry has to be moved, not just copied: a file cannot take
        // the name of a directory still in place.
        EXPECT_EQ(keptCopies("levelscore112.json").size(), 1u);
        EXPECT_EQ(KeyValueStore(docs, "levelscore112").get("levelscore1"), 7);
    }
}

TEST_F(Storage, AWriteRemovesTheStaleTemporaryFilesOfThatFileOnly) {
    const Documents docs(dir);
    const std::vector<std::string> stale = {".level1.data.AbC123", ".level1.data.zzzzzz", ".level1.data.000000"};
    const std::set<std::string> others = {
        ".level1.data.AbC12",    // not six letters: not one of ours
        ".level1.data.AbC_23",   // a character mkstemp never uses
        ".level2.data.AbC123",   // another file's: its own next write removes it
        "level1.data.damaged-20270101T000000Z",
        ".level1.data.held00",   // a write in progress holds it
    };
    for (const auto& name : stale) writeRaw(dir / name, "1");
    for (const auto& name : others) writeRaw(dir / name, "2");
    // In this name and the pipe's, the six characters after the last dot fit the temporary
    // pattern, so the type of the entry is what must spare them.
    fs::create_directory(dir / ".level1.data.dir000");  // not files: left alone
    ASSERT_EQ(mkfifo((dir / ".level1.data.pipe00").c_str(), 0644), 0);
    const int held = ::open((dir / ".level1.data.held00").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // The lock belongs to this one open of the file, so it also stands against another open within
    // the same process. That lets the test act as a second writer until held is closed.
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    ASSERT_TRUE(docs.write("level1.data", "5"));
    ::close(held);
    std::set<std::string> expected = others;
    expected.insert({"level1.data", ".level1.data.dir000", ".level1.data.pipe00"});
    EXPECT_EQ(names(), expected);
    // Once nobody holds it, the next write removes it too.
    ASSERT_TRUE(docs.write("level1.data", "6"));
    expected.erase(".level1.data.held00");
    EXPECT_EQ(names(), expected);
}

TEST_F(Storage, AWrittenFileHasTheOrdinaryModeLessTheUmask) {
    const Documents docs(dir);
    // The masks give 0644, 0640, 0600 and 0666. From the second round on, a file with the previous
    // mode is already there, so the mode must not be taken over from the file being replaced.
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        // The umask belongs to the whole process, so it is put back before the ASSERT can leave
        // the test.
        const mode_t old = umask(mask);
        const bool written = docs.write("level1.data", "1");
        umask(old);
        ASSERT_TRUE(written);
        EXPECT_EQ(fs::status(dir / "level1.data").permissions(), static_cast<fs::perms>(0666 & ~mask));
    }
}

TEST_F(Storage, SettingsThatAreNoReadableJsonObjectGiveTheBuiltInSettingsWithOneLine) {
    for (const SpecialFile& special : kSpecialFiles) {
        SCOPED_TRACE(special.kind);
        fs::remove_all(dir / "settings.json");
        special.make(dir / "settings.json");
        testing::internal::CaptureStderr();
        // The too large row is sized from kStoreReadLimit, so a clearly higher limit for settings
        // would make that row load and fail here.
        const Settings settings = Settings::load(dir / "settings.json");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(settings.get("a"));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("using the built-in settings"), std::string::npos);
    }
    // Well-formed JSON with a good value before the deep one. The whole file is refused, so
    // socialAppId is not found either.
    writeRaw(dir / "deep.json", R"({"socialAppId": "1234", "unread": )" + nested(100000) + "}");
    testing::internal::CaptureStderr();
    const Settings deep = Settings::load(dir / "deep.json");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nests deeper than 64 levels"), std::string::npos);
    EXPECT_FALSE(deep.get("socialAppId"));
}

}  // namespace
}  // namespace osk
