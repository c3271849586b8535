#include "platform/physics/physicsworld.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <memory>
#include <type_traits>

#include <box2d/box2d.h>

#include "platform/display/display.h"
#include "platform/runtime/events.h"
#include "platform/runtime/runtime.h"

namespace osk {

namespace {

constexpr float kStepSeconds = 1.0f / kFramesPerSecond;

b2Vec2 toMetres(double x, double y) {
    return {static_cast<float>(x / kUnitsPerMetre), static_cast<float>(y / kUnitsPerMetre)};
}

double toDegrees(double radians) { return radians * 180.0 / std::numbers::pi; }
float toRadians(double degrees) { return static_cast<float>(degrees * std::numbers::pi / 180.0); }

b2BodyType toBox2d(BodyType type) {
    switch (type) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

Body* bodyOf(b2Body* body) { return reinterpret_cast<Body*>(body->GetUserData().pointer); }

double cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}

// Box2D asserts on polygons it cannot hull (too few distinct points, no area), so such a
// shape is refused here. Returns the convex hull, in metres, or nothing.
std::vector<b2Vec2> convexHull(const std::vector<double>& shape) {
    if (shape.size() % 2 != 0) return {};
    std::vector<b2Vec2> points;
    for (std::size_t i = 0; i + 1 < shape.size(); i += 2) {
        if (!std::isfinite(shape[i]) || !std::isfinite(shape[i + 1])) return {};
        points.push_back(toMetres(shape[i], shape[i + 1]));
    }
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return {};

    std::sort(points.begin(), points.end(),
              [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {  // monotone chain, lower then upper
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);

    // Box2D welds points closer than half the linear slop.
    const float weld = 0.5f * b2_linearSlop;
    for (std::size_t i = 0; i < hull.size(); ++i)
        if (b2DistanceSquared(hull[i], hull[(i + 1) % hull.size()]) < weld * weld) return {};
    double area = 0;
    for (std::size_t i = 1; i + 1 < hull.size(); ++i) area += cross(hull[0], hull[i], hull[i + 1]) / 2;
    if (hull.size() < 3 || area < 1e-6) return {};
    return hull;
}

}  // namespace

const char* bodyTypeName(BodyType type) {
    switch (type) {
        case BodyType::Static: return "static";
        case BodyType::Kinematic: return "kinematic";
        case BodyType::Dynamic: return "dynamic";
    }
    return "dynamic";
}

BodyType bodyTypeFrom(std::string_view name) {
    if (name == "static") return BodyType::Static;
    if (name == "kinematic") return BodyType::Kinematic;
    return BodyType::Dynamic;
}

// ---- Body ----

BodyType Body::type() const {
    switch (body_->GetType()) {
        case b2_staticBody: return BodyType::Static;
        case b2_kinematicBody: return BodyType::Kinematic;
        case b2_dynamicBody: return BodyType::Dynamic;
    }
    return BodyType::Dynamic;
}

void Body::setType(BodyType type) {
    body_->SetType(toBox2d(type));
    body_->SetAwake(true);
}

bool Body::isActive() const { return body_->IsEnabled(); }
void Body::setActive(bool active) { body_->SetEnabled(active); }
bool Body::isBullet() const { return body_->IsBullet(); }
void Body::setBullet(bool bullet) { body_->SetBullet(bullet); }

void Body::applyForce(double fx, double fy, double atX, double atY) {
    body_->ApplyForce(b2Vec2(float(fx), float(fy)), toMetres(atX, atY), true);
}

void Body::setLinearVelocity(double vx, double vy) { body_->SetLinearVelocity(toMetres(vx, vy)); }

Point Body::linearVelocity() const {
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre};
}


double Body::mass() const { return body_->GetMass(); }

Body::~Body() {
    if (!world_ || !world_->world_) return;
    world_->forget(body_);
    world_->world_->DestroyBody(body_);
}

// ---- PhysicsWorld ----

struct PhysicsWorld::Impl : b2ContactListener {
    // A contact as Box2D reported it, held until the step is over. Its objects are held
    // in `pinned` so that the other side of a contact can still be named after it was removed.
    struct Contact {
        ContactKind kind;
        DisplayObject *a, *b;
        std::uint64_t serialA, serialB;
        float force, friction;
    };

    void BeginContact(b2Contact* contact) override { record(ContactKind::Began, contact, 0, 0); }
    void EndContact(b2Contact* contact) override { record(ContactKind::Ended, contact, 0, 0); }
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
        float force = 0, friction = 0;
        for (int i = 0; i < impulse->count; ++i) {
            force = std::max(force, impulse->normalImpulses[i]);
            friction = std::max(friction, std::abs(impulse->tangentImpulses[i]));
        }
        record(ContactKind::PostSolve, contact, force, friction);
    }

    // Every contact is held, also those whose objects have no listener now: a listener
    // that runs before its turn may add one.
    void record(ContactKind kind, b2Contact* contact, float force, float friction) {
        if (!recording) return;
        Body& a = *bodyOf(contact->GetFixtureA()->GetBody());
        Body& b = *bodyOf(contact->GetFixtureB()->GetBody());
        // An object that is being destroyed can no longer be named.
        if (!pin(a) || !pin(b)) return;
        pending.push_back({kind, a.owner_, b.owner_, a.serial_, b.serial_, force, friction});
    }

    // Holds the object of a body named in `pending`: once per body and round, not once per
    // contact. False for an object that is being destroyed.
    bool pin(Body& body) {
        if (body.pinRound_ == pinRound) return true;
        try {
            // One reference count step, where locking a copy of the weak reference takes three.
            pinned.push_back(body.owner_->shared_from_this());
        } catch (const std::bad_weak_ptr&) {
            return false;
        }
        body.pinRound_ = pinRound;
        return true;
    }
    // Lets the pinned objects go, which may destroy some: whatever they report meanwhile
    // is pinned anew for the next round.
    void releasePins() {
        ++pinRound;
        auto released = std::move(pinned);
        pinned.clear();
        released.clear();
        if (pinned.empty()) pinned = std::move(released);  // keeps the storage
    }

    // Each body with its object, their poses as the world last left them: a difference
    // means the game moved the object, or the body moved. Kept in one run apart from the
    // bodies, oldest first, for the passes over every body before and after each step.
    struct Follower {
        Follower(b2Body* body, DisplayObject* object) : body(body), object(object) { remember(); }
        // Takes both poses as they stand now.
        void remember() {
            x = object->x;
            y = object->y;
            rotation = object->rotation;
            px = body->GetPosition().x;
            py = body->GetPosition().y;
            angle = body->GetAngle();
        }
        b2Body* body;
        DisplayObject* object;
        double x, y, rotation;
        float px, py, angle;
    };
    std::vector<Follower> followers;

    std::vector<Contact> pending;
    std::vector<std::shared_ptr<DisplayObject>> pinned;
    std::uint64_t pinRound = 1;
    bool delivering = false;
    std::uint64_t nextSerial = 1;
    std::uint64_t generation = 0;  // changes when every body is dropped: a delivery under way ends
    bool recording = true;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 9.8f))), impl_(std::make_unique<Impl>()) {
    world_->SetContactListener(impl_.get());
}

PhysicsWorld::~PhysicsWorld() {
    dropAllBodies();
    world_.reset();
}

void PhysicsWorld::start(bool noSleeping) {
    world_->SetAllowSleeping(!noSleeping);
    running_ = true;
}

void PhysicsWorld::pause() { running_ = false; }

void PhysicsWorld::stop() {
    running_ = false;
    dropAllBodies();
}

void PhysicsWorld::dropAllBodies() {
    impl_->recording = false;
    for (b2Body* b = world_->GetBodyList(); b;) {
        b2Body* next = b->GetNext();
        bodyOf(b)->owner_->body_.reset();
        b = next;
    }
    impl_->recording = true;
    impl_->pending.clear();
    ++impl_->generation;
    // A delivery under way lets them go when it ends: a listener still running may be theirs.
    if (!impl_->delivering) impl_->releasePins();
}

void PhysicsWorld::setGravity(double gx, double gy) { world_->SetGravity(b2Vec2(float(gx), float(gy))); }

bool PhysicsWorld::addBody(const std::shared_ptr<DisplayObject>& object, const BodyDef& def) {
    if (!object || object->body_ || object->isRemoved()) return false;
    if (!std::isfinite(def.density) || def.density < 0 || !std::isfinite(def.friction) || def.friction < 0 ||
        !std::isfinite(def.bounce) || def.bounce < 0 || !std::isfinite(def.radius) || def.radius < 0)
        return false;

    b2PolygonShape polygon;
    b2CircleShape circle;
    b2Shape* shape = nullptr;
    if (!def.shape.empty()) {
        const std::vector<b2Vec2> hull = convexHull(def.shape);
        if (hull.empty()) return false;
        polygon.Set(hull.data(), int(hull.size()));
        shape = &polygon;
    } else if (def.radius > 0) {
        circle.m_radius = float(def.radius / kUnitsPerMetre);
        shape = &circle;
    } else {
        const double w = std::abs(object->contentWidth()), h = std::abs(object->contentHeight());
        if (!(w / kUnitsPerMetre > b2_linearSlop && h / kUnitsPerMetre > b2_linearSlop)) return false;
        polygon.SetAsBox(float(w / 2 / kUnitsPerMetre), float(h / 2 / kUnitsPerMetre));
        shape = &polygon;
    }

    const Point c = object->center();
    b2BodyDef bodyDef;
    bodyDef.type = toBox2d(def.type);
    bodyDef.position = toMetres(c.x, c.y);
    bodyDef.angle = toRadians(object->rotation);
    b2Body* b = world_->CreateBody(&bodyDef);

    b2FixtureDef fixture;
    fixture.shape = shape;
    fixture.density = float(def.density);
    fixture.friction = float(def.friction);
    fixture.restitution = float(def.bounce);
    b->CreateFixture(&fixture);

    std::unique_ptr<Body> body(new Body(this, b, object.get(), impl_->nextSerial++));
    b->GetUserData().pointer = reinterpret_cast<uintptr_t>(body.get());
    impl_->followers.emplace_back(b, object.get());
    object->body_ = std::move(body);
    return true;
}

void PhysicsWorld::forget(b2Body* body) {
    // From the newest: on a stop they all go, newest first.
    auto& followers = impl_->followers;
    const auto it = std::find_if(followers.rbegin(), followers.rend(),
                                 [body](const Impl::Follower& f) { return f.body == body; });
    if (it != followers.rend()) followers.erase(std::next(it).base());
}

void PhysicsWorld::removeBody(DisplayObject* object) {
    if (object) object->body_.reset();
}

std::size_t PhysicsWorld::bodyCount() const { return std::size_t(world_->GetBodyCount()); }

void PhysicsWorld::forEachBody(const std::function<void(DisplayObject&, Body&)>& visit) const {
    // Taken first: the visitor may drop bodies, its own or others.
    std::vector<std::pair<std::shared_ptr<DisplayObject>, std::uint64_t>> objects;
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        const Body* body = bodyOf(b);
        if (auto object = body->owner_->weak_from_this().lock()) objects.emplace_back(std::move(object), body->serial_);
    }
    for (const auto& [object, serial] : objects)
        if (object->body_ && object->body_->serial_ == serial) visit(*object, *object->body_);
}

void PhysicsWorld::step() {
    if (!running_) return;
    moveBodiesOfMovedObjects();
    world_->Step(kStepSeconds, kVelocityIterations, kPositionIterations);
    followBodies();
    deliverEvents();
}

void PhysicsWorld::moveBodiesOfMovedObjects() {
    // Newest first, as Box2D lists its bodies: the order in which moved ones reach its broad phase.
    for (auto f = impl_->followers.rbegin(); f != impl_->followers.rend(); ++f) {
        const DisplayObject& o = *f->object;
        if (o.x == f->x && o.y == f->y && o.rotation == f->rotation) continue;
        const Point c = o.center();
        f->body->SetTransform(toMetres(c.x, c.y), toRadians(o.rotation));
        f->body->SetAwake(true);
        f->remember();
    }
}

void PhysicsWorld::followBodies() {
    for (auto f = impl_->followers.rbegin(); f != impl_->followers.rend(); ++f) {
        const b2Vec2 p = f->body->GetPosition();
        const float angle = f->body->GetAngle();
        // A body that did not move leaves its object exactly where the game put it.
        if (p.x == f->px && p.y == f->py && angle == f->angle) continue;
        DisplayObject& o = *f->object;
        o.rotation = toDegrees(angle);
        o.setCenter(p.x * kUnitsPerMetre, p.y * kUnitsPerMetre);
        f->remember();
    }
}

void PhysicsWorld::deliverEvents() {
    const std::uint64_t generation = impl_->generation;
    impl_->delivering = true;
    struct EndOfDelivery {
        Impl& impl;
        ~EndOfDelivery() {
            impl.pending.clear();
            impl.delivering = false;
            impl.releasePins();
        }
    } end{*impl_};
    auto has = [](const DisplayObject& object, std::uint64_t serial) {
        return !object.isRemoved() && object.body_ && object.body_->serial_ == serial;
    };
    // The listeners are taken out while they run rather than copied: one may add listeners,
    // which wait for the next event, or remove the object, whose listeners then go where
    // a removal sends them.
    auto callEach = [&](DisplayObject& self, auto& listeners, const auto& event) {
        auto running = std::move(listeners);
        listeners.clear();
        for (const auto& listener : running) {
            if (self.isRemoved() || generation != impl_->generation) break;
            listener(event);
        }
        if (self.isRemoved()) {
            if constexpr (std::is_same_v<decltype(running), std::vector<CollisionHandler>>)
                display::detail::releaseLater(nullptr, std::move(running), {});
            else
                display::detail::releaseLater(nullptr, {}, std::move(running));
            return;
        }
        for (auto& added : listeners) running.push_back(std::move(added));
        listeners = std::move(running);
    };
    auto listens = [](const DisplayObject& self, ContactKind kind) {
        return kind == ContactKind::PostSolve ? !self.postCollisionListeners_.empty()
                                              : !self.collisionListeners_.empty();
    };
    auto deliver = [&](const Impl::Contact& c, DisplayObject& self, std::uint64_t serial, DisplayObject& other) {
        if (!listens(self, c.kind) || !has(self, serial)) return;
        if (c.kind == ContactKind::PostSolve)
            callEach(self, self.postCollisionListeners_,
                     PostCollisionEvent{&self, other.shared_from_this(), c.force, c.friction});
        else
            callEach(self, self.collisionListeners_,
                     CollisionEvent{c.kind == ContactKind::Began ? "began" : "ended", &self, other.shared_from_this()});
    };
    // By index and by copy: listeners may drop bodies, which reports more contacts and may
    // move the list's storage.
    for (std::size_t i = 0; i < impl_->pending.size(); ++i) {
        const Impl::Contact& held = impl_->pending[i];
        // Most contacts have no listener of their kind on either side: passed over first.
        if (!listens(*held.a, held.kind) && !listens(*held.b, held.kind)) continue;
        const Impl::Contact c = held;
        deliver(c, *c.a, c.serialA, *c.b);
        if (generation != impl_->generation) return;
        deliver(c, *c.b, c.serialB, *c.a);
        if (generation != impl_->generation) return;
    }
}

}  // namespace osk
