// The share dialog's two forms: the browser page it would open, and the runner's record.
#include "platform/services/sharedialog.h"

#include <gtest/gtest.h>

#include "platform/runtime/eventlog.h"

namespace osk {
namespace {

TEST(ShareDialog, TheBrowserPageCarriesMessageAndLinkEncoded) {
    // The text is encoded byte by byte from its UTF-8 form, so one Cyrillic letter becomes two
    // escapes: "Щ" gives %D0%A9. A space becomes %20 and not a plus sign, and the link's own "?"
    // and "=" are escaped so that they cannot end the url parameter.
    const ShareOptions options{"Щойно здобув 5 очків!", "https://game.example/a?b=c", std::nullopt};
    EXPECT_EQ(BrowserShareDialog(std::string("https://share.example/intent")).pageFor(options),
              "https://share.example/intent?text=%D0%A9%D0%BE%D0%B9%D0%BD%D0%BE%20%D0%B7%D0%B4%D0%BE%D0%B1%D1%83%D0%B2"
              "%205%20%D0%BE%D1%87%D0%BA%D1%96%D0%B2%21&url=https%3A%2F%2Fgame.example%2Fa%3Fb%3Dc");
    // This page already has a query, so the parameters are joined on with "&" in place of "?", and
    // lang=uk is kept.
    EXPECT_EQ(BrowserShareDialog(std::string("https://share.example/i?lang=uk")).pageFor({"a", "b", std::nullopt}),
              "https://share.example/i?lang=uk&text=a&url=b");
}

TEST(ShareDialog, WithoutAWebSharePageItSaysSoOnceAndReportsFailed) {
    // No page, and a page of another scheme, which the browser must never be asked to open.
    BrowserShareDialog missing(std::nullopt);
    BrowserShareDialog notWeb(std::string("file:///etc/passwd"));
    std::vector<nlohmann::json> heard;
    const auto listen = [&](const nlohmann::json& e) { heard.push_back(e); };
    testing::internal::CaptureStderr();
    missing.show("twitter", {"m", "u", std::nullopt}, listen);
    missing.show("twitter", {"m", "u", std::nullopt}, listen);
    notWeb.show("twitter", {"m", "u", std::nullopt}, listen);
    const std::string said = testing::internal::GetCapturedStderr();
    // Each of the three calls must answer its listener, even when the message is not printed
    // again, or a caller would wait for ever.
    EXPECT_EQ(heard, (std::vector<nlohmann::json>(3, {{"action", "failed"}})));
    EXPECT_NE(said.find("microblogSharePage"), std::string::npos);
    // The first and the last place found are the same, so the text occurs exactly once in the
    // output of all three calls.
    EXPECT_EQ(said.find("microblogSharePage"), said.rfind("microblogSharePage"));
}

TEST(ShareDialog, TheRunnersFormSurvivesTextThatIsNotUtf8) {
    std::vector<std::string> lines;
    setEventSink([&](const std::string& kind, const std::string& text) { lines.push_back(kind + " " + text); });
    RecordingShareDialog dialog;
    // The byte 0xFF never occurs in valid UTF-8, and nlohmann::json throws by default when it
    // writes such a string out. The call must still record its line, here also with a null
    // listener.
    dialog.show("twitter", {"bad \xff byte", "u", std::nullopt}, nullptr);
    setEventSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("bad "), std::string::npos);
}

TEST(ShareDialog, TheRunnersFormRecordsEachCallAsALine) {
    std::vector<std::string> lines;
    setEventSink([&](const std::string& kind, const std::string& text) { lines.push_back(kind + " " + text); });
    RecordingShareDialog dialog;
    nlohmann::json heard;
    dialog.show("twitter", {"m", "u", ShareImage{"shot.png", "/docs"}}, [&](const nlohmann::json& e) { heard = e; });
    setEventSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    // nlohmann::json keeps object keys sorted by name, so "image" comes before "message" and "url"
    // whatever order they were set in, and the whole line can be compared as text.
    EXPECT_EQ(lines[0], R"(share twitter {"image":{"baseDir":"/docs","filename":"shot.png"},"message":"m","url":"u"})");
    EXPECT_EQ(heard, nlohmann::json({{"action", "opened"}}));
}

}  // namespace
}  // namespace osk
