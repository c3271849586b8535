// The recording forms of the outside services, and the desktop share page's address.
#include "platform/services/services.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/eventlog.h"

namespace osk {
namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink holds `this`, so TearDown() has to take it away before the fixture and its list
        // are destroyed.
        setEventSink([this](const std::string& kind, const std::string& text) { events.push_back(kind + " " + text); });
    }
    void TearDown() override { setEventSink(nullptr); }
    std::vector<std::string> events;
};

TEST_F(ServicesTest, AlertWaitsForAnAnswerOfOneOfItsButtons) {
    RecordingAlertService alerts;
    std::vector<AlertAnswer> answers;
    alerts.show("Вийти?", "Твій поточний бій припиниться.", {"Так", "Скасувати"},
                [&](const AlertAnswer& a) { answers.push_back(a); });
    EXPECT_TRUE(alerts.isOpen());
    EXPECT_EQ(alerts.openTitle(), "Вийти?");
    // One event holds title, message and all buttons, joined by " | ", in the order they were
    // given.
    EXPECT_EQ(events, std::vector<std::string>{"alert Вийти? | Твій поточний бій припиниться. | Так | Скасувати"});

    testing::internal::CaptureStderr();
    // Buttons are counted from 1, so with two of them 1 and 2 are valid while 0 and 3 are not. A
    // wrong number leaves the alert open and does not call the listener.
    alerts.answer(3);  // no such button
    alerts.answer(0);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(alerts.isOpen());
    EXPECT_TRUE(answers.empty());

    alerts.answer(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].clicked);
    EXPECT_EQ(answers[0].index, 2);
    EXPECT_FALSE(alerts.isOpen());
    // With nothing open the answer is dropped; the listener answered above must not be called a
    // second time.
    alerts.answer(1);  // nothing open
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ServicesTest, AlertsQueueAndAnAnswerMayOpenAnother) {
    RecordingAlertService alerts;
    std::vector<std::string> order;
    // A's listener opens C from inside answer(), while B is already waiting. C must line up behind
    // B, so the next title is "B" and the order is A, B, C. The service therefore has to cope with
    // show() being called during an answer.
    alerts.show("A", "a", {"OK"}, [&](const AlertAnswer&) {
        order.push_back("A");
        alerts.show("C", "c", {"OK"}, [&](const AlertAnswer&) { order.push_back("C"); });
    });
    alerts.show("B", "b", {"OK"}, [&](const AlertAnswer&) { order.push_back("B"); });
    alerts.answer(1);
    EXPECT_EQ(alerts.openTitle(), "B");
    alerts.answer(1);
    alerts.answer(1);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(alerts.isOpen());
}

TEST_F(ServicesTest, AdvertisingRecordsAndStaysOffWithoutIdentifier) {
    RecordingAdService ads;
    testing::internal::CaptureStderr();
    // An empty identifier leaves the service off. It is asked twice to show that the message is
    // printed only the first time, and showFullScreen() then records nothing.
    ads.init("android", "");
    ads.init("android", "");
    ads.showFullScreen();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ads.isStarted());
    EXPECT_TRUE(ads.calls().empty());
    EXPECT_TRUE(events.empty());
    const auto said = err.find("advertisements are off");
    // The second search starts one character after the first hit, so finding nothing there means
    // that the message was said once.
    ASSERT_NE(said, std::string::npos) << err;
    EXPECT_EQ(err.find("advertisements are off", said + 1), std::string::npos) << "said once: " << err;

    ads.init("android", "app-123");
    ads.showFullScreen();
    // The same text goes to calls() and to the event sink. The calls made while the service was
    // off are in neither, nor are they made up for later.
    EXPECT_EQ(ads.calls(), (std::vector<std::string>{"ad init android app-123", "ad show fullscreen"}));
    EXPECT_EQ(events, (std::vector<std::string>{"ad init android app-123", "ad show fullscreen"}));
}

TEST_F(ServicesTest, SocialPostsOnlyAfterALogIn) {
    // Posting before any login leaves no record. A login with an empty identifier does not count
    // as one either, so the post after it is dropped too.
    RecordingSocialService social;
    social.postToFeed("too early", "https://example.org");
    testing::internal::CaptureStderr();
    social.login("", {"publish_actions"});
    social.postToFeed("no identifier", "https://example.org");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("sharing is off"), std::string::npos);
    EXPECT_TRUE(social.calls().empty());

    social.login("4242", {"publish_actions", "email"});
    social.postToFeed("Щойно пройшов 1 рівень! Здобув 150000 очків", "https://store.example/app");
    // Permissions are joined by a comma without a space, message and link by " | ". Both records
    // are kept in the order of the calls.
    const std::vector<std::string> expected{"social login 4242 publish_actions,email",
                                            "social post Щойно пройшов 1 рівень! Здобув 150000 очків | "
                                            "https://store.example/app"};
    EXPECT_EQ(social.calls(), expected);
    EXPECT_EQ(events, expected);
}

TEST_F(ServicesTest, SharePageAddressEncodesMessageAndLink) {
    // {link} and {message} are filled in by name, so they may stand in any order. Values are
    // escaped before they go in: the "&" in the message becomes %26 and cannot start a new
    // parameter, and a message that reads "{link}" comes out as %7Blink%7D instead of being
    // replaced. Letters, digits and "-", ".", "_", "~" stay as they are.
    const std::string page = "https://share.example/sharer?u={link}&quote={message}";
    EXPECT_EQ(DesktopSocialService::shareUrl(page, "Здобув 5 очків & більше", "https://store.example/a?id=1&x=y"),
              "https://share.example/sharer?u=https%3A%2F%2Fstore.example%2Fa%3Fid%3D1%26x%3Dy"
              "&quote=%D0%97%D0%B4%D0%BE%D0%B1%D1%83%D0%B2%205%20%D0%BE%D1%87%D0%BA%D1%96%D0%B2%20%26%20"
              "%D0%B1%D1%96%D0%BB%D1%8C%D1%88%D0%B5");
    // A value cannot smuggle in a placeholder or a separator.
    EXPECT_EQ(DesktopSocialService::shareUrl(page, "{link}", "a b~c_d.e-f"),
              "https://share.example/sharer?u=a%20b~c_d.e-f&quote=%7Blink%7D");
    // An empty result stands for "no page to open". It is given for every page that is not a web
    // address, even one that holds a placeholder.
    for (const char* notWeb : {"file:///etc/passwd?{link}", "javascript:alert(1)", "", "ftp://x/{link}"})
        EXPECT_EQ(DesktopSocialService::shareUrl(notWeb, "m", "l"), "") << notWeb;
}

TEST_F(ServicesTest, DesktopSocialWithANonWebSharePageOnlyRecords) {
    testing::internal::CaptureStderr();
    // The page is checked when the service is made, so the warning appears before anyone logs in
    // or posts.
    DesktopSocialService refused("file:///tmp/x");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not an http(s) address"), std::string::npos);
    refused.login("4242", {"publish_actions"});
    refused.postToFeed("hi", "https://store.example/app");
    // Refusing the page does not turn the service off: login and post are recorded in the same
    // form as by RecordingSocialService.
    EXPECT_EQ(refused.calls(), (std::vector<std::string>{"social login 4242 publish_actions",
                                                         "social post hi | https://store.example/app"}));
}

}  // namespace
}  // namespace osk
