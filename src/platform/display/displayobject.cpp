#include "platform/display/displayobject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/display.h"
#include "platform/engine.h"
#include "platform/physics/physicsworld.h"

namespace osk {

namespace {

Point rotateScale(Point p, double degrees, double sx, double sy) {
    // The reference point itself, as for most objects' centres: no turn moves it.
    if (p.x == 0 && p.y == 0 && std::isfinite(degrees) && std::isfinite(sx) && std::isfinite(sy)) return {0, 0};
    const double rad = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const double px = p.x * sx, py = p.y * sy;
    return {px * c - py * s, px * s + py * c};
}

// Where a reference point lies on the box from (minX, minY) to (maxX, maxY).
Point pointOnBox(ReferencePoint point, double minX, double minY, double maxX, double maxY) {
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    switch (point) {
        case ReferencePoint::Center: return {cx, cy};
        case ReferencePoint::CenterLeft: return {minX, cy};
        case ReferencePoint::CenterRight: return {maxX, cy};
        case ReferencePoint::TopLeft: return {minX, minY};
        case ReferencePoint::TopCenter: return {cx, minY};
        case ReferencePoint::BottomLeft: return {minX, maxY};
        case ReferencePoint::BottomCenter: return {cx, maxY};
    }
    return {cx, cy};
}

}  // namespace

// Defined here, where Body is complete.
DisplayObject::DisplayObject(double width, double height) : width_(width), height_(height) {}
DisplayObject::~DisplayObject() = default;

bool DisplayObject::flag(const std::string& name) const { return number(name) != 0; }
void DisplayObject::setFlag(const std::string& name, bool value) { fields_[name] = value ? 1 : 0; }

double DisplayObject::number(const std::string& name, double fallback) const {
    const auto it = fields_.find(name);
    return it == fields_.end() ? fallback : it->second;
}
void DisplayObject::setNumber(const std::string& name, double value) { fields_[name] = value; }

Point DisplayObject::referenceFor(ReferencePoint point) const {
    const double hw = width() / 2, hh = height() / 2;
    return pointOnBox(point, -hw, -hh, hw, hh);
}

void DisplayObject::setReferencePoint(ReferencePoint point) {
    // The object stays where it is: x and y move to where the new point lies now.
    const Point newReference = referenceFor(point);
    const Point there = toParent(newReference);
    referencePoint_ = point;
    adoptReference(newReference);
    x = there.x;
    y = there.y;
}

Point DisplayObject::toParent(Point own) const {
    const Point r = referenceInOwn();
    const Point d = rotateScale({own.x - r.x, own.y - r.y}, rotation, xScale, yScale);
    return {x + d.x, y + d.y};
}

Point DisplayObject::fromParent(Point inParent) const {
    const double rad = -rotation * std::numbers::pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const double dx = inParent.x - x, dy = inParent.y - y;
    const double ux = dx * c - dy * s, uy = dx * s + dy * c;
    const Point r = referenceInOwn();
    // A zero scale squeezes the object to nothing: no point maps back into it.
    if (xScale == 0 || yScale == 0) return {NAN, NAN};
    return {ux / xScale + r.x, uy / yScale + r.y};
}

Point DisplayObject::toStage(double lx, double ly) const {
    Point p = toParent({lx, ly});
    for (const DisplayObject* g = parent_; g; g = g->parent_) p = g->toParent(p);
    return p;
}

Point DisplayObject::toLocal(double sx, double sy) const {
    // From the stage down through each group to this object, without a list of them: a
    // touch asks this of every object under it.
    return fromParent(parent_ ? parent_->toLocal(sx, sy) : Point{sx, sy});
}

bool DisplayObject::containsStagePoint(double sx, double sy) const {
    const Point p = toLocal(sx, sy);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return std::abs(p.x) <= width() / 2 && std::abs(p.y) <= height() / 2;
}

bool DisplayObject::isVisibleOnStage() const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (!o->isVisible) return false;
    return true;
}

void DisplayObject::toFront() {
    if (parent_) parent_->bringToFront(this);
}

void DisplayObject::toBack() {
    if (parent_) parent_->sendToBack(this);
}

void DisplayObject::addCollisionListener(CollisionHandler handler) {
    if (!removed_) collisionListeners_.push_back(std::move(handler));
}

void DisplayObject::addPostCollisionListener(PostCollisionHandler handler) {
    if (!removed_) postCollisionListeners_.push_back(std::move(handler));
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    removed_ = true;
    // Keep this object alive to the end even if its parent held the last reference.
    const auto keep = weak_from_this().lock();
    if (parent_) parent_->detach(this);
    if (body_ && hasEngine()) engine().physics().removeBody(this);
    body_.reset();
    // The handlers may be running right now (an object removing itself from its own
    // handler): hand them over to be destroyed at a safe point instead of here.
    display::detail::releaseLater(std::move(touchHandler_), std::move(collisionListeners_),
                                  std::move(postCollisionListeners_));
    touchHandler_ = nullptr;
    collisionListeners_.clear();
    postCollisionListeners_.clear();
}

// --- Group ---

Group::~Group() {
    for (const auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(const DisplayObjectPtr& child) { insertAt(children_.size(), child); }

void Group::insertAt(std::size_t index, const DisplayObjectPtr& child) {
    // A removed object stays removed: its handlers and body are gone for good.
    if (!child || child.get() == this || child->removed_) return;
    for (const DisplayObject* g = this; g; g = g->parent_)
        if (g == child.get()) return;  // a group cannot hold its own ancestor
    const DisplayObjectPtr keep = child;
    if (keep->parent_) keep->parent_->detach(keep.get());
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->parent_ = this;
}

std::vector<DisplayObjectPtr>::iterator Group::find(const DisplayObject* child) {
    return std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
}

void Group::bringToFront(DisplayObject* child) {
    const auto it = find(child);
    if (it != children_.end()) std::rotate(it, it + 1, children_.end());
}

void Group::sendToBack(DisplayObject* child) {
    const auto it = find(child);
    if (it != children_.end()) std::rotate(children_.begin(), it, it + 1);
}

void Group::detach(DisplayObject* child) {
    const auto it = find(child);
    if (it == children_.end()) return;
    const DisplayObjectPtr keep = *it;  // the caller may be the child's last owner's destructor
    children_.erase(it);
    keep->parent_ = nullptr;
}

Bounds Group::bounds() const {
    Bounds b;
    for (const auto& c : children_) {
        Point corners[4];
        if (const auto* g = dynamic_cast<const Group*>(c.get())) {
            const Bounds cb = g->bounds();
            if (cb.empty) continue;
            corners[0] = {cb.minX, cb.minY};
            corners[1] = {cb.maxX, cb.minY};
            corners[2] = {cb.minX, cb.maxY};
            corners[3] = {cb.maxX, cb.maxY};
        } else {
            const double hw = c->width() / 2, hh = c->height() / 2;
            corners[0] = {-hw, -hh};
            corners[1] = {hw, -hh};
            corners[2] = {-hw, hh};
            corners[3] = {hw, hh};
        }
        for (const Point& corner : corners) {
            const Point p = c->toParent(corner);
            if (b.empty) {
                b = {p.x, p.y, p.x, p.y, false};
            } else {
                b.minX = std::min(b.minX, p.x);
                b.minY = std::min(b.minY, p.y);
                b.maxX = std::max(b.maxX, p.x);
                b.maxY = std::max(b.maxY, p.y);
            }
        }
    }
    return b;
}

double Group::width() const {
    const Bounds b = bounds();
    return b.empty ? 0 : b.maxX - b.minX;
}

double Group::height() const {
    const Bounds b = bounds();
    return b.empty ? 0 : b.maxY - b.minY;
}

Point Group::boxCentre() const {
    const Bounds b = bounds();
    return b.empty ? Point{0, 0} : Point{(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2};
}

Point Group::referenceFor(ReferencePoint point) const {
    const Bounds b = bounds();
    if (b.empty) return {0, 0};
    return pointOnBox(point, b.minX, b.minY, b.maxX, b.maxY);
}

bool Group::containsStagePoint(double sx, double sy) const {
    for (const auto& c : children_)
        if (c->isVisible && c->containsStagePoint(sx, sy)) return true;
    return false;
}

void Group::removeSelf() {
    if (isRemoved()) return;
    const auto keep = weak_from_this().lock();
    const std::vector<DisplayObjectPtr> children = children_;
    for (const auto& c : children) c->removeSelf();
    DisplayObject::removeSelf();
}

// --- Shapes and text ---

namespace {
std::uint8_t channel(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
Color colorOf(int r, int g, int b, int a) { return {channel(r), channel(g), channel(b), channel(a)}; }
}  // namespace

void Rect::setFillColor(int r, int g, int b, int a) { fillColor = colorOf(r, g, b, a); }
void Circle::setFillColor(int r, int g, int b, int a) { fillColor = colorOf(r, g, b, a); }
void Text::setTextColor(int r, int g, int b, int a) { textColor = colorOf(r, g, b, a); }

Text::Text(std::string text, std::string font, double size)
    : DisplayObject(0, 0), text_(std::move(text)), font_(std::move(font)), size_(size) {
    measure();
}

void Text::setText(std::string text) {
    // x and y name the reference point, so re-measuring keeps that point in place.
    text_ = std::move(text);
    measure();
}

void Text::measure() {
    const Point size = display::measureText(text_, font_, size_);
    setSize(size.x, size.y);
}

}  // namespace osk
