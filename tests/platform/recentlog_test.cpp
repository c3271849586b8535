// What the recording stand-ins keep of a long run: the recent calls, in order, and
// never more than a bounded number, however many calls come.
#include "platform/runtime/recentlog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/runtime/eventlog.h"
#include "platform/services/services.h"
#include "platform/services/sharedialog.h"

namespace osk {
namespace {

TEST(RecentLog, KeepsTheLatestEntriesInOrderWithinTwiceItsLimit) {
    RecentLog<int> log(8);
    for (int i = 1; i <= 100; ++i) {
        log.push_back(i);
        const auto& entries = log.entries();
        ASSERT_LE(entries.size(), 16u) << i;
        ASSERT_GE(entries.size(), std::min<std::size_t>(i, 8)) << i;
        ASSERT_EQ(entries.back(), i);
        // Dropped and kept entries must add up to the pushes: after 100 pushes with 8 to 16
        // entries kept, 84 to 92 were dropped.
        ASSERT_EQ(log.dropped() + entries.size(), std::size_t(i));
        for (std::size_t k = 1; k < entries.size(); ++k) ASSERT_EQ(entries[k], entries[k - 1] + 1) << i;
    }
}

TEST(RecordingStandIns, KeepTheRecentCallsOfALongRunOnly) {
    setEventSink([](const std::string&, const std::string&) {});
    RecordingAudio audio;
    const SoundId tap = audio.load("tapsound.wav", false);
    RecordingAlertService alerts;
    RecordingAdService ads;
    ads.init("android", "app-1");
    RecordingSocialService social;
    social.login("4242", {"publish_actions"});
    RecordingShareDialog share;

    struct Case {
        const char* name;
        std::function<void(int)> call;
        std::function<std::size_t()> size;
        std::function<std::string()> last;
    };
    const Case cases[] = {
        {"audio", [&](int) { audio.play(tap, 0); }, [&] { return audio.calls().size(); },
         [&] { return audio.calls().back(); }},
        {"alerts",
         [&](int i) {
             alerts.show("t" + std::to_string(i), "m", {"OK"}, nullptr);
             // Answering in the same round makes the answer, not the show, the newest entry.
             alerts.answer(1);
         },
         [&] { return alerts.calls().size(); }, [&] { return alerts.calls().back(); }},
        {"ads", [&](int) { ads.showFullScreen(); }, [&] { return ads.calls().size(); },
         [&] { return ads.calls().back(); }},
        {"social", [&](int i) { social.postToFeed("p" + std::to_string(i), "l"); },
         [&] { return social.calls().size(); }, [&] { return social.calls().back(); }},
        {"share", [&](int i) { share.show("twitter", {"s" + std::to_string(i), "u", std::nullopt}, nullptr); },
         [&] { return share.calls().size(); }, [&] { return share.calls().back().dump(); }},
    };
    // Five times the limit is well past the allowed two, so a log that never trimmed would fail.
    constexpr int kCalls = 5 * int(RecentLog<std::string>::kDefaultLimit);
    // Matched to the cases by index, so both lists must keep the same order. Numbering starts at
    // 0, hence kCalls - 1 in the last texts.
    const std::string lastSeen[] = {"play tapsound.wav", "answer 1", "ad show fullscreen",
                                    "social post p" + std::to_string(kCalls - 1) + " | l",
                                    R"({"message":"s)" + std::to_string(kCalls - 1) + R"(","url":"u"})"};
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        for (int i = 0; i < kCalls; ++i) cases[c].call(i);
        EXPECT_LE(cases[c].size(), 2 * RecentLog<std::string>::kDefaultLimit) << cases[c].name;
        EXPECT_GE(cases[c].size(), RecentLog<std::string>::kDefaultLimit) << cases[c].name;
        EXPECT_EQ(cases[c].last(), lastSeen[c]) << cases[c].name;
    }
    setEventSink(nullptr);
}

TEST(RecordingStandIns, ADisposedSoundIsForgottenAndItsIdNeverComesBack) {
    setEventSink([](const std::string&, const std::string&) {});
    RecordingAudio audio;
    SoundId previous = 0;
    for (int visit = 0; visit < 3000; ++visit) {
        const SoundId sound = audio.load("boom.wav", false);
        // Strictly rising ids rule out reuse; starting from 0, the first id must be positive.
        ASSERT_GT(sound, previous);
        audio.dispose(sound);
        audio.play(sound, 0);  // disposed: silent
        previous = sound;
    }
    EXPECT_EQ(audio.loadedCount(), 0u);
    // The play after the last dispose must leave no entry, or it would be the newest here.
    EXPECT_EQ(audio.calls().back(), "dispose boom.wav");
    setEventSink(nullptr);
}

}  // namespace
}  // namespace osk
