// Synthesises the game's sounds as WAV files (44.1 kHz, 16-bit, mono) at build time.
// Every sound is made from oscillators, noise and filters here, faded at both ends
// and normalised below full scale, so the same build always writes the same files.
//
//   oskamir-synth OUTDIR NAME...    writes OUTDIR/NAME.wav for each NAME

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 44100;
constexpr double twoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<float>;

Samples silence(double seconds) {
    return Samples(static_cast<std::size_t>(seconds * sampleRate), 0.0F);
}

double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Chamberlin state-variable filter; cutoff may change every sample for sweeps.
class Filter {
public:
    explicit Filter(double resonance) : damping_(1.0 / resonance) {}
    void step(double input, double cutoffHz) {
        double f = 2.0 * std::sin(std::numbers::pi * std::min(cutoffHz, sampleRate / 6.0) / sampleRate);
        low_ += f * band_;
        double high = input - low_ - damping_ * band_;
        band_ += f * high;
    }
    double low() const { return low_; }
    double band() const { return band_; }

private:
    double damping_;
    double low_ = 0.0;
    double band_ = 0.0;
};

// An oscillator that keeps its phase, so its pitch can glide without clicks.
class Oscillator {
public:
    double sine(double hz) { return std::sin(twoPi * advance(hz)); }
    double saw(double hz) { return 2.0 * advance(hz) - 1.0; }
    double triangle(double hz) { return 1.0 - 4.0 * std::abs(advance(hz) - 0.5); }
    double square(double hz, double duty = 0.5) { return advance(hz) < duty ? 1.0 : -1.0; }

private:
    double advance(double hz) {
        double now = phase_;
        phase_ = std::fmod(phase_ + hz / sampleRate, 1.0);
        return now;
    }
    double phase_ = 0.0;
};

double lerp(double a, double b, double t) { return a + (b - a) * t; }
// Exponential glide: perceptually even for pitch and cutoff sweeps.
double glide(double from, double to, double t) { return from * std::pow(to / from, t); }
double decay(double seconds, double halfLife) { return std::pow(0.5, seconds / halfLife); }

// Attack then exponential decay; the usual envelope of a plucked or struck sound.
double pluck(double seconds, double attack, double halfLife) {
    if (seconds < attack) return seconds / attack;
    return decay(seconds - attack, halfLife);
}

void mixInto(Samples& out, const Samples& in, double atSeconds, double gain = 1.0) {
    auto start = static_cast<std::size_t>(atSeconds * sampleRate);
    if (out.size() < start + in.size()) out.resize(start + in.size(), 0.0F);
    for (std::size_t i = 0; i < in.size(); ++i) out[start + i] += static_cast<float>(in[i] * gain);
}

// Short fades at both ends keep every sound free of clicks where it starts and stops.
void fade(Samples& s, double inSeconds, double outSeconds) {
    auto fadeIn = std::min(s.size(), static_cast<std::size_t>(inSeconds * sampleRate));
    auto fadeOut = std::min(s.size(), static_cast<std::size_t>(outSeconds * sampleRate));
    for (std::size_t i = 0; i < fadeIn; ++i) s[i] *= static_cast<float>(i) / fadeIn;
    for (std::size_t i = 0; i < fadeOut; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / fadeOut;
}

void normalise(Samples& s, double peak) {
    float loudest = 0.0F;
    for (float v : s) loudest = std::max(loudest, std::abs(v));
    if (loudest <= 0.0F) return;
    float gain = static_cast<float>(peak) / loudest;
    for (float& v : s) v *= gain;
}

// Renders `seconds` of sound from a function of the time since its start.
Samples render(double seconds, const std::function<double(double)>& voice) {
    Samples out = silence(seconds);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(voice(static_cast<double>(i) / sampleRate));
    return out;
}

// ---- instruments shared by the jingles and the theme ---------------------------------

// A soft mallet: sine with a quickly fading overtone, like a small marimba.
Samples mallet(double hz, double seconds, double ring = 0.16) {
    Oscillator body, overtone;
    return render(seconds, [&](double t) {
        return body.sine(hz) * pluck(t, 0.004, ring) + 0.35 * overtone.sine(hz * 4.0) * pluck(t, 0.002, 0.03);
    });
}

// A round plucked bass.
Samples bass(double hz, double seconds) {
    Oscillator tone;
    Filter lowpass(0.8);
    return render(seconds, [&](double t) {
        lowpass.step(tone.triangle(hz) + 0.3 * tone.square(hz, 0.3), glide(1800.0, 300.0, std::min(t / 0.2, 1.0)));
        return lowpass.low() * pluck(t, 0.006, 0.22);
    });
}

// A bright brass-like note with a little vibrato, for the fanfare.
Samples brass(double hz, double seconds) {
    Oscillator tone, wobble;
    Filter lowpass(1.2);
    return render(seconds, [&](double t) {
        double vibrato = 1.0 + 0.006 * wobble.sine(5.5) * std::min(t / 0.3, 1.0);
        double swell = std::min(t / 0.03, 1.0);
        lowpass.step(tone.saw(hz * vibrato), lerp(600.0, 3200.0, swell) * (0.7 + 0.3 * decay(t, 0.4)));
        double release = t > seconds - 0.08 ? (seconds - t) / 0.08 : 1.0;
        return lowpass.low() * swell * release;
    });
}

Samples hat(std::uint32_t seed) {
    Noise noise(seed);
    Filter filter(1.0);
    return render(0.05, [&](double t) {
        filter.step(noise.next(), 7000.0);
        return (noise.next() - filter.low()) * decay(t, 0.012);
    });
}

Samples kick() {
    Oscillator tone;
    return render(0.18, [&](double t) { return tone.sine(glide(140.0, 45.0, t / 0.18)) * decay(t, 0.05); });
}

// ---- the sounds ------------------------------------------------------------------------

// Button tap: a short, dry blip.
Samples tapSound() {
    Oscillator tone;
    Samples s = render(0.07, [&](double t) { return tone.sine(glide(1900.0, 1100.0, t / 0.07)) * decay(t, 0.015); });
    fade(s, 0.002, 0.01);
    normalise(s, 0.7);
    return s;
}

// Launch: a rising whoosh of filtered noise over a low push.
Samples blastoff() {
    Noise noise(11);
    Filter band(4.0);
    Oscillator thump;
    const double length = 0.6;
    Samples s = render(length, [&](double t) {
        double u = t / length;
        band.step(noise.next(), glide(300.0, 3000.0, u));
        double whoosh = band.band() * std::sin(std::numbers::pi * std::pow(u, 0.6));
        return whoosh + 0.6 * thump.sine(glide(90.0, 40.0, u)) * decay(t, 0.06);
    });
    fade(s, 0.005, 0.08);
    normalise(s, 0.8);
    return s;
}

// The ghost vanishing: a soft falling "bloop" inside a puff of breath.
Samples ghostPoof() {
    Noise noise(23);
    Filter lowpass(0.9);
    Oscillator tone, wobble;
    const double length = 0.5;
    Samples s = render(length, [&](double t) {
        double u = t / length;
        lowpass.step(noise.next(), glide(4000.0, 300.0, u));
        double puff = lowpass.low() * pluck(t, 0.01, 0.07);
        double bloop = tone.sine(glide(700.0, 220.0, u) * (1.0 + 0.04 * wobble.sine(18.0))) * pluck(t, 0.015, 0.12);
        return 0.9 * puff + 0.6 * bloop;
    });
    fade(s, 0.003, 0.1);
    normalise(s, 0.75);
    return s;
}

// A monster breaking: a wet, wobbling pop that drops away.
Samples monsterPoof() {
    Noise noise(37);
    Filter body(3.0), splash(1.0);
    Oscillator tone, wobble;
    const double length = 0.55;
    Samples s = render(length, [&](double t) {
        double u = t / length;
        double hz = glide(520.0, 70.0, std::pow(u, 0.7)) * (1.0 + 0.12 * wobble.sine(24.0));
        body.step(tone.square(hz, 0.4), hz * 3.0);
        splash.step(noise.next(), glide(5000.0, 500.0, u));
        return 0.8 * body.low() * pluck(t, 0.004, 0.14) + 0.5 * splash.low() * decay(t, 0.05);
    });
    fade(s, 0.002, 0.1);
    normalise(s, 0.8);
    return s;
}

// The projectile striking something: a dull thud with a woody knock on top.
Samples impact() {
    Noise noise(41);
    Filter knock(6.0), grit(0.8);
    Oscillator thud;
    const double length = 0.28;
    Samples s = render(length, [&](double t) {
        knock.step(noise.next(), 420.0);
        grit.step(noise.next(), 2500.0);
        return thud.sine(glide(120.0, 50.0, t / length)) * decay(t, 0.045) + 0.7 * knock.band() * decay(t, 0.03) +
               0.3 * grit.low() * decay(t, 0.008);
    });
    fade(s, 0.001, 0.06);
    normalise(s, 0.85);
    return s;
}

// The ghost's cry in flight, a rising "wheee" sung through two vowel formants.
Samples wee() {
    Oscillator voice, wobble;
    Filter first(5.0), second(6.0);
    const double length = 0.85;
    Samples s = render(length, [&](double t) {
        double u = t / length;
        double hz = glide(380.0, 820.0, std::min(u / 0.5, 1.0)) * (1.0 + 0.02 * wobble.sine(7.0) * u);
        double source = voice.saw(hz);
        first.step(source, 320.0);
        second.step(source, 2400.0);
        double shape = std::min(t / 0.06, 1.0) * (u > 0.65 ? (1.0 - u) / 0.35 : 1.0);
        return (first.band() + 0.6 * second.band()) * shape;
    });
    fade(s, 0.01, 0.08);
    normalise(s, 0.7);
    return s;
}

// A new round: three quick rising notes.
Samples newRound() {
    Samples s = silence(0.5);
    const int notes[] = {79, 83, 86};  // G5 B5 D6
    for (int i = 0; i < 3; ++i) mixInto(s, mallet(midiToHz(notes[i]), 0.3), 0.07 * i, 0.6);
    s.resize(static_cast<std::size_t>(0.5 * sampleRate));
    fade(s, 0.002, 0.12);
    normalise(s, 0.75);
    return s;
}

// A won level: a short fanfare climbing to a held major chord.
Samples youWin() {
    Samples s = silence(2.1);
    const int climb[] = {62, 66, 69};  // D4 F#4 A4
    for (int i = 0; i < 3; ++i) mixInto(s, brass(midiToHz(climb[i]), 0.16), 0.13 * i, 0.5);
    for (int note : {74, 69, 66, 62}) mixInto(s, brass(midiToHz(note), 1.5), 0.42, 0.3);  // D major
    for (int i = 0; i < 4; ++i) mixInto(s, mallet(midiToHz(86 + (i % 2) * 4), 0.4), 0.42 + 0.12 * i, 0.25);
    s.resize(static_cast<std::size_t>(2.1 * sampleRate));
    fade(s, 0.003, 0.35);
    normalise(s, 0.8);
    return s;
}

// A lost level: a falling "wah wah wah waaah" through a closing filter.
Samples youLose() {
    Samples s = silence(2.3);
    const struct { int note; double start, length; } steps[] = {{55, 0.0, 0.32}, {54, 0.36, 0.32}, {53, 0.72, 0.32}, {52, 1.08, 1.1}};
    for (const auto& step : steps) {
        Oscillator voice, wobble;
        Filter wah(3.0);
        double hz = midiToHz(step.note);
        Samples note = render(step.length, [&](double t) {
            double u = t / step.length;
            double vibrato = step.length > 0.5 ? 1.0 + 0.018 * wobble.sine(6.0) * std::min(t / 0.3, 1.0) : 1.0;
            wah.step(voice.saw(hz * vibrato), lerp(1500.0, 350.0, u) * (0.8 + 0.2 * std::sin(twoPi * 3.0 * t)));
            return wah.low() * std::min(t / 0.03, 1.0) * (1.0 - std::pow(u, 4.0));
        });
        mixInto(s, note, step.start, 0.7);
    }
    s.resize(static_cast<std::size_t>(2.3 * sampleRate));
    fade(s, 0.003, 0.3);
    normalise(s, 0.8);
    return s;
}

// The menu theme: a bouncy tune in D minor over an oom-pah bass, 16 bars at 132 beats
// a minute (about 30 seconds), ending on a ringing chord.
Samples theme() {
    const double beat = 60.0 / 132.0;
    struct Note { int pitch; double beats; };  // pitch 0 is a rest
    const std::vector<std::vector<Note>> a = {
        {{69, .5}, {74, .5}, {77, .5}, {76, .5}, {74, 1}, {69, 1}},                // Dm
        {{70, .5}, {74, .5}, {77, .5}, {74, .5}, {70, 1}, {65, 1}},                // Bb
        {{67, .5}, {70, .5}, {74, .5}, {72, .5}, {70, .5}, {69, .5}, {67, 1}},     // Gm
        {{69, .5}, {73, .5}, {76, .5}, {73, .5}, {69, 2}},                         // A
    };
    const std::vector<std::vector<Note>> b = {
        {{74, .5}, {77, .5}, {81, 1}, {79, .5}, {77, .5}, {76, 1}},                // Dm
        {{77, .5}, {74, .5}, {70, 1}, {72, .5}, {74, .5}, {77, 1}},                // Bb
        {{79, .5}, {77, .5}, {76, .5}, {74, .5}, {73, 1}, {76, 1}},                // Gm, A
        {{74, 3}, {0, 1}},                                                          // Dm
    };
    const std::vector<std::vector<Note>> c = {
        {{72, .5}, {77, .5}, {81, .5}, {77, .5}, {72, 1}, {69, 1}},                // F
        {{72, .5}, {76, .5}, {79, .5}, {76, .5}, {72, 1}, {67, 1}},                // C
        {{74, .5}, {77, .5}, {81, .5}, {77, .5}, {74, .5}, {76, .5}, {77, 1}},     // Dm
        {{76, .5}, {73, .5}, {69, .5}, {73, .5}, {76, 2}},                         // A
    };
    // Bass roots and fifths per bar, two per half bar (beats 1-2 and 3-4).
    const std::vector<std::pair<int, int>> chordsAB = {{38, 45}, {34, 41}, {43, 50}, {45, 52}, {38, 45}, {34, 41}, {43, 45}, {38, 45}};
    const std::vector<std::pair<int, int>> chordsCB = {{41, 48}, {36, 43}, {38, 45}, {45, 52}, {38, 45}, {34, 41}, {43, 45}, {38, 45}};

    std::vector<std::vector<Note>> melody;
    for (const auto* part : {&a, &b, &c, &b})
        for (const auto& bar : *part) melody.push_back(bar);

    Samples out = silence(16 * 4 * beat + 2.0);
    for (std::size_t bar = 0; bar < melody.size(); ++bar) {
        double barStart = static_cast<double>(bar) * 4 * beat;
        double at = barStart;
        for (const Note& note : melody[bar]) {
            if (note.pitch != 0) {
                double length = std::max(note.beats * beat, 0.35);
                mixInto(out, mallet(midiToHz(note.pitch), length + 0.2), at, 0.45);
                mixInto(out, mallet(midiToHz(note.pitch + 12), length), at, 0.08);
            }
            at += note.beats * beat;
        }
        const auto& chords = bar < 8 ? chordsAB : chordsCB;
        auto [root, fifth] = chords[bar % 8];
        bool last = bar + 1 == melody.size();
        for (int step = 0; step < 4; ++step) {
            int pitch = step % 2 == 0 ? root : fifth;
            if (last && step > 0) break;
            mixInto(out, bass(midiToHz(pitch), last ? 2.0 : beat * 0.9), barStart + step * beat, 0.55);
            if (!last) {
                mixInto(out, hat(static_cast<std::uint32_t>(bar * 4 + step + 1)), barStart + (step + 0.5) * beat, 0.12);
                if (step % 2 == 0) mixInto(out, kick(), barStart + step * beat, 0.35);
            }
        }
        if (last) {
            for (int note : {62, 65, 69, 74}) mixInto(out, mallet(midiToHz(note), 2.0, 0.5), barStart + beat, 0.25);
        }
    }
    out.resize(static_cast<std::size_t>((16 * 4 * beat + 0.8) * sampleRate));
    fade(out, 0.01, 1.2);
    normalise(out, 0.8);
    return out;
}

bool writeWav(const std::string& path, const Samples& samples) {
    std::ofstream file(path, std::ios::binary);
    if (!file) return false;
    auto put16 = [&](std::uint16_t v) { file.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); };
    auto put32 = [&](std::uint32_t v) { put16(static_cast<std::uint16_t>(v & 0xFFFF)); put16(static_cast<std::uint16_t>(v >> 16)); };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    file.write("RIFF", 4);
    put32(36 + dataBytes);
    file.write("WAVEfmt ", 8);
    put32(16);
    put16(1);               // PCM
    put16(1);               // mono
    put32(sampleRate);
    put32(sampleRate * 2);  // bytes per second
    put16(2);               // bytes per frame
    put16(16);              // bits per sample
    file.write("data", 4);
    put32(dataBytes);
    for (float v : samples) {
        auto value = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0F, 1.0F) * 32767.0F));
        put16(static_cast<std::uint16_t>(value));
    }
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    const std::map<std::string, Samples (*)()> sounds = {
        {"tapsound", tapSound}, {"blastoff", blastoff}, {"ghostpoof", ghostPoof}, {"monsterpoof", monsterPoof},
        {"impact", impact},     {"wee", wee},           {"newround", newRound},   {"youwin", youWin},
        {"youlose", youLose},   {"theme", theme},
    };
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR NAME...\n", argv[0]);
        return 2;
    }
    const std::string outDir = argv[1];
    for (int i = 2; i < argc; ++i) {
        auto found = sounds.find(argv[i]);
        if (found == sounds.end()) {
            std::fprintf(stderr, "oskamir-synth: no sound named '%s'\n", argv[i]);
            return 1;
        }
        const std::string path = outDir + "/" + found->first + ".wav";
        if (!writeWav(path, found->second())) {
            std::fprintf(stderr, "oskamir-synth: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
