// Sound through SDL_mixer on the dummy driver, including files that are missing and a
// machine without a device.
#include "platform/audio/mixeraudio.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/eventcapture.h"
#include "support/scopedenvironment.h"

namespace osk {
namespace {

using test::EventCapture;
using test::ScopedEnvironment;

// A 16-bit mono WAV of a short click.
void writeWav(const std::filesystem::path& file) {
    // 441 samples at 44100 a second last 10 ms and take 882 bytes.
    const std::uint32_t samples = 441, rate = 44100, bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes as they lie in memory, which is the order WAV wants on a little-endian
    // host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header and 882
    // of samples make 918.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, the rate, 88200 bytes a second, 2 bytes
    // a frame, 16 bits a sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // A square wave with a period of 50 samples, 25 high and 25 low, so about 882 Hz.
    for (std::uint32_t i = 0; i < samples; ++i) u16(std::uint16_t(i % 50 < 25 ? 8000 : -8000));
}

// Gives each test a folder holding one playable file. The process id in its name keeps test
// processes running side by side out of each other's folder.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("oskamir-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        writeWav(dir / "click.wav");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(MixerAudioTest, PlaysLoadedSoundsAndKeepsMissingOnesSilent) {
    EventCapture events;
    ::testing::internal::CaptureStderr();
    {
        // The inner scope destroys the Audio before the captured output is read, so complaints
        // made while closing count too.
        Audio audio(makeMixerAudio(dir.string()));
        const SoundId click = audio.loadSound("click.wav");
        const SoundId missing = audio.loadSound("nosuch.wav");
        const SoundId missingAgain = audio.loadSound("nosuch.wav");
        const SoundId stream = audio.loadStream("nosuch.ogg");
        // A missing file still gets a usable id, so callers need no special case for it.
        for (SoundId s : {click, missing, missingAgain, stream}) EXPECT_NE(s, 0);
        audio.play(click);
        audio.play(missing);
        audio.play(stream, -1);
        audio.pauseAll(true);
        audio.pauseAll(false);
        audio.stopAll();
        audio.dispose(click);
        // A second dispose and a play after it must do no harm. The event list at the end shows
        // that this last play is not recorded.
        audio.dispose(click);
        audio.dispose(missing);
        audio.play(click);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("click.wav"), std::string::npos) << err;
    // Each missing file is reported once, however often it is loaded.
    const auto first = err.find("nosuch.wav");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("nosuch.wav", first + 1), std::string::npos) << err;
    EXPECT_NE(err.find("nosuch.ogg"), std::string::npos) << err;
    // Three plays of live ids give three lines, the missing files included: the event tells what
    // was asked for, not what was heard.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"sound click.wav", "sound nosuch.wav", "music nosuch.ogg"}));
}

TEST_F(MixerAudioTest, WithoutADeviceStaysSilentAndSaysSoOnce) {
    struct Case {
        const char* driver;
        const char* device;  // a card no machine has, so the real driver fails everywhere
    };
    ::testing::internal::CaptureStderr();
    // The capture spans both drivers with two Audio objects each, so the message may come once for
    // the four of them, not once per object.
    for (const Case& c : {Case{"no-such-driver", nullptr}, Case{"alsa", "hw:57"}}) {
        // Outlives both Audio objects of the inner loop, so they open and close under the same
        // settings.
        ScopedEnvironment environment;
        environment.set("SDL_AUDIODRIVER", c.driver);
        environment.set("AUDIODEV", c.device);
        for (int i = 0; i < 2; ++i) {
            Audio audio(makeMixerAudio(dir.string()));
            const SoundId click = audio.loadSound("click.wav");
            EXPECT_NE(click, 0) << c.driver;
            audio.play(click);
            audio.pauseAll(true);
            audio.stopAll();
            audio.dispose(click);
        }
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    const auto said = err.find("without sound");
    ASSERT_NE(said, std::string::npos) << err;
    EXPECT_EQ(err.find("without sound", said + 1), std::string::npos) << err;
    EXPECT_EQ(err.find("click.wav"), std::string::npos) << "nothing is loaded without a device";
    // The sound library's own complaints stay off the console.
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
}

}  // namespace
}  // namespace osk
