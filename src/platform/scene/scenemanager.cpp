#include "platform/scene/scenemanager.h"

#include <iostream>

#include "platform/display/display.h"
#include "platform/runtime/eventlog.h"

namespace osk {

SceneManager::SceneManager() : view_(display::newGroup()) {}

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
    factories_[name] = std::move(factory);
}

bool SceneManager::hasScene(const std::string& name) const { return factories_.count(name) != 0; }

void SceneManager::gotoScene(const std::string& name) {
    if (!hasScene(name)) {
        std::cerr << "oskamir: there is no scene named \"" << name << "\"; staying in \"" << currentName_ << "\"\n";
        emitEvent("error", "unknown scene " + name);
        return;
    }
    // The first switch asked for wins: the scene being left is as good as gone, so a second
    // touch in the same frame must not redirect where the player already chose to go.
    if (pending_.empty()) pending_ = name;
}

void SceneManager::applyPending() {
    if (pending_.empty()) return;
    const std::string name = std::move(pending_);
    pending_.clear();
    leaveCurrent();

    current_ = factories_.at(name)();
    currentName_ = name;
    ++entered_;
    if (!current_) return;
    emitEvent("scene", name);
    currentGroup_ = current_->create();
    if (currentGroup_ && !currentGroup_->isRemoved()) view_->insert(currentGroup_);
}

void SceneManager::leaveCurrent() {
    if (!current_) return;
    // The scene cleans up while its group is still there, then the group goes.
    current_->clean();
    display::remove(currentGroup_);
    current_.reset();
    currentName_.clear();
}

}  // namespace osk
