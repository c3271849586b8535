// The window's alert dialog: it takes every touch while open, answers the button that
// a touch both began and ended on, and shows alerts asked for meanwhile in turn.
#include "platform/window/alertdialog.h"

#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/runtime/eventlog.h"

namespace osk {
namespace {

class AlertDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        display::setContentSize(480, 320);
        setEventSink([this](const std::string& kind, const std::string& text) { events_.push_back(kind + " " + text); });
    }
    void TearDown() override { setEventSink(nullptr); }

    // Centres of the dialog's buttons, left to right.
    std::vector<Point> buttonCentres() const {
        std::vector<Point> centres;
        for (const auto& child : dialog_.overlay()->children()) {
            if (dynamic_cast<const Rect*>(child.get()) && child->height() == 34) centres.push_back(child->center());
        }
        return centres;
    }
    void tap(Point at) {
        EXPECT_TRUE(dialog_.handleTouch("began", at.x, at.y));
        EXPECT_TRUE(dialog_.handleTouch("ended", at.x, at.y));
    }

    WindowAlert dialog_;
    std::vector<std::string> events_;
    std::vector<int> answers_;
};

TEST_F(AlertDialogTest, AnswersTheButtonTappedAndTakesEveryTouchMeanwhile) {
    dialog_.show("Вийти?", "Твій поточний бій припиниться.", {"Так", "Скасувати"},
                 [this](const AlertAnswer& answer) { answers_.push_back(answer.clicked ? answer.index : -1); });
    ASSERT_TRUE(dialog_.isOpen());
    EXPECT_EQ(events_, std::vector<std::string>{"alert Вийти?"});
    const auto buttons = buttonCentres();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_LT(buttons[0].x, buttons[1].x);

    tap({5, 5});  // on the shade
    EXPECT_TRUE(dialog_.isOpen());
    // A press that slides off its button is let go.
    dialog_.handleTouch("began", buttons[0].x, buttons[0].y);
    dialog_.handleTouch("moved", 5, 5);
    dialog_.handleTouch("ended", buttons[0].x, buttons[0].y);
    EXPECT_TRUE(answers_.empty());

    tap(buttons[1]);
    EXPECT_EQ(answers_, std::vector<int>{2});
    EXPECT_FALSE(dialog_.isOpen());
    EXPECT_EQ(dialog_.overlay(), nullptr);
    EXPECT_FALSE(dialog_.handleTouch("began", buttons[1].x, buttons[1].y));
}

TEST_F(AlertDialogTest, AlertsAskedForWhileOneIsOpenComeInTurn) {
    dialog_.show("first", "", {"A"}, [this](const AlertAnswer& answer) {
        answers_.push_back(answer.index);
        // An answer may ask again at once.
        dialog_.show("from the answer", "", {"C"}, [this](const AlertAnswer& a) { answers_.push_back(30 + a.index); });
    });
    dialog_.show("second", "", {"B", "B2"}, [this](const AlertAnswer& answer) { answers_.push_back(20 + answer.index); });
    dialog_.answer(7);  // no such button
    EXPECT_TRUE(answers_.empty());
    dialog_.answer(1);
    dialog_.answer(1);
    dialog_.answer(2);
    EXPECT_EQ(answers_, (std::vector<int>{1, 31, 22}));
    EXPECT_EQ(events_, (std::vector<std::string>{"alert first", "alert from the answer", "alert second"}));
    EXPECT_FALSE(dialog_.isOpen());
}

TEST(WrapText, BreaksBetweenWordsWithinTheWidth) {
    const auto one = display::measureText("слово", "Helvetica", 14).x;
    const auto lines = wrapText("слово слово слово\nінше", "Helvetica", 14, one * 2.5);
    EXPECT_EQ(lines, (std::vector<std::string>{"слово слово", "слово", "інше"}));
}

}  // namespace
}  // namespace osk
