// The loading screens: each shows "loading.png" for a second, then switches to the
// one scene it leads to. Every entry into the menu or a level passes through one.
#pragma once

#include <memory>
#include <string>

#include "platform/display/displayobject.h"
#include "platform/runtime/timers.h"
#include "platform/scene/scenemanager.h"

namespace osk::frontend {

class LoadingScreen : public Scene {
public:
    static constexpr double kShowMs = 1000;

    explicit LoadingScreen(std::string targetScene) : targetScene_(std::move(targetScene)) {}

    GroupPtr create() override;
    void clean() override;
    nlohmann::json state() const override;

private:
    std::string targetScene_;
    std::shared_ptr<ImageRect> loadingImage_;  // on the stage, above the scene's view
    TimerHandle switchTimer_;
};

}  // namespace osk::frontend
