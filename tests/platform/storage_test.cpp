// Documents, the key-value store and the settings file on a real, temporary directory.
#include "platform/storage/storage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/settings.h"

namespace osk {
namespace {

namespace fs = std::filesystem;

struct Storage : ::testing::Test {
    fs::path dir;
    Storage() {
        std::string pattern = (fs::temp_directory_path() / "oskamir-storage-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~Storage() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    void writeRaw(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }
    std::string readRaw(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(Storage, AWriteReplacesTheContentAndLeavesNoTemporaryFile) {
    const Documents docs(dir / "nested" / "docs");  // made on the first write
    EXPECT_FALSE(docs.read("level1.data"));
    ASSERT_TRUE(docs.write("level1.data", "12345"));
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
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store.get("levelscore1"));
        EXPECT_EQ(readRaw(dir / "levelscore112.json"), damaged);
        store.set("levelscore2", 3);
        ASSERT_TRUE(store.save());
        EXPECT_EQ(KeyValueStore(docs, "levelscore112").get("levelscore2"), 3);
    }
}

TEST_F(Storage, TheDefaultDirectoriesFollowTheXdgRules) {
    // Each variable is put back as it was, set or unset.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", "/home/player", 1);
    struct Case {
        const char* value;
        const char* data;
        const char* config;
    };
    const Case cases[] = {
        {"/srv/x", "/srv/x/oskamir", "/srv/x/oskamir/settings.json"},
        {"", "/home/player/.local/share/oskamir", "/home/player/.config/oskamir/settings.json"},
        {"relative/dir", "/home/player/.local/share/oskamir", "/home/player/.config/oskamir/settings.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setenv("XDG_DATA_HOME", c.value, 1);
        setenv("XDG_CONFIG_HOME", c.value, 1);
        EXPECT_EQ(defaultDocumentsDirectory(), fs::path(c.data));
        EXPECT_EQ(Settings::defaultPath(), fs::path(c.config));
    }
    for (const auto& [name, value] : saved) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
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
    EXPECT_FALSE(damaged.get("socialAppId"));
}

}  // namespace
}  // namespace osk
