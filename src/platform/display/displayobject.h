// The display tree: every visible thing is a DisplayObject inside a Group.
// Objects are shared; a group owns its children. Removing an object detaches it
// and turns every timer, animation, listener or body that still refers to it into a no-op.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace osk {

class Group;
class Body;
struct TouchEvent;
struct CollisionEvent;
struct PostCollisionEvent;

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Which point of the object's box x and y name. Changing it keeps the object where it is.
enum class ReferencePoint { Center, CenterLeft, CenterRight, TopLeft, TopCenter, BottomLeft, BottomCenter };

struct Point {
    double x = 0, y = 0;
};

// A touch handler returns true when it consumed the touch: nothing beneath it sees it.
using TouchHandler = std::function<bool(const TouchEvent&)>;
using CollisionHandler = std::function<void(const CollisionEvent&)>;
using PostCollisionHandler = std::function<void(const PostCollisionEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // Position of the reference point in the parent's coordinates; rotation in degrees,
    // clockwise on screen (y grows downwards); scale and rotation act about the reference point.
    double x = 0, y = 0;
    double rotation = 0;
    double xScale = 1, yScale = 1;
    double alpha = 1;
    bool isVisible = true;

    // Fields the game sets on its objects: a kind tag and named flags and numbers.
    std::string myName;
    bool flag(const std::string& name) const;
    void setFlag(const std::string& name, bool value);
    double number(const std::string& name, double fallback = 0) const;
    void setNumber(const std::string& name, double value);

    // Unscaled size of the object's box (a group's is the bounds of its children).
    virtual double width() const { return width_; }
    virtual double height() const { return height_; }
    double contentWidth() const { return width() * xScale; }
    double contentHeight() const { return height() * yScale; }

    ReferencePoint referencePoint() const { return referencePoint_; }
    void setReferencePoint(ReferencePoint point);

    Group* parent() const { return parent_; }
    bool isRemoved() const { return removed_; }
    // Brings this object above its siblings.
    void toFront();
    void toBack();
    // Detaches the object from its parent and drops its body, handlers and listeners.
    // Safe to call twice and from inside the object's own handlers.
    virtual void removeSelf();

    // Touch: only visible objects with a handler take touches; see Runtime.
    void setTouchHandler(TouchHandler handler) { touchHandler_ = std::move(handler); }
    const TouchHandler& touchHandler() const { return touchHandler_; }

    // Physics (see PhysicsWorld::addBody). Null when the object has no body.
    Body* body() const { return body_.get(); }
    void addCollisionListener(CollisionHandler handler);
    void addPostCollisionListener(PostCollisionHandler handler);
    const std::vector<CollisionHandler>& collisionListeners() const { return collisionListeners_; }
    const std::vector<PostCollisionHandler>& postCollisionListeners() const { return postCollisionListeners_; }

    // Geometry. An object's own coordinates are those of its unscaled box with the origin
    // at the box centre; a group's are those of its children.
    // The box centre, in the parent's coordinates. Inline with setCenter: every moving body
    // sets its object's centre after each step.
    Point center() const {
        // The box centre is the reference point itself: the general way gives exactly this,
        // through four virtual calls, whenever the numbers it would turn are finite.
        if (boxFromSize_ && referencePoint_ == ReferencePoint::Center && std::isfinite(width_) &&
            std::isfinite(height_) && std::isfinite(rotation) && std::isfinite(xScale) && std::isfinite(yScale))
            return {x + 0.0, y + 0.0};
        return turnedCentre();
    }
    void setCenter(double cx, double cy) {  // moves x and y so that the box centre lies there
        const Point c = center();
        x += cx - c.x;
        y += cy - c.y;
    }
    virtual bool containsStagePoint(double sx, double sy) const;
    Point toLocal(double sx, double sy) const;  // stage point -> own coordinates
    Point toStage(double lx, double ly) const;  // the reverse
    Point toParent(Point own) const;            // own coordinates -> the parent's
    Point fromParent(Point inParent) const;     // the reverse
    // Whether the object and every group above it are visible.
    bool isVisibleOnStage() const;

    virtual std::string typeName() const = 0;

protected:
    DisplayObject(double width, double height);
    void setSize(double width, double height) { width_ = width; height_ = height; }
    // Where the reference point lies in own coordinates, now and for a given choice.
    virtual Point referenceInOwn() const { return referenceFor(referencePoint_); }
    virtual Point referenceFor(ReferencePoint point) const;
    virtual void adoptReference(Point) {}
    // The box centre in own coordinates (a group's is the centre of its bounds).
    virtual Point boxCentre() const { return {0, 0}; }

private:
    friend class Group;
    friend class PhysicsWorld;
    Point turnedCentre() const { return toParent(boxCentre()); }

    double width_ = 0, height_ = 0;
    // Whether the box and its reference points follow from width_ and height_ alone (all
    // but groups): center() then takes a short way.
    bool boxFromSize_ = true;
    ReferencePoint referencePoint_ = ReferencePoint::Center;
    Group* parent_ = nullptr;
    bool removed_ = false;
    TouchHandler touchHandler_;
    std::unique_ptr<Body> body_;
    std::vector<CollisionHandler> collisionListeners_;
    std::vector<PostCollisionHandler> postCollisionListeners_;
    std::unordered_map<std::string, double> fields_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// The box that holds a group's children, in the group's own coordinates.
struct Bounds {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;
};

// A group's x, y, rotation and scale act about its own origin until a reference point
// is set: that point of the children's bounds then stays fixed in the group's
// coordinates. Its children are drawn in insertion order, the last on top.
class Group : public DisplayObject {
public:
    Group() : DisplayObject(0, 0) { boxFromSize_ = false; }
    ~Group() override;
    // Inserts on top, taking the child out of any group it was in. A removed object, the
    // group itself or one of its ancestors is not inserted.
    void insert(const DisplayObjectPtr& child);
    void insertAt(std::size_t index, const DisplayObjectPtr& child);
    std::size_t numChildren() const { return children_.size(); }
    // Room for that many children, so that inserting up to them allocates nothing.
    void reserve(std::size_t count) { children_.reserve(count); }
    const DisplayObjectPtr& child(std::size_t index) const { return children_.at(index); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }
    void bringToFront(DisplayObject* child);
    void sendToBack(DisplayObject* child);
    void detach(DisplayObject* child);

    Bounds bounds() const;
    double width() const override;
    double height() const override;
    // A group is hit where one of its visible children is.
    bool containsStagePoint(double sx, double sy) const override;
    void removeSelf() override;  // removes every child too
    std::string typeName() const override { return "group"; }

protected:
    Point referenceInOwn() const override { return reference_; }
    Point referenceFor(ReferencePoint point) const override;
    void adoptReference(Point point) override { reference_ = point; }
    Point boxCentre() const override;

private:
    std::vector<DisplayObjectPtr>::iterator find(const DisplayObject* child);
    std::vector<DisplayObjectPtr> children_;
    Point reference_;
};

using GroupPtr = std::shared_ptr<Group>;

class ImageRect : public DisplayObject {
public:
    ImageRect(std::string file, double width, double height)
        : DisplayObject(width, height), file_(std::move(file)) {}
    const std::string& file() const { return file_; }
    std::string typeName() const override { return "image"; }

protected:
    void setFile(std::string file) { file_ = std::move(file); }

private:
    std::string file_;
};

class Rect : public DisplayObject {
public:
    Rect(double width, double height) : DisplayObject(width, height) {}
    Color fillColor{255, 255, 255, 255};
    void setFillColor(int r, int g, int b, int a = 255);
    std::string typeName() const override { return "rect"; }
};

class Circle : public DisplayObject {
public:
    explicit Circle(double radius) : DisplayObject(radius * 2, radius * 2), radius_(radius) {}
    double radius() const { return radius_; }
    void setRadius(double radius) {
        radius_ = radius;
        setSize(radius * 2, radius * 2);
    }
    Color fillColor{255, 255, 255, 255};
    void setFillColor(int r, int g, int b, int a = 255);
    std::string typeName() const override { return "circle"; }

private:
    double radius_;
};

// A line of text. Its box is the rendered size of the text in its font, measured
// through the font cache (the same in a window and headless).
class Text : public DisplayObject {
public:
    Text(std::string text, std::string font, double size);
    const std::string& text() const { return text_; }
    void setText(std::string text);  // keeps the reference point where it is
    const std::string& font() const { return font_; }
    double size() const { return size_; }
    Color textColor{255, 255, 255, 255};
    void setTextColor(int r, int g, int b, int a = 255);
    // A rim of this colour drawn around the glyphs, `outlineWidth` of the text's own units
    // wide; none at 0. The text's size and place are those of its glyphs alone.
    Color outlineColor{0, 0, 0, 255};
    double outlineWidth = 0;
    std::string typeName() const override { return "text"; }

private:
    void measure();
    std::string text_, font_;
    double size_;
};

}  // namespace osk
