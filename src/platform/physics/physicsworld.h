// The rigid-body world over Box2D. Bodies are attached to display objects, which follow
// them after each step. Everything here is in content units and degrees; the scale to
// metres (kUnitsPerMetre) stays inside. Gravity, densities and forces are in the world's
// own units: metres per second squared, kilograms per square metre, newtons.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/displayobject.h"

class b2World;
class b2Body;

namespace osk {

constexpr double kUnitsPerMetre = 30.0;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

enum class BodyType { Static, Dynamic, Kinematic };
const char* bodyTypeName(BodyType type);  // "static", "dynamic", "kinematic"
// The type a name stands for; any other name is dynamic.
BodyType bodyTypeFrom(std::string_view name);

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    double density = 1;
    double friction = 0.3;
    double bounce = 0;
    // A convex polygon, x and y in turn, relative to the object's box centre; or a
    // circle when radius > 0; or, when both are empty, the object's box.
    std::vector<double> shape{};
    double radius = 0;
};

// The body of one display object. Changes made inside a collision callback take effect
// after the step.
class Body {
public:
    BodyType type() const;
    void setType(BodyType type);
    bool isActive() const;
    void setActive(bool active);
    bool isBullet() const;
    void setBullet(bool bullet);
    void applyForce(double fx, double fy, double atX, double atY);  // point in content units
    void setLinearVelocity(double vx, double vy);    // content units per second
    Point linearVelocity() const;                    // content units per second
    double mass() const;

    b2Body* box2d() const { return body_; }
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

private:
    friend class PhysicsWorld;
    Body(class PhysicsWorld* world, b2Body* body, DisplayObject* owner, std::uint64_t serial)
        : world_(world), body_(body), owner_(owner), serial_(serial) {}

    class PhysicsWorld* world_;
    b2Body* body_;
    DisplayObject* owner_;      // owns this body
    std::uint64_t serial_;      // tells a re-added body from the one an event was about
    std::uint64_t pinRound_ = 0;  // the world's round in which it last held the owner
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();

    // Starts or resumes stepping; noSleeping keeps every body awake.
    void start(bool noSleeping = false);
    void pause();
    // Stops stepping and drops every body.
    void stop();
    bool isRunning() const { return running_; }
    void setGravity(double gx, double gy);  // (0, 9.8) until set
    void setDrawMode(const std::string& mode) { drawMode_ = mode; }
    const std::string& drawMode() const { return drawMode_; }

    // Attaches a body at the object's box centre and rotation. Returns false (and adds
    // nothing) for an object that has a body already, was removed, or has a bad shape.
    bool addBody(const std::shared_ptr<DisplayObject>& object, const BodyDef& def);
    // Drops the object's body; nothing for an object without one. Safe from a listener.
    void removeBody(DisplayObject* object);

    // One fixed step of 1/30 s when running: objects moved by the game move their bodies
    // first; then the step; then objects follow their bodies; then the collision events,
    // in the order Box2D reported them, go to objects that still have that body. Objects
    // follow before the listeners run so that what a listener sets is kept, not overwritten.
    void step();
    std::size_t bodyCount() const;
    // Every body with its object, newest first. The visitor may drop bodies.
    void forEachBody(const std::function<void(DisplayObject&, Body&)>& visit) const;

    b2World* box2d() const { return world_.get(); }

private:
    friend class Body;
    struct Impl;
    enum class ContactKind { Began, Ended, PostSolve };
    void forget(b2Body* body);
    void moveBodiesOfMovedObjects();
    void followBodies();
    void deliverEvents();
    void dropAllBodies();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Impl> impl_;
    bool running_ = false;
    std::string drawMode_ = "normal";
};

}  // namespace osk
