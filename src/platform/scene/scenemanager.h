// Scenes by name. A scene's create() ("new") builds it and returns its group, which the
// manager shows in its view; clean() is called when the scene is left, before its group
// is removed. Switches are queued and applied after the current frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/displayobject.h"

namespace osk {

class Scene {
public:
    virtual ~Scene() = default;
    virtual GroupPtr create() = 0;
    virtual void clean() {}
    // The scene's state for the runner's `state` command.
    virtual nlohmann::json state() const { return nlohmann::json::object(); }
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class SceneManager {
public:
    SceneManager();
    void registerScene(const std::string& name, SceneFactory factory);
    bool hasScene(const std::string& name) const;
    // Queues a switch; while one is queued, later ones are ignored. An unknown name prints a
    // clear message on stderr and changes nothing.
    void gotoScene(const std::string& name);
    // Applies a queued switch: the current scene's clean(), removal of its group, then
    // the new scene's create(). Called by the engine after each frame.
    void applyPending();
    // Leaves the current scene without entering another (shutdown, tests).
    void leaveCurrent();

    const std::string& currentName() const { return currentName_; }
    // How many scenes have been entered: a drawing that sees it change knows the scene did.
    std::uint64_t entered() const { return entered_; }
    Scene* current() const { return current_.get(); }
    GroupPtr view() const { return view_; }

private:
    std::map<std::string, SceneFactory> factories_;
    std::unique_ptr<Scene> current_;
    GroupPtr currentGroup_;
    std::string currentName_;
    std::string pending_;
    std::uint64_t entered_ = 0;
    GroupPtr view_;
};

}  // namespace osk
