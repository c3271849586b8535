// The built images and sounds: every image at its manifest size (plain and @2x), every
// sound a clean 44.1 kHz 16-bit WAV of a sensible length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The build passes this directory in as a macro; the image and sound tests both look up their
// files in it.
const fs::path resourceDir = OSKAMIR_RESOURCE_DIR;
// This file lives at tests/assets/ in the source tree; the manifest sits beside the SVGs.
const fs::path manifestPath = fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets/art/manifest.txt";

struct ImageSize {
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Text from a # onwards is cut first, then a line counts only if it yields a name and two numbers,
// so blank and comment lines drop out. A manifest that cannot be opened gives an empty list, which
// the image test rejects.
std::vector<ImageSize> readManifest() {
    std::ifstream in(manifestPath);
    std::vector<ImageSize> images;
    std::string line;
    while (std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        ImageSize image;
        if (fields >> image.name >> image.width >> image.height) images.push_back(image);
    }
    return images;
}

// A file that cannot be opened gives no bytes; the length checks in pngSize and readWav then turn
// that into nullopt.
std::vector<unsigned char> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The caller makes sure that four bytes exist from `at`. Each byte is widened to unsigned before
// shifting, so a high top byte cannot reach an int's sign bit. Bytes 00 00 01 E0 give 480.
std::uint32_t bigEndian32(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
// The lowest byte comes first here, as WAV stores numbers: 44 AC 00 00 gives 44100.
std::uint32_t littleEndian32(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 | std::uint32_t{b[at + 3]} << 24;
}
std::uint16_t littleEndian16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Width and height from a PNG's IHDR chunk, which the format puts first.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(const fs::path& path) {
    auto bytes = readBytes(path);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature (8), the chunk's length and type (4 each), then width and
    // height (4 each), so the reads at 16 and 20 stay inside.
    if (bytes.size() < 24 || !std::equal(std::begin(signature), std::end(signature), bytes.begin())) return std::nullopt;
    if (std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") return std::nullopt;
    return std::pair{bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
}

// Swaps the name's last four characters, a dot and a three-letter extension, for the suffix and
// .png.
fs::path withSuffix(const std::string& name, const std::string& suffix) {
    return resourceDir / (name.substr(0, name.size() - 4) + suffix + ".png");
}

TEST(Images, EveryManifestImageIsRenderedAtItsSizeAndTwice) {
    auto images = readManifest();
    // Without this check an empty manifest would pass, as the loop would have nothing to test.
    ASSERT_FALSE(images.empty()) << "manifest not found or unreadable at " << manifestPath;
    for (const auto& image : images) {
        for (std::uint32_t scale : {1u, 2u}) {
            fs::path file = withSuffix(image.name, scale == 1 ? "" : "@2x");
            auto size = pngSize(file);
            ASSERT_TRUE(size) << file << " is missing or no PNG";
            EXPECT_EQ(size->first, image.width * scale) << file;
            EXPECT_EQ(size->second, image.height * scale) << file;
        }
    }
}

// Samples of all channels stay interleaved in one list, so its size is frames times channels.
struct Wav {
    std::uint16_t format = 0, channels = 0, bitsPerSample = 0;
    std::uint32_t sampleRate = 0;
    std::vector<std::int16_t> samples;
};

// Walks the RIFF chunks in file order, skipping unknown ones, and needs both a format and a data
// chunk. The samples are read as 16-bit whatever the format says; the test checks bitsPerSample
// itself.
std::optional<Wav> readWav(const fs::path& path) {
    auto bytes = readBytes(path);
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        return std::nullopt;
    Wav wav;
    bool haveFormat = false, haveData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        std::size_t length = littleEndian32(bytes, at + 4);
        std::size_t body = at + 8;
        // A chunk that claims more bytes than the file holds makes the whole file invalid, which
        // also keeps the reads below in range.
        if (body + length > bytes.size()) return std::nullopt;
        if (id == "fmt " && length >= 16) {
            wav.format = littleEndian16(bytes, body);
            wav.channels = littleEndian16(bytes, body + 2);
            wav.sampleRate = littleEndian32(bytes, body + 4);
            wav.bitsPerSample = littleEndian16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // The i + 1 bound leaves out a lone last byte when the length is odd.
            for (std::size_t i = body; i + 1 < body + length; i += 2)
                wav.samples.push_back(static_cast<std::int16_t>(littleEndian16(bytes, i)));
            haveData = true;
        }
        // RIFF pads odd chunks to an even size without counting the pad: a length of 5 moves 6
        // bytes past the body. Without this, the next header would be read one byte early.
        at = body + length + (length & 1);
    }
    if (!haveFormat || !haveData) return std::nullopt;
    return wav;
}

struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
};

// GoogleTest finds this by overload and shows the sound's name in place of the struct's raw bytes.
void PrintTo(const SoundCase& sound, std::ostream* out) { *out << sound.name; }

class Sounds : public testing::TestWithParam<SoundCase> {};

TEST_P(Sounds, IsCleanPcmOfItsLength) {
    const auto& sound = GetParam();
    auto wav = readWav(resourceDir / (std::string(sound.name) + ".wav"));
    ASSERT_TRUE(wav) << sound.name << ".wav is missing or no WAV";
    EXPECT_EQ(wav->format, 1) << "PCM";
    EXPECT_EQ(wav->sampleRate, 44100u);
    EXPECT_EQ(wav->bitsPerSample, 16);
    // These two must stop the test, as the code below divides by the channel count and reads the
    // first and last sample.
    ASSERT_GE(wav->channels, 1);
    ASSERT_FALSE(wav->samples.empty());

    // 88200 samples in 2 channels at 44100 Hz make 1 second.
    double seconds = static_cast<double>(wav->samples.size()) / wav->channels / wav->sampleRate;
    EXPECT_GE(seconds, sound.minSeconds);
    EXPECT_LE(seconds, sound.maxSeconds);

    int peak = 0;
    // Widened to int first, since 32768, the magnitude of the lowest sample, does not fit in 16
    // bits. A sample at either limit therefore fails the clipping check.
    for (std::int16_t v : wav->samples) peak = std::max(peak, std::abs(int{v}));
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(peak, 3000) << "nearly silent";
    // Faded at both ends: no click where playback starts or stops.
    EXPECT_LT(std::abs(int{wav->samples.front()}), 330);
    // 330 is about 1% of the 16-bit full scale.
    EXPECT_LT(std::abs(int{wav->samples.back()}), 330);
}

// The last argument names each case after its sound, so a failure reads as
// All/Sounds.IsCleanPcmOfItsLength/impact; GoogleTest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(All, Sounds,
                         testing::Values(SoundCase{"tapsound", 0.02, 1.0}, SoundCase{"blastoff", 0.1, 2.0},
                                         SoundCase{"ghostpoof", 0.1, 2.0}, SoundCase{"monsterpoof", 0.1, 2.0},
                                         SoundCase{"impact", 0.05, 1.0}, SoundCase{"wee", 0.2, 2.0},
                                         SoundCase{"newround", 0.1, 2.0}, SoundCase{"youwin", 0.5, 4.0},
                                         SoundCase{"youlose", 0.5, 4.0}, SoundCase{"theme", 20.0, 40.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
