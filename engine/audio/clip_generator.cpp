/*
 * Fills a float buffer by formula and turns it into an immutable mono clip. The make functions
 * share one path: frameCount sizes the buffer, samples are written in -1..1, and finish applies
 * level, fades and name. Recipes go through generate, which splits the text, checks the values and
 * calls the matching make function, or stops short of that when only a check is wanted. Recipes
 * refuse an out-of-range length, level, rate or frequency with a message, while direct calls clamp
 * them.
 */
#include "engine/audio/clip_generator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace hn {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kMaxSeconds = 600;  // a generated clip longer than this is a typo, not a sound

// Rounds to the nearest frame: 0.5 s at 44100 Hz is 22050 frames. The negated test also sends NaN
// to 0, and the cap keeps an infinite or huge length from asking for unbounded memory.
std::size_t frameCount(float seconds, int rate) {
    if (!(seconds > 0)) return 0;
    return std::size_t(std::llround(double(std::min(seconds, kMaxSeconds)) * rate));
}

int rateOf(const GenOptions& o) { return std::clamp(o.sampleRate, 1000, 192000); }

// Shortest text that reads back as the same double, independent of locale, so 440 becomes "440".
std::string fmtNum(double v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("?");
}

// Attack and release are measured separately, and where they overlap in a short clip both factors
// multiply. With 4 attack frames the factors are 0, 0.25, 0.5 and 0.75, and frame 4 is untouched;
// the release mirrors this, ending on an exact 0. A fade of 0 frames skips its loop, so there is
// no division by 0.
void envelopeInPlace(std::vector<float>& s, int rate, Envelope env) {
    const std::size_t n = s.size();
    const std::size_t a = std::min(n, frameCount(env.attack, rate));
    const std::size_t r = std::min(n, frameCount(env.release, rate));
    for (std::size_t i = 0; i < a; ++i) s[i] *= float(i) / float(a);
    for (std::size_t i = 0; i < r; ++i) s[n - 1 - i] *= float(i) / float(r);
}

std::shared_ptr<const AudioClip> finish(std::vector<float> s, const GenOptions& o, std::string fallbackName) {
    const float amp = std::clamp(o.amplitude, 0.0f, 1.0f);
    if (amp != 1.0f)
        for (float& v : s) v *= amp;
    envelopeInPlace(s, rateOf(o), o.envelope);
    return std::make_shared<const AudioClip>(o.name.empty() ? std::move(fallbackName) : o.name, rateOf(o), 1,
                                             std::move(s));
}

float waveAt(Waveform w, double phase) {  // phase in cycles, [0, 1)
    switch (w) {
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Saw:
            return float(2.0 * phase - 1.0);
        case Waveform::Sine:
            break;
    }
    return float(std::sin(kTwoPi * phase));
}

const char* waveName(Waveform w) {
    switch (w) {
        case Waveform::Square:
            return "square";
        case Waveform::Saw:
            return "saw";
        case Waveform::Sine:
            break;
    }
    return "sine";
}

// The whole text must be one finite number: "1.5x" leaves characters over, and "inf" parses but
// fails the last test. An empty text fails as well.
bool parseFloat(std::string_view s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

}  // namespace

std::shared_ptr<const AudioClip> makeTone(float frequency, float seconds, Waveform wave,
                                          const GenOptions& o) {
    const int rate = rateOf(o);
    std::vector<float> s(frameCount(seconds, rate));
    const double f = std::max(0.0f, frequency);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Phase comes from the index rather than a running sum, so rounding does not build up over
        // a long clip. For 441 Hz at a rate of 44100, one cycle is 100 samples: sample 50 sits at
        // phase 0.5, where a square wave turns to -1.
        const double cycles = f * double(i) / rate;
        s[i] = waveAt(wave, cycles - std::floor(cycles));
    }
    return finish(std::move(s), o,
                  "gen:tone:" + fmtNum(frequency) + ":" + fmtNum(seconds) + ":" + waveName(wave));
}

std::shared_ptr<const AudioClip> makeNoise(float seconds, std::uint32_t seed, const GenOptions& o) {
    std::vector<float> s(frameCount(seconds, rateOf(o)));
    // splitmix64: tiny, portable and the same on every platform, unlike std:: distributions.
    std::uint64_t state = seed;
    for (float& v : s) {
        // The state steps before it is mixed, so seed 0 works like the others.
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 53 bits fill a double's precision exactly, giving 0..1, which is then stretched
        // to -1..1.
        v = float(double(z >> 11) / double(1ull << 53) * 2.0 - 1.0);
    }
    return finish(std::move(s), o, "gen:noise:" + fmtNum(seconds) + ":" + std::to_string(seed));
}

std::shared_ptr<const AudioClip> makeSweep(float fromHz, float toHz, float seconds, const GenOptions& o) {
    const int rate = rateOf(o);
    std::vector<float> s(frameCount(seconds, rate));
    const double f0 = std::max(0.0f, fromHz), f1 = std::max(0.0f, toHz);
    const double span = double(std::max(seconds, 1e-6f));
    double phase = 0;  // integrated so the frequency glides without jumps
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = float(std::sin(kTwoPi * phase));
        const double t = double(i) / rate;
        // Each step adds the current frequency's share of a cycle. Multiplying frequency by time
        // instead would give the wrong pitch, since the frequency itself changes. From 100 to 300
        // Hz over 2 s, the step at 1 s uses 200 Hz.
        phase += (f0 + (f1 - f0) * std::min(1.0, t / span)) / rate;
        phase -= std::floor(phase);
    }
    return finish(std::move(s), o,
                  "gen:sweep:" + fmtNum(fromHz) + ":" + fmtNum(toHz) + ":" + fmtNum(seconds));
}

std::shared_ptr<const AudioClip> makeSilence(float seconds, const GenOptions& o) {
    return finish(std::vector<float>(frameCount(seconds, rateOf(o))), o, "gen:silence:" + fmtNum(seconds));
}

std::shared_ptr<const AudioClip> applyEnvelope(const AudioClip& clip, Envelope env) {
    std::vector<float> s = clip.samples();
    const std::size_t n = clip.frames();
    const std::size_t ch = std::size_t(clip.channels());
    const std::size_t a = std::min(n, frameCount(env.attack, clip.sampleRate()));
    const std::size_t r = std::min(n, frameCount(env.release, clip.sampleRate()));
    // Samples are interleaved, so all channels of a frame get the same factor and the stereo
    // balance holds.
    for (std::size_t i = 0; i < a; ++i)
        for (std::size_t c = 0; c < ch; ++c) s[i * ch + c] *= float(i) / float(a);
    for (std::size_t i = 0; i < r; ++i)
        for (std::size_t c = 0; c < ch; ++c) s[(n - 1 - i) * ch + c] *= float(i) / float(r);
    return std::make_shared<const AudioClip>(clip.name(), clip.sampleRate(), clip.channels(), std::move(s));
}

bool isGeneratorRecipe(std::string_view name) { return name.starts_with("gen:"); }

namespace {
// Shared by all successful checks, which test it for null and never look inside.
std::shared_ptr<const AudioClip> placeholder() {
    static const auto clip = std::make_shared<const AudioClip>("", 44100, 1, std::vector<float>{});
    return clip;
}

// Parses a recipe; builds the clip only when `build` (else a non-null placeholder says it is valid).
std::shared_ptr<const AudioClip> generate(std::string_view recipe, std::string* error, bool build) {
    auto fail = [&](std::string why) -> std::shared_ptr<const AudioClip> {
        if (error) *error = "bad clip recipe '" + std::string(recipe) + "': " + why;
        return nullptr;
    };
    if (!isGeneratorRecipe(recipe)) return fail("must start with gen:");
    std::vector<std::string_view> parts;
    // Splits at each colon and keeps empty pieces, so parts[0] exists even for "gen:". A trailing
    // colon adds an empty argument: "gen:noise:1:" fails on its empty seed.
    for (std::string_view rest = recipe.substr(4);;) {
        const std::size_t c = rest.find(':');
        parts.push_back(rest.substr(0, c));
        if (c == std::string_view::npos) break;
        rest.remove_prefix(c + 1);
    }
    const std::string_view kind = parts[0];

    // Positional arguments first, then key=value options.
    std::vector<std::string_view> args;
    GenOptions o;
    o.name = std::string(recipe);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view p = parts[i];
        const std::size_t eq = p.find('=');
        // A piece with '=' is an option wherever it stands; the rest are arguments in order. A
        // repeated option takes its last value.
        if (eq == std::string_view::npos) {
            args.push_back(p);
            continue;
        }
        const std::string_view key = p.substr(0, eq);
        float v;
        if (!parseFloat(p.substr(eq + 1), v))
            return fail("option '" + std::string(key) + "' is not a number");
        if (key == "a") {
            // Fades have no range check here; a negative one becomes 0 frames in frameCount.
            o.envelope.attack = v;
        } else if (key == "r") {
            o.envelope.release = v;
        } else if (key == "amp") {
            if (v < 0 || v > 1) return fail("amp must be within 0..1");
            o.amplitude = v;
        } else if (key == "rate") {
            if (v < 1000 || v > 192000) return fail("rate must be within 1000..192000 Hz");
            o.sampleRate = int(v);
        } else {
            return fail("unknown option '" + std::string(key) + "'");
        }
    }

    auto number = [&](std::size_t i, float& out) { return i < args.size() && parseFloat(args[i], out); };
    // Same limit as frameCount's cap, so a recipe that is too long is refused rather than silently
    // shortened.
    auto seconds = [&](std::size_t i, float& out) { return number(i, out) && out > 0 && out <= kMaxSeconds; };
    float a = 0, b = 0, c = 0;
    if (kind == "tone") {
        if (args.size() < 2 || args.size() > 3) return fail("expected gen:tone:<hz>:<seconds>[:wave]");
        if (!number(0, a) || a < 0) return fail("frequency must be a number >= 0");
        if (!seconds(1, b)) return fail("seconds must be within (0, 600]");
        Waveform w = Waveform::Sine;
        if (args.size() == 3) {
            if (args[2] == "square")
                w = Waveform::Square;
            else if (args[2] == "saw")
                w = Waveform::Saw;
            else if (args[2] != "sine")
                return fail("waveform must be sine, square or saw");
        }
        // Every check comes before this point, so a check-only call accepts exactly what a build
        // would.
        return build ? makeTone(a, b, w, o) : placeholder();
    }
    if (kind == "noise") {
        if (args.empty() || args.size() > 2) return fail("expected gen:noise:<seconds>[:seed]");
        if (!seconds(0, a)) return fail("seconds must be within (0, 600]");
        std::uint32_t seed = 1;
        if (args.size() == 2) {
            auto [p, ec] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), seed);
            if (ec != std::errc() || p != args[1].data() + args[1].size())
                return fail("seed must be an integer");
        }
        return build ? makeNoise(a, seed, o) : placeholder();
    }
    if (kind == "sweep") {
        if (args.size() != 3) return fail("expected gen:sweep:<fromHz>:<toHz>:<seconds>");
        if (!number(0, a) || !number(1, b) || a < 0 || b < 0) return fail("frequencies must be numbers >= 0");
        if (!seconds(2, c)) return fail("seconds must be within (0, 600]");
        return build ? makeSweep(a, b, c, o) : placeholder();
    }
    if (kind == "silence") {
        if (args.size() != 1 || !seconds(0, a)) return fail("expected gen:silence:<seconds>");
        return build ? makeSilence(a, o) : placeholder();
    }
    return fail("unknown generator '" + std::string(kind) + "'");
}
}  // namespace

std::shared_ptr<const AudioClip> generateClip(std::string_view recipe, std::string* error) {
    return generate(recipe, error, true);
}

bool checkClipRecipe(std::string_view recipe, std::string* error) { return generate(recipe, error, false) != nullptr; }

}  // namespace hn
