// Sound: the recording backend behind the front.
#include "platform/audio/audio.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/eventcapture.h"

namespace osk {
namespace {

using test::EventCapture;

TEST(RecordingAudio, RecordsCallsAndReportsPlays) {
    EventCapture events;
    auto recording = std::make_unique<RecordingAudio>();
    // Taken before the move: ownership passes to audio, but the object stays where it is, so rec
    // can still be read.
    RecordingAudio& rec = *recording;
    Audio audio(std::move(recording));

    const SoundId tap = audio.loadSound("tapsound.wav");
    const SoundId theme = audio.loadStream("theme.ogg");
    EXPECT_NE(tap, 0);
    EXPECT_NE(theme, tap);
    audio.play(tap);
    audio.play(theme, -1);
    audio.play(0);  // no sound: nothing
    audio.pauseAll(true);
    audio.pauseAll(false);
    audio.stopAll();
    audio.dispose(tap);
    audio.dispose(tap);  // once only
    audio.dispose(0);
    audio.play(tap);     // disposed: silent
    // Two loads less one disposal leave the theme. The repeated disposal and the one of id 0 must
    // not lower the count again.
    EXPECT_EQ(rec.loadedCount(), 1u);

    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"load tapsound.wav", "load theme.ogg", "play tapsound.wav",
                                                    "play theme.ogg", "pause", "resume", "stop",
                                                    "dispose tapsound.wav"}));
    // Only plays that reach the backend are reported. The word depends on how the id was loaded:
    // "sound" from loadSound, "music" from loadStream.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"sound tapsound.wav", "music theme.ogg"}));
}

}  // namespace
}  // namespace osk
