/*
 * Shows one image of a list by handing its file name to the ImageRect base; frames count from 1,
 * so frame 3 is frames_[2].
 */
#include "platform/display/framesprite.h"

namespace osk {

FrameSprite::FrameSprite(std::vector<std::string> frames, double width, double height)
    : ImageRect(frames.empty() ? std::string() : frames.front(), width, height), frames_(std::move(frames)) {}

void FrameSprite::stopAtFrame(int n) {
    if (n < 1 || n > frameCount()) return;
    current_ = n;
    setFile(frames_[static_cast<std::size_t>(n - 1)]);
}

}  // namespace osk
