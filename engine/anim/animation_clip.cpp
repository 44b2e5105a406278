/*
 * Holds keyed tracks and time-ordered events, and answers what playback asks of them: where an
 * unwrapped time falls inside the clip, what a track is worth there, and which events a move in
 * time passes. Clips are built from JSON, from a short "gen:" recipe or by adding tracks and
 * events in code. A track's property string is parsed first, since its kind and channel decide how
 * many values each key must have. Reading JSON is lenient: a bad track or event is noted in
 * problems and dropped, and the rest of the clip stays usable.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/json_file.h"

namespace hn {

using json = nlohmann::json;

namespace {

// Position and colour letters share the same indices, so ".y" and ".g" both give 1. Anything but a
// single known letter gives -1, which callers treat as an error.
int channelOf(std::string_view s) {
    if (s.size() != 1) return -1;
    switch (s[0]) {
        case 'x':
        case 'r':
            return 0;
        case 'y':
        case 'g':
            return 1;
        case 'z':
        case 'b':
            return 2;
        case 'w':
        case 'a':
            return 3;
        default:
            return -1;
    }
}

// Empty parts are kept: "a::b" split on ':' gives "a", "" and "b", and an empty string gives one
// empty part, so parts[0] exists for any input. The parts are views into s, which has to outlive
// them.
std::vector<std::string_view> splitOn(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        parts.push_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return parts;
}

// Succeeds only when the whole text is consumed, so "1.5" passes and "1.5s" does not. out may be
// overwritten even on failure.
bool parseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    // std::from_chars for floats is not in every standard library we build with; strtof on a copy is.
    std::string copy(s);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return end && *end == '\0';
}

// Values per key a track needs; 0 means 1..4 (a reflected field, checked against the field when bound).
int expectedWidth(const AnimationTrack& t) {
    // The channel test comes first because it overrides the kind: "position" needs 3 values per
    // key, "position.x" just 1.
    if (t.channel >= 0 || t.kind == TrackProperty::Active) return 1;
    if (t.kind == TrackProperty::Quaternion) return 4;
    return t.kind == TrackProperty::Field ? 0 : 3;
}

// Caps the loops one step may cross so a tiny clip under a huge step cannot flood the event list.
constexpr int kMaxWraps = 1000;

}  // namespace

// ------------------------------------------------------------------ tracks

bool AnimationTrack::parseProperty(std::string& err) {
    // Splits the property into kind, type, field and channel. "rotation.y" becomes Rotation with
    // channel 1, and "Type.field.g" becomes Field with channel 1; without a suffix the channel
    // stays -1, meaning the whole value. The results of an earlier parse are cleared first, so a
    // track can be parsed again.
    auto parts = splitOn(property, '.');
    channel = -1;
    type.clear();
    field.clear();
    const std::string_view head = parts[0];
    if (property == "quaternion") {
        kind = TrackProperty::Quaternion;
        return true;
    }
    if (head == "position" || head == "rotation" || head == "scale" || head == "active") {
        kind = head == "position"   ? TrackProperty::Position
               : head == "rotation" ? TrackProperty::Rotation
               : head == "scale"    ? TrackProperty::Scale
                                    : TrackProperty::Active;
        if (parts.size() == 1) return true;
        if (parts.size() == 2 && kind != TrackProperty::Active) {
            channel = channelOf(parts[1]);
            // These vectors have three components, so ".w" is refused here although a reflected
            // field accepts it. "active" takes no channel at all.
            if (channel >= 0 && channel <= 2) return true;
        }
        err = "unknown property '" + property + "'";
        return false;
    }
    if (parts.size() < 2 || parts.size() > 3 || parts[0].empty() || parts[1].empty()) {
        err = "unknown property '" + property +
              "' (expected position, rotation, scale, active or Type.field, optionally .x/.y/.z/.w or "
              ".r/.g/.b/.a)";
        return false;
    }
    kind = TrackProperty::Field;
    type = parts[0];
    field = parts[1];
    if (parts.size() == 3) {
        channel = channelOf(parts[2]);
        if (channel < 0) {
            err = "unknown channel '" + std::string(parts[2]) + "' in '" + property + "'";
            return false;
        }
    }
    return true;
}

// Writes width floats to out, or leaves out untouched when the track has no keys. Before the first
// key and after the last one the end value is held. Between keys it interpolates linearly: with
// keys (0, 10) and (2, 20), time 0.5 gives t = 0.25 and the value 12.5, while a stepped track
// still gives 10. The times must be in ascending order for the binary search.
void AnimationTrack::sample(float time, float* out, bool forceStep) const {
    const size_t n = times.size();
    if (n == 0) return;
    // Finds the first key strictly later than time. When two keys share a time, the later one in
    // the list wins from that moment on, which allows a sudden jump inside a linear track.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    size_t hi = static_cast<size_t>(it - times.begin());
    if (hi == 0 || hi == n || step || forceStep) {
        size_t k = hi == 0 ? 0 : hi - 1;
        for (int c = 0; c < width; ++c) out[c] = values[k * width + c];
        return;
    }
    size_t lo = hi - 1;
    float span = times[hi] - times[lo];
    float t = span > 0 ? (time - times[lo]) / span : 1.0f;
    for (int c = 0; c < width; ++c) {
        float a = values[lo * width + c], b = values[hi * width + c];
        out[c] = a + (b - a) * t;
    }
}

// ------------------------------------------------------------------ clip

bool AnimationClip::addTrack(std::string path, std::string property,
                             const std::vector<std::vector<float>>& keys, bool step) {
    // The track is assembled locally and moved into the clip only after every check, so a false
    // return leaves the clip unchanged. Each key is a time followed by 1 to 4 values, with the
    // same count in all keys. Keys are stored in the order given, so the caller has to pass them
    // sorted by time.
    AnimationTrack t;
    t.path = std::move(path);
    t.property = std::move(property);
    std::string err;
    if (!t.parseProperty(err) || keys.empty()) return false;
    t.width = static_cast<int>(keys[0].size()) - 1;
    if (t.width < 1 || t.width > 4) return false;
    if (int w = expectedWidth(t); w && t.width != w) return false;
    t.step = step || t.kind == TrackProperty::Active;
    for (auto& k : keys) {
        if (static_cast<int>(k.size()) != t.width + 1) return false;
        t.times.push_back(k[0]);
        t.values.insert(t.values.end(), k.begin() + 1, k.end());
    }
    tracks.push_back(std::move(t));
    return true;
}

// Keeps events sorted by time as they are inserted. upper_bound places a new event after those
// with an equal time, so simultaneous events fire in the order they were added.
void AnimationClip::addEvent(float time, std::string method, EventArg arg) {
    AnimationEvent e{time, std::move(method), std::move(arg)};
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events.insert(at, std::move(e));
}

// Folds an unwrapped time into the clip. For a 2 s clip, Loop maps 4.5 to 0.5 and, because floor
// rounds down, -0.5 to 1.5; exactly 2.0 becomes 0. PingPong works on a 4 s period, so 3.0 is on
// the way back and gives 1.0. A clip without length always answers 0, which also avoids dividing
// by zero.
double AnimationClip::localTime(double time, ClipWrap wrap) const {
    const double len = length;
    if (len <= 0) return 0;
    switch (wrap) {
        case ClipWrap::Clamp:
            return std::clamp(time, 0.0, len);
        case ClipWrap::Loop:
            return time - std::floor(time / len) * len;
        case ClipWrap::PingPong: {
            double m = time - std::floor(time / (2 * len)) * (2 * len);
            return m <= len ? m : 2 * len - m;
        }
    }
    return 0;
}

void AnimationClip::eventsBetween(double from, double to, bool includeFrom, ClipWrap wrap,
                                  std::vector<const AnimationEvent*>& out) const {
    if (events.empty()) return;
    const bool forward = to >= from;
    const double lo = forward ? from : to, hi = forward ? to : from;
    // Position p is crossed when it lies in (from, to] going forward or [to, from) going back; the start
    // point counts too on the first step of a fresh play.
    auto crossed = [&](double p) {
        if (p == from) return includeFrom;
        return p >= lo && p <= hi;
    };
    const double len = length;
    if (wrap == ClipWrap::Clamp || len <= 0) {
        // out may already hold hits from another clip; only the part appended here is reversed.
        size_t before = out.size();
        for (auto& e : events)
            if (crossed(e.time)) out.push_back(&e);
        if (!forward) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(before), out.end());
        return;
    }
    const double period = wrap == ClipWrap::Loop ? len : 2 * len;
    // One extra period on each side covers positions on a boundary: with length 2, an event at 2.0
    // in pass 0 lies at the same position as the start of pass 1.
    long long k0 = static_cast<long long>(std::floor(lo / period)) - 1;
    long long k1 = static_cast<long long>(std::floor(hi / period)) + 1;
    // Raises the lower bound, so on a long forward move the earliest passes are the ones dropped.
    if (k1 - k0 > kMaxWraps) k0 = k1 - kMaxWraps;
    std::vector<std::pair<double, const AnimationEvent*>> hits;
    for (long long k = k0; k <= k1; ++k) {
        const double base = static_cast<double>(k) * period;
        for (auto& e : events) {
            double p = base + e.time;
            if (crossed(p)) hits.push_back({p, &e});
        }
        if (wrap == ClipWrap::PingPong)
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                // The turning points belong to the forward passes (no double call at either end).
                if (it->time <= 0 || it->time >= len) continue;
                // Mirrors the event into the backward half of the period: with length 2, an event
                // at 0.5 is met again at 4 - 0.5 = 3.5.
                double p = base + 2 * len - it->time;
                if (crossed(p)) hits.push_back({p, &*it});
            }
    }
    // Loop ends coincide (an event at the end and one at the start of the next pass): keep clip order.
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.first < b.first; });
    if (!forward) std::reverse(hits.begin(), hits.end());
    for (auto& h : hits) out.push_back(h.second);
}

// ------------------------------------------------------------------ reading

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const json& j, std::string name, std::string& err) {
    // A root that is not an object is the one case that returns null. Everything else is collected
    // in problems, and the clip is still returned with whatever could be read.
    if (!j.is_object()) {
        err = "a clip is a JSON object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    auto problem = [&](std::string p) { clip->problems.push_back(std::move(p)); };
    bool haveLength = false;
    for (auto& [key, v] : j.items()) {
        if (key == "name") {
            if (v.is_string())
                clip->name = v.get<std::string>();
            else
                problem("name: expected a string");
        } else if (key == "length") {
            if (v.is_number() && v.get<float>() >= 0)
                clip->length = v.get<float>(), haveLength = true;
            else
                problem("length: expected seconds >= 0");
        } else if (key == "loop") {
            if (v.is_boolean())
                clip->loop = v.get<bool>();
            else
                problem("loop: expected a bool");
        } else if (key != "tracks" && key != "events") {
            problem("unknown key '" + key + "'");
        }
    }

    // Follows the latest key or event time, which becomes the length if the JSON gives no valid
    // one.
    float lastTime = 0;
    if (j.contains("tracks")) {
        const json& tracks = j["tracks"];
        if (!tracks.is_array()) problem("tracks: expected an array");
        for (size_t i = 0; tracks.is_array() && i < tracks.size(); ++i) {
            const json& tj = tracks[i];
            const std::string where = "track " + std::to_string(i) + ": ";
            if (!tj.is_object()) {
                problem(where + "expected an object");
                continue;
            }
            AnimationTrack t;
            bool ok = true;
            for (auto& [key, v] : tj.items()) {
                if (key == "path" && v.is_string())
                    t.path = v.get<std::string>();
                else if (key == "property" && v.is_string())
                    t.property = v.get<std::string>();
                else if (key == "step" && v.is_boolean())
                    t.step = v.get<bool>();
                else if (key != "keys")
                    problem(where + "bad or unknown key '" + key + "'"), ok = false;
            }
            std::string perr;
            if (!tj.contains("property")) {
                problem(where + "missing property");
                continue;
            }
            if (!t.parseProperty(perr)) {
                problem(where + perr);
                continue;
            }
            const json* keys = tj.contains("keys") ? &tj["keys"] : nullptr;
            if (!keys || !keys->is_array() || keys->empty()) {
                problem(where + "keys: expected a non-empty array of [time, values...]");
                continue;
            }
            // 0 means the property string alone cannot fix the width; the check below is then
            // skipped and any width from 1 to 4 is accepted.
            const int expected = expectedWidth(t);
            std::vector<std::pair<float, std::vector<float>>> rows;
            for (auto& k : *keys) {
                // Two to five entries: the time and 1 to 4 values. Booleans are allowed so that an
                // "active" key can be written as [0.5, true].
                if (!k.is_array() || k.size() < 2 || k.size() > 5 ||
                    !std::all_of(k.begin(), k.end(),
                                 [](const json& x) { return x.is_number() || x.is_boolean(); })) {
                    ok = false;
                    break;
                }
                std::vector<float> vals;
                for (size_t c = 1; c < k.size(); ++c)
                    vals.push_back(k[c].is_boolean() ? (k[c].get<bool>() ? 1.0f : 0.0f) : k[c].get<float>());
                rows.push_back({k[0].get<float>(), std::move(vals)});
            }
            if (!ok) {
                problem(where + "keys: each key is [time, 1 to 4 numbers]");
                continue;
            }
            t.width = static_cast<int>(rows[0].second.size());
            if (std::any_of(rows.begin(), rows.end(),
                            [&](auto& r) { return static_cast<int>(r.second.size()) != t.width; })) {
                problem(where + "keys: every key needs the same number of values");
                continue;
            }
            if (expected && t.width != expected) {
                problem(where + "'" + t.property + "' takes " + std::to_string(expected) +
                        " value(s) per key");
                continue;
            }
            if (!std::is_sorted(rows.begin(), rows.end(),
                                [](auto& a, auto& b) { return a.first < b.first; })) {
                problem(where + "keys out of time order (sorted)");
                // Out-of-order keys are reported but still used. The sort is stable so that keys
                // with equal times keep their written order, which decides the value sample()
                // returns at that time.
                std::stable_sort(rows.begin(), rows.end(),
                                 [](auto& a, auto& b) { return a.first < b.first; });
            }
            // On and off have no halfway value, so this kind never interpolates, whatever the JSON
            // says about step.
            if (t.kind == TrackProperty::Active) t.step = true;
            for (auto& r : rows) {
                t.times.push_back(r.first);
                t.values.insert(t.values.end(), r.second.begin(), r.second.end());
            }
            // back() is the track's largest time only because the rows were sorted above.
            lastTime = std::max(lastTime, t.times.back());
            clip->tracks.push_back(std::move(t));
        }
    }

    if (j.contains("events")) {
        const json& events = j["events"];
        if (!events.is_array()) problem("events: expected an array");
        for (size_t i = 0; events.is_array() && i < events.size(); ++i) {
            const json& ej = events[i];
            const std::string where = "event " + std::to_string(i) + ": ";
            if (!ej.is_object() || !ej.contains("time") || !ej["time"].is_number() ||
                !ej.contains("method") || !ej["method"].is_string()) {
                problem(where + "expected {time, method, arg?}");
                continue;
            }
            // A number or boolean fills all three of i, f and b, whichever form the handler reads:
            // 7 gives 7, 7.0 and true, and 2.5 gives 2, 2.5 and true. A string sets only s, and
            // null or a missing arg keeps the defaults.
            EventArg arg;
            bool ok = true;
            for (auto& [key, v] : ej.items()) {
                if (key == "time" || key == "method") continue;
                if (key != "arg") {
                    problem(where + "unknown key '" + key + "'");
                    continue;
                }
                if (v.is_number_integer())
                    arg.i = v.get<int>(), arg.f = static_cast<float>(arg.i), arg.b = arg.i != 0;
                else if (v.is_number())
                    arg.f = v.get<float>(), arg.i = static_cast<int>(arg.f), arg.b = arg.f != 0;
                else if (v.is_string())
                    arg.s = v.get<std::string>();
                else if (v.is_boolean())
                    arg.b = v.get<bool>(), arg.i = arg.b, arg.f = arg.b ? 1.0f : 0.0f;
                else if (!v.is_null())
                    problem(where + "arg: expected an int, float, string or null"), ok = false;
            }
            if (!ok) continue;
            float time = ej["time"].get<float>();
            if (time < 0) {
                problem(where + "time < 0 (clamped to 0)");
                time = 0;
            }
            lastTime = std::max(lastTime, time);
            clip->addEvent(time, ej["method"].get<std::string>(), std::move(arg));
        }
    }

    // With keys up to 1.5 and an event at 2.0, the length becomes 2.0. An explicit length may be
    // shorter than the content, hence the check that follows; such an event is reported but stays
    // in the clip.
    if (!haveLength) clip->length = lastTime;
    for (auto& e : clip->events)
        if (e.time > clip->length) problem("event '" + e.method + "' lies after the clip's end");
    return clip;
}

// A "gen:" name is built in memory and skips the name check and the file. For a file, null means
// err is set; smaller problems are logged with the asset name and the clip is still returned. The
// file's stem serves as the clip name unless the JSON has its own.
std::shared_ptr<AnimationClip> AnimationClip::load(const std::string& assetName, std::string& err) {
    if (assetName.starts_with("gen:")) return generate(assetName, err);
    json j;
    if (!Assets::validName(assetName, err)) return nullptr;
    if (!readJsonFile(Assets::path(assetName), j, err)) {
        err = Assets::path(assetName) + ": " + err;
        return nullptr;
    }
    auto clip = fromJson(j, assetStem(assetName, ".clip.json"), err);
    if (clip)
        for (auto& p : clip->problems) Log::warning(assetName + ": " + p);
    return clip;
}

// Builds a clip from a colon-separated recipe and names it after the whole recipe.
// "gen:ramp::position.x:0:5:2" has an empty path and moves position.x from 0 to 5 in 2 s, so it is
// at 2.5 after 1 s. On any error the half-built clip is discarded and err quotes the recipe.
std::shared_ptr<AnimationClip> AnimationClip::generate(std::string_view recipe, std::string& err) {
    auto parts = splitOn(recipe, ':');
    auto fail = [&](const char* why) -> std::shared_ptr<AnimationClip> {
        err = std::string("bad generated clip '") + std::string(recipe) + "': " + why;
        return nullptr;
    };
    if (parts.size() < 2 || parts[0] != "gen") return fail("expected gen:<kind>:...");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::string(recipe);
    // Accepts exactly fixedCount parts, or one more if that last part is "loop".
    // "gen:empty:2:loop" has 4 parts against a fixed count of 3, so it loops.
    auto takeLoop = [&](size_t fixedCount) {
        if (parts.size() == fixedCount + 1 && parts.back() == "loop") return clip->loop = true, true;
        return parts.size() == fixedCount;
    };
    if (parts[1] == "empty") {
        if (!takeLoop(3) || !parseFloat(parts[2], clip->length) || clip->length < 0)
            return fail("expected gen:empty:<seconds>[:loop]");
        return clip;
    }
    if (parts[1] == "ramp") {
        float from = 0, to = 0;
        if (!takeLoop(7) || !parseFloat(parts[4], from) || !parseFloat(parts[5], to) ||
            !parseFloat(parts[6], clip->length) || clip->length < 0)
            return fail("expected gen:ramp:<path>:<property>:<from>:<to>:<seconds>[:loop]");
        // Each key carries a single value, so addTrack() refuses a bare "position", which needs
        // three.
        if (!clip->addTrack(std::string(parts[2]), std::string(parts[3]), {{0, from}, {clip->length, to}}))
            return fail("the property must take one value (a scalar field or a channel)");
        return clip;
    }
    return fail("unknown kind");
}

}  // namespace hn
