// The stage and the factories for display objects. A new object goes on top of the
// given parent, or of the stage when none is given, as a mobile 2D engine does.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/displayobject.h"
#include "platform/display/framesprite.h"

namespace osk::display {

GroupPtr stage();

// The content area in content units (set by the app from the screen's pixel size).
double contentWidth();
double contentHeight();
void setContentSize(double width, double height);

// The screen in pixels; the content area is letterboxed into it.
int pixelWidth();
int pixelHeight();
void setPixelSize(int width, int height);

// Whether the status bar shows (desktop and runner have none; the call is remembered).
void setStatusBarHidden(bool hidden);
bool statusBarHidden();

GroupPtr newGroup(Group* parent = nullptr);
// An image of the given content size, centred at (0, 0) until placed.
std::shared_ptr<ImageRect> newImageRect(const std::string& file, double width, double height, Group* parent = nullptr);
// A rectangle whose top-left corner is at (left, top).
std::shared_ptr<Rect> newRect(double left, double top, double width, double height, Group* parent = nullptr);
std::shared_ptr<Circle> newCircle(double cx, double cy, double radius, Group* parent = nullptr);
// A text whose box has its top-left corner at (left, top).
std::shared_ptr<Text> newText(const std::string& text, double left, double top, const std::string& font, double size,
                              Group* parent = nullptr);
std::shared_ptr<FrameSprite> newFrameSprite(std::vector<std::string> frames, double width, double height,
                                            Group* parent = nullptr);

// Nil-safe removal: removing nothing, or something removed already, does nothing.
void remove(const DisplayObjectPtr& object);
template <class T>
void remove(std::shared_ptr<T>& object) {
    if (object) object->removeSelf();
    object.reset();
}

// How texts are measured: width and height of the rendered text. The renderer installs
// the font-backed measure; without one a fixed-advance estimate is used.
using TextMeasure = std::function<Point(const std::string& text, const std::string& font, double size)>;
void setTextMeasure(TextMeasure measure);
Point measureText(const std::string& text, const std::string& font, double size);
// A fixed advance per character: close enough for layout without a font.
Point estimateTextSize(const std::string& text, double size);

// Drops the stage and everything on it (used between tests and at shutdown).
void resetStage();

// Handlers of removed objects are destroyed here, outside any handler that might still
// be running; the engine calls it after each frame and each touch.
void releaseRemoved();

namespace detail {
void releaseLater(TouchHandler touch, std::vector<CollisionHandler> collision,
                  std::vector<PostCollisionHandler> postCollision);
}

}  // namespace osk::display
