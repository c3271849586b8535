/*
 * Keeps the display state in function-local statics, created on first use: the stage, the content
 * and pixel sizes, the status bar flag and the text measure. The factories build an object, set
 * its position where they take one, and pass it to place(), which inserts it into the tree.
 * Removal runs the other way: removeSelf() hands an object's handlers to releaseLater(), and they
 * wait in the graveyard until releaseRemoved() destroys them.
 */
#include "platform/display/display.h"

#include <utility>

namespace osk::display {

namespace {

struct DisplayState {
    GroupPtr stage;
    double contentWidth = 480, contentHeight = 320;
    int pixelWidth = 480, pixelHeight = 320;
    bool statusBarHidden = false;
    TextMeasure measure;
};

DisplayState& state() {
    static DisplayState s;
    return s;
}

struct Released {
    TouchHandler touch;
    std::vector<CollisionHandler> collision;
    std::vector<PostCollisionHandler> postCollision;
};

std::vector<Released>& graveyard() {
    static std::vector<Released> g;
    return g;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is the bytes C3 A9 and
// counts as 1.
std::size_t codePoints(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

template <class T>
std::shared_ptr<T> place(std::shared_ptr<T> object, Group* parent) {
    (parent ? parent : stage().get())->insert(object);
    return object;
}

}  // namespace

// Created on demand, so the first call after resetStage() gives a new, empty stage.
GroupPtr stage() {
    auto& s = state();
    if (!s.stage) s.stage = std::make_shared<Group>();
    return s.stage;
}

double contentWidth() { return state().contentWidth; }
double contentHeight() { return state().contentHeight; }
void setContentSize(double width, double height) {
    state().contentWidth = width;
    state().contentHeight = height;
}

int pixelWidth() { return state().pixelWidth; }
int pixelHeight() { return state().pixelHeight; }
void setPixelSize(int width, int height) {
    state().pixelWidth = width;
    state().pixelHeight = height;
}

void setStatusBarHidden(bool hidden) { state().statusBarHidden = hidden; }
bool statusBarHidden() { return state().statusBarHidden; }

GroupPtr newGroup(Group* parent) { return place(std::make_shared<Group>(), parent); }

std::shared_ptr<ImageRect> newImageRect(const std::string& file, double width, double height, Group* parent) {
    return place(std::make_shared<ImageRect>(file, width, height), parent);
}

std::shared_ptr<Rect> newRect(double left, double top, double width, double height, Group* parent) {
    auto rect = std::make_shared<Rect>(width, height);
    // x and y name the centre by default, so the corner is shifted by half the size: left 10 and
    // width 100 give x = 60.
    rect->x = left + width / 2;
    rect->y = top + height / 2;
    return place(std::move(rect), parent);
}

std::shared_ptr<Circle> newCircle(double cx, double cy, double radius, Group* parent) {
    auto circle = std::make_shared<Circle>(radius);
    circle->x = cx;
    circle->y = cy;
    return place(std::move(circle), parent);
}

std::shared_ptr<Text> newText(const std::string& text, double left, double top, const std::string& font, double size,
                              Group* parent) {
    auto t = std::make_shared<Text>(text, font, size);
    // The constructor has already measured the text, so its size is known here. A later setText()
    // keeps the centre, not this left edge.
    t->x = left + t->width() / 2;
    t->y = top + t->height() / 2;
    return place(std::move(t), parent);
}

std::shared_ptr<FrameSprite> newFrameSprite(std::vector<std::string> frames, double width, double height,
                                            Group* parent) {
    return place(std::make_shared<FrameSprite>(std::move(frames), width, height), parent);
}

void remove(const DisplayObjectPtr& object) {
    if (object) object->removeSelf();
}

// Affects later measurements only: an existing text keeps its size until its next setText().
void setTextMeasure(TextMeasure measure) { state().measure = std::move(measure); }

Point measureText(const std::string& text, const std::string& font, double size) {
    if (state().measure) return state().measure(text, font, size);
    return estimateTextSize(text, size);
}

Point estimateTextSize(const std::string& text, double size) {
    // Four characters at size 20 give 44 by 24.
    return {0.55 * size * static_cast<double>(codePoints(text)), 1.2 * size};
}

void resetStage() {
    auto& s = state();
    // Resetting the pointer alone would leave objects that are still referenced elsewhere
    // unremoved, with their handlers in place.
    if (s.stage) s.stage->removeSelf();
    s.stage.reset();
    releaseRemoved();
}

void releaseRemoved() {
    // Destroying a handler can remove further objects (its captures' destructors).
    while (!graveyard().empty()) {
        // The swap empties the graveyard first, so a destructor that calls releaseLater() appends
        // to it and not to the vector being destroyed; the loop then takes the newcomers.
        std::vector<Released> batch;
        batch.swap(graveyard());
    }
}

namespace detail {
void releaseLater(TouchHandler touch, std::vector<CollisionHandler> collision,
                  std::vector<PostCollisionHandler> postCollision) {
    if (!touch && collision.empty() && postCollision.empty()) return;
    graveyard().push_back({std::move(touch), std::move(collision), std::move(postCollision)});
}
}  // namespace detail

}  // namespace osk::display
