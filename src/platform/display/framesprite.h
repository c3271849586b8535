// An image that shows one of a list of frames; the game picks the frame.
#pragma once

#include <string>
#include <vector>

#include "platform/display/displayobject.h"

namespace osk {

class FrameSprite : public ImageRect {
public:
    FrameSprite(std::vector<std::string> frames, double width, double height);
    int frameCount() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }  // 1-based
    // Shows frame n (1-based) and stays there; out-of-range frames are ignored.
    void stopAtFrame(int n);
    std::string typeName() const override { return "sprite"; }

private:
    std::vector<std::string> frames_;
    int current_ = 1;
};

}  // namespace osk
