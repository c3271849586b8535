/*
 * Shows one modal alert at a time, drawn with display objects, and queues the rest. show opens a
 * request or makes it wait; build lays out the panel and records a box for each button.
 * handleTouch follows a press through those boxes, and a release on the pressed button leads to
 * answer, which takes the dialog down, runs the handler and opens the next request. A button's
 * number is its position in boxes_ plus one, and 0 stands for no button.
 */
#include "platform/window/alertdialog.h"

#include <algorithm>
#include <sstream>

#include "platform/display/display.h"
#include "platform/runtime/eventlog.h"

namespace osk {

namespace {

constexpr double kPadding = 16;
constexpr double kGap = 8;
constexpr double kButtonHeight = 34;
constexpr double kTitleSize = 17;
constexpr double kMessageSize = 14;
constexpr const char* kTitleFont = "Helvetica-Bold";
constexpr const char* kFont = "Helvetica";
constexpr Color kButtonColor{52, 108, 196, 255};
constexpr Color kPressedColor{30, 72, 140, 255};

}  // namespace

// Fills lines greedily: a word joins the line while the measured result still fits maxWidth. A
// single word wider than that gets a line of its own, uncut. Runs of spaces shrink to one, a blank
// paragraph gives one empty line, and empty text gives no lines.
std::vector<std::string> wrapText(const std::string& text, const std::string& font, double size, double maxWidth) {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && display::measureText(candidate, font, size).x > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

void WindowAlert::show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                       std::function<void(const AlertAnswer&)> onAnswer) {
    // A dialog without buttons could never be closed.
    if (buttons.empty()) buttons.push_back("OK");
    Request request{title, message, std::move(buttons), std::move(onAnswer)};
    if (isOpen()) {
        waiting_.push_back(std::move(request));
    } else {
        open(std::move(request));
    }
}

void WindowAlert::open(Request request) {
    current_ = std::move(request);
    emitEvent("alert", current_.title);
    build();
}

void WindowAlert::answer(int index) {
    // An index outside 1 to the button count is ignored: the dialog stays up and its handler does
    // not run.
    if (!isOpen() || index < 1 || index > static_cast<int>(current_.buttons.size())) return;
    // Closed before the answer runs, so that the handler may open another alert.
    auto onAnswer = std::move(current_.onAnswer);
    overlay_.reset();
    // build only appends to boxes_, so the old boxes must go before another alert opens.
    boxes_.clear();
    pressed_ = 0;
    if (onAnswer) onAnswer(AlertAnswer{true, index});
    // The handler may itself have called show; its alert then stays up, and the queue waits for
    // the next answer.
    if (!isOpen() && !waiting_.empty()) {
        Request next = std::move(waiting_.front());
        waiting_.pop_front();
        open(std::move(next));
    }
}

bool WindowAlert::handleTouch(const std::string& phase, double x, double y) {
    if (!isOpen()) return false;
    if (phase == "began") {
        highlight(buttonAt(x, y));
    } else if (phase == "moved") {
        // A press slid off its button is let go, as with any push-button.
        if (pressed_ && buttonAt(x, y) != pressed_) highlight(0);
    } else if (phase == "ended") {
        // Worked out before highlight(0) resets pressed_. A move off the button has already set
        // pressed_ to 0, so sliding back on and releasing there gives no answer.
        const int index = pressed_ && buttonAt(x, y) == pressed_ ? pressed_ : 0;
        highlight(0);
        if (index) answer(index);
    } else {
        highlight(0);
    }
    // Touches beside the buttons are consumed too, so nothing beneath an open alert reacts to
    // them.
    return true;
}

int WindowAlert::buttonAt(double x, double y) const {
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i].contains(x, y)) return static_cast<int>(i) + 1;
    }
    return 0;
}

void WindowAlert::highlight(int index) {
    pressed_ = index;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i].face->fillColor = static_cast<int>(i) + 1 == index ? kPressedColor : kButtonColor;
    }
}

void WindowAlert::build() {
    const double cw = display::contentWidth(), ch = display::contentHeight();
    const double panelWidth = std::min(320.0, cw - 40);
    const double textWidth = panelWidth - 2 * kPadding;
    const auto titleLines = wrapText(current_.title, kTitleFont, kTitleSize, textWidth);
    const auto messageLines = wrapText(current_.message, kFont, kMessageSize, textWidth);
    // One measured height serves each line of a font, so the spacing stays even whatever letters a
    // line holds.
    const double titleLine = display::measureText("Ag", kTitleFont, kTitleSize).y;
    const double messageLine = display::measureText("Ag", kFont, kMessageSize).y;
    // Must add up the same steps that y takes below, or the buttons would not end kPadding above
    // the panel's lower edge.
    const double panelHeight = kPadding + titleLines.size() * titleLine + kGap + messageLines.size() * messageLine +
                               kPadding + kButtonHeight + kPadding;
    // A panel taller than the content area starts at 0 instead of a negative y.
    const double left = (cw - panelWidth) / 2, top = std::max(0.0, (ch - panelHeight) / 2);

    overlay_ = std::make_shared<Group>();
    auto shade = display::newRect(0, 0, cw, ch, overlay_.get());
    shade->setFillColor(0, 0, 0, 150);
    auto panel = display::newRect(left, top, panelWidth, panelHeight, overlay_.get());
    panel->setFillColor(244, 244, 244);

    double y = top + kPadding;
    auto addLines = [&](const std::vector<std::string>& lines, const char* font, double size, double lineHeight,
                        Color color) {
        for (const auto& line : lines) {
            auto text = display::newText(line, left, y, font, size, overlay_.get());
            text->setTextColor(color.r, color.g, color.b);
            text->setCenter(cw / 2, y + lineHeight / 2);
            y += lineHeight;
        }
    };
    addLines(titleLines, kTitleFont, kTitleSize, titleLine, Color{20, 20, 20, 255});
    y += kGap;
    addLines(messageLines, kFont, kMessageSize, messageLine, Color{60, 60, 60, 255});
    y += kPadding;

    const auto count = static_cast<double>(current_.buttons.size());
    // With cw 320 the panel is 280 wide, starts at 20, and has 248 for text. Two buttons are then
    // (248 - 8) / 2 = 120 wide, at 36 and 164; the second ends at 284, kPadding short of the
    // panel's right edge at 300.
    const double buttonWidth = (textWidth - (count - 1) * kGap) / count;
    for (std::size_t i = 0; i < current_.buttons.size(); ++i) {
        const double buttonLeft = left + kPadding + i * (buttonWidth + kGap);
        auto face = display::newRect(buttonLeft, y, buttonWidth, kButtonHeight, overlay_.get());
        face->fillColor = kButtonColor;
        auto label = display::newText(current_.buttons[i], buttonLeft, y, kFont, kMessageSize, overlay_.get());
        label->setCenter(buttonLeft + buttonWidth / 2, y + kButtonHeight / 2);
        // Pushed in button order, since buttonAt and highlight take the number from the position.
        boxes_.push_back({buttonLeft, y, buttonWidth, kButtonHeight, face});
    }
}

}  // namespace osk
