// The main menu: music, the bobbing ghost, the score store, the Play button with its
// level select and the Info button with its disclaimer panel.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "level/bestscores.h"
#include "platform/audio/audio.h"
#include "platform/display/displayobject.h"
#include "platform/runtime/transitions.h"
#include "platform/scene/scenemanager.h"
#include "platform/widgets/button.h"
#include "scenes/scorestore.h"

namespace osk::frontend {

class MainMenu : public Scene {
public:
    GroupPtr create() override;
    void clean() override;
    nlohmann::json state() const override;

private:
    // How long an overlay's Close button stays hidden after the overlay opens.
    static constexpr double kCloseShowMs = 201;

    // The level-select overlay; made anew at every opening.
    struct LevelSelect {
        std::shared_ptr<Text> messageLine;
        std::array<std::shared_ptr<Button>, level::kLevelCount> buttons;
        std::array<std::shared_ptr<ImageRect>, level::kLevelCount> lockIcons;  // [0] stays empty
        std::shared_ptr<Button> closeButton;
    };
    struct InfoPanel {
        std::shared_ptr<Text> disclaimer;
        std::shared_ptr<ImageRect> image;
        std::shared_ptr<Button> closeButton;
    };

    void buildMenu();
    void bobGhost(double toY);
    std::shared_ptr<Rect> makeShade();

    void onPlayButton(const ButtonEvent& event);
    void onInfoButton(const ButtonEvent& event);
    void openInfoPanel();
    void closeInfoPanel(const ButtonEvent& event);

    // levelselect.cpp
    void openLevelSelect();
    void onLevelButton(int level, const ButtonEvent& event);
    void closeLevelSelect(const ButtonEvent& event);
    void enterLevel(Button& button, int level);

    // Shows a hidden object after ms; does nothing once the object has been removed.
    static void showAfter(const std::shared_ptr<DisplayObject>& object, double ms);
    // Fades an object to the overlays' alpha; silent once the object has been removed.
    static void fadeIn(const std::shared_ptr<DisplayObject>& object);
    std::shared_ptr<Button> makeButton(const std::string& image, double width, double height,
                                       const std::string& overImage, double overWidth, double overHeight,
                                       const std::string& id, std::function<void(const ButtonEvent&)> handler);

    GroupPtr menuGroup_;
    SoundId tapSound_ = 0;
    SoundId themeMusic_ = 0;
    std::shared_ptr<ImageRect> ghost_;
    TransitionHandle ghostBob_;
    TransitionHandle playMoveIn_;
    std::shared_ptr<Button> playButton_;
    std::shared_ptr<Button> infoButton_;
    bool levelSelectOpen_ = false;
    bool infoPanelOpen_ = false;
    SyncedScores syncedScores_;
    std::shared_ptr<Rect> shadeRect_;
    LevelSelect levelSelect_;
    InfoPanel infoPanel_;
};

}  // namespace osk::frontend
