/*
 * Plays clips through a fixed table of voice slots that callers reach by id. Starting a voice
 * takes a free slot or displaces a one-shot, and release empties it again; both log an event in a
 * ring buffer. Time passes by advance, which moves playheads without rendering, or by mix, which
 * also renders samples; each moves the clock, so a given stretch of time belongs to one of them.
 * Both share advanceVoices, so clips end at the same moment whether or not anything is rendered.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace hn {
namespace {

constexpr float kMaxPitch = 16;

VoiceSettings sanitized(VoiceSettings s) {
    s.volume = std::isfinite(s.volume) ? clamp01(s.volume) : 0.0f;
    s.pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.0f, kMaxPitch) : 1.0f;
    s.spatialBlend = std::isfinite(s.spatialBlend) ? clamp01(s.spatialBlend) : 0.0f;
    s.minDistance = std::max(0.0f, s.minDistance);
    s.maxDistance = std::max(0.0f, s.maxDistance);
    return s;
}

// The order of tests guards the division: reaching it means minDistance < distance < maxDistance.
// With limits 1 and 9, a distance of 5 gives 0.5. When maxDistance is not above minDistance, the
// level drops from 1 to 0 right past minDistance.
float rolloff(float distance, float minDistance, float maxDistance) {
    if (distance <= minDistance) return 1;
    if (distance >= maxDistance) return 0;
    return 1 - (distance - minDistance) / (maxDistance - minDistance);
}

}  // namespace

const std::string& MixerEvent::clipName() const {
    static const std::string kNone;
    return clip ? clip->name() : kNone;
}

Mixer::Mixer(int maxVoices, int eventCapacity)
    : voices_(std::size_t(std::clamp(maxVoices, 1, 0xFFFF))),
      ring_(std::size_t(std::max(1, eventCapacity))) {}

// Generation in the high 16 bits, slot in the low 16: slot 3 in generation 2 is 2 * 65536 + 3 =
// 131075.
VoiceId Mixer::idOf(std::size_t slot) const {
    return VoiceId(voices_[slot].generation) << 16 | VoiceId(slot);
}

// Turns away stale ids: an ended voice's slot is inactive, and once reused it carries another
// generation. This is why stop, pause and the like can take an old id and do nothing.
Mixer::Voice* Mixer::find(VoiceId id) {
    const std::size_t slot = id & 0xFFFF;
    if (id == kNoVoice || slot >= voices_.size()) return nullptr;
    Voice& v = voices_[slot];
    return v.active && v.generation == (id >> 16) ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

// Copies the slot's id and clip, so it has to run while the voice still has them. The held clip
// stays in memory until its entry is overwritten or cleared. A full ring overwrites its oldest
// entry, while eventTotal_ keeps counting.
void Mixer::log(MixerEventKind kind, std::size_t slot, double when) {
    MixerEvent& e = ring_[ringHead_];
    e.kind = kind;
    e.voice = idOf(slot);
    e.clip = voices_[slot].clip;
    e.time = when;
    e.oneShot = voices_[slot].oneShot;
    ringHead_ = (ringHead_ + 1) % ring_.size();
    ringCount_ = std::min(ringCount_ + 1, ring_.size());
    ++eventTotal_;
}

VoiceId Mixer::start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& s, double startSeconds,
                     bool oneShot) {
    if (!clip) return kNoVoice;
    std::size_t slot = voices_.size();
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].active) {
            slot = i;
            break;
        }
    }
    if (slot == voices_.size()) {
        // Full: the oldest one-shot is the least missed (footsteps and hits pile up, loops are ambience).
        std::uint64_t oldest = UINT64_MAX;
        for (std::size_t i = 0; i < voices_.size(); ++i) {
            if (voices_[i].oneShot && voices_[i].serial < oldest) {
                oldest = voices_[i].serial;
                slot = i;
            }
        }
        if (slot == voices_.size()) {
            ++dropped_;
            return kNoVoice;
        }
        release(slot, MixerEventKind::Stop, clock_);
    }
    Voice& v = voices_[slot];
    v.clip = std::move(clip);
    v.settings = sanitized(s);
    v.oneShot = oneShot;
    if (oneShot) v.settings.loop = false;
    v.active = true;
    v.paused = false;
    v.fresh = true;
    v.serial = ++serial_;
    v.generation = std::uint16_t(v.generation + 1 == 0 ? 1 : v.generation + 1);
    v.cursor = 0;
    ++active_;
    // Works through find and reads the loop flag, so it comes after the slot is active and its id
    // and settings are final.
    setTime(idOf(slot), startSeconds);
    log(MixerEventKind::Play, slot, clock_);
    return idOf(slot);
}

VoiceId Mixer::play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                    double startSeconds) {
    return start(std::move(clip), settings, startSeconds, false);
}

VoiceId Mixer::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale,
                           const VoiceSettings& settings) {
    VoiceSettings s = settings;
    // The product is clamped to 0..1 later, in sanitized: 0.8 * 0.5 plays at 0.4, 0.8 * 2 at 1.
    s.volume *= std::max(0.0f, volumeScale);
    return start(std::move(clip), s, 0, true);
}

void Mixer::release(std::size_t slot, MixerEventKind why, double when) {
    log(why, slot, when);
    Voice& v = voices_[slot];
    v.active = false;
    v.clip.reset();
    --active_;
}

void Mixer::stop(VoiceId id) {
    if (find(id)) release(id & 0xFFFF, MixerEventKind::Stop, clock_);
}

void Mixer::stopAll() {
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].active) release(i, MixerEventKind::Stop, clock_);
}

void Mixer::pause(VoiceId id) {
    if (Voice* v = find(id)) v->paused = true;
}

void Mixer::unpause(VoiceId id) {
    if (Voice* v = find(id)) v->paused = false;
}

bool Mixer::isPlaying(VoiceId id) const {
    const Voice* v = find(id);
    return v && !v->paused;
}

bool Mixer::isPaused(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->paused;
}

bool Mixer::exists(VoiceId id) const { return find(id) != nullptr; }

double Mixer::time(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->cursor / v->clip->sampleRate() : 0.0;
}

void Mixer::setTime(VoiceId id, double seconds) {
    Voice* v = find(id);
    if (!v) return;
    const double frames = double(v->clip->frames());
    double cursor = std::isfinite(seconds) ? seconds * v->clip->sampleRate() : 0.0;
    // A looping clip wraps: in a 10 s clip, 12 s lands on 2 s and -3 s on 7 s, fmod keeping the
    // sign until frames is added. Others clamp, and one set to its very end finishes on the next
    // advance.
    if (v->settings.loop && frames > 0) {
        cursor = std::fmod(cursor, frames);
        if (cursor < 0) cursor += frames;
    } else {
        cursor = std::clamp(cursor, 0.0, frames);
    }
    v->cursor = cursor;
}

bool Mixer::configure(VoiceId id, const VoiceSettings& settings) {
    Voice* v = find(id);
    if (!v) return false;
    v->settings = sanitized(settings);
    if (v->oneShot) v->settings.loop = false;
    return true;
}

void Mixer::setPosition(VoiceId id, Vec3 position) {
    if (Voice* v = find(id)) v->settings.position = position;
}

const VoiceSettings* Mixer::settings(VoiceId id) const {
    const Voice* v = find(id);
    return v ? &v->settings : nullptr;
}

StereoGain Mixer::gainOf(const Voice& v) const {
    const VoiceSettings& s = v.settings;
    float level = s.volume * (std::isfinite(listener_.volume) ? clamp01(listener_.volume) : 0.0f);
    float pan = 0;  // -1 left .. 1 right
    if (s.spatialBlend > 0) {
        const Vec3 toVoice = s.position - listener_.position;
        const float dist = toVoice.length();
        level *= lerpf(1.0f, rolloff(dist, s.minDistance, s.maxDistance), s.spatialBlend);
        const Vec3 right = cross(listener_.up, listener_.forward).normalized();
        // Too close to have a direction, a voice stays centred, which also avoids dividing by 0.
        if (dist > 1e-5f) pan = std::clamp(dot(toVoice / dist, right), -1.0f, 1.0f) * s.spatialBlend;
    }
    // Balance law: the far side fades out along a quarter cosine, the near side stays at full level, so
    // panning never pushes a channel above the voice's own level.
    StereoGain g;
    // Pan 1 silences the left side and keeps the right at full level; pan 0.5 leaves the left at
    // the cosine of 45 degrees, about 0.71.
    g.left = level * std::cos(std::max(pan, 0.0f) * kPi * 0.5f);
    g.right = level * std::cos(std::max(-pan, 0.0f) * kPi * 0.5f);
    return g;
}

StereoGain Mixer::gain(VoiceId id) const {
    const Voice* v = find(id);
    return v ? gainOf(*v) : StereoGain{};
}

// Does not move clock_: End times are worked out from the clock at the start of the step, so
// callers add the seconds afterwards.
void Mixer::advanceVoices(double seconds) {
    if (seconds < 0) return;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.active || v.paused) continue;
        const double rate = double(v.clip->sampleRate()) * v.settings.pitch;  // clip frames per second
        const double frames = double(v.clip->frames());
        const double next = v.cursor + seconds * rate;
        if (v.settings.loop && frames > 0) {
            v.cursor = std::fmod(next, frames);
        } else if (next >= frames) {
            // The End event gets its moment within the step. With 22050 frames left at 88200
            // frames per second, it falls 0.25 s in. A rate of 0 has no such moment, and the min
            // keeps rounding from passing the step's end.
            const double when = rate > 0 ? clock_ + (frames - v.cursor) / rate : clock_;
            release(i, MixerEventKind::End, std::min(when, clock_ + seconds));
        } else {
            v.cursor = next;
        }
    }
}

void Mixer::advance(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return;
    // Pause freezes the playheads but not the clock, so later event times include the paused time.
    if (!listener_.paused) advanceVoices(seconds);
    clock_ += seconds;
}

void Mixer::mix(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0 || sampleRate <= 0) return;
    std::fill(out, out + std::size_t(frames) * 2, 0.0f);
    const double seconds = double(frames) / sampleRate;
    if (listener_.paused) {
        clock_ += seconds;
        return;
    }
    for (Voice& v : voices_) {
        if (!v.active || v.paused) continue;
        const AudioClip& clip = *v.clip;
        const std::size_t n = clip.frames();
        if (n == 0) continue;
        const float* data = clip.samples().data();
        const bool stereo = clip.channels() == 2;
        const bool loop = v.settings.loop;
        const double step = double(v.settings.pitch) * clip.sampleRate() / sampleRate;
        const double end = double(n);

        // Ramp from the gains of the previous buffer so moving sources and volume changes do not click.
        const StereoGain target = gainOf(v);
        // A fresh voice starts at its target level rather than ramping from gains left by the
        // slot's earlier voice.
        const float l0 = v.fresh ? target.left : v.lastLeft, r0 = v.fresh ? target.right : v.lastRight;
        const float dl = (target.left - l0) / float(frames), dr = (target.right - r0) / float(frames);
        v.fresh = false;
        v.lastLeft = target.left;
        v.lastRight = target.right;

        // A copy: the real cursor moves in advanceVoices, after rendering, so endings have one
        // code path.
        double pos = v.cursor;
        for (int i = 0; i < frames; ++i, pos += step) {
            if (pos >= end) {
                if (!loop) break;
                pos = std::fmod(pos, end);
            }
            const std::size_t i0 = std::size_t(pos);
            // The neighbour of the last frame is frame 0 when looping, for a seamless join, else
            // the last frame itself, so no read goes past the end.
            const std::size_t i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : i0);
            const float t = float(pos - double(i0));
            float sl, sr;
            if (stereo) {
                sl = data[2 * i0] + (data[2 * i1] - data[2 * i0]) * t;
                sr = data[2 * i0 + 1] + (data[2 * i1 + 1] - data[2 * i0 + 1]) * t;
            } else {
                sl = sr = data[i0] + (data[i1] - data[i0]) * t;
            }
            // Adds to what other voices wrote; i + 1 makes the ramp land on the target at the last
            // frame, where the next buffer picks up.
            out[2 * i] += sl * (l0 + dl * float(i + 1));
            out[2 * i + 1] += sr * (r0 + dr * float(i + 1));
        }
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // Playheads move exactly as advance() would move them, so both clocks agree.
    advanceVoices(seconds);
    clock_ += seconds;
}

std::vector<VoiceInfo> Mixer::voices() const {
    std::vector<VoiceInfo> out;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        const Voice& v = voices_[i];
        if (!v.active) continue;
        VoiceInfo info;
        info.id = idOf(i);
        info.clip = v.clip->name();
        info.time = v.cursor / v.clip->sampleRate();
        info.length = v.clip->length();
        info.settings = v.settings;
        info.paused = v.paused;
        info.oneShot = v.oneShot;
        info.gain = gainOf(v);
        out.push_back(std::move(info));
    }
    return out;
}

std::vector<MixerEvent> Mixer::events() const {
    std::vector<MixerEvent> out;
    out.reserve(ringCount_);
    // ringHead_ is the next place to write, so the oldest entry lies ringCount_ behind it. Adding
    // the size first avoids unsigned wraparound: head 2, count 3 and size 8 give 7, then 0 and 1.
    const std::size_t first = (ringHead_ + ring_.size() - ringCount_) % ring_.size();
    for (std::size_t k = 0; k < ringCount_; ++k) out.push_back(ring_[(first + k) % ring_.size()]);
    return out;
}

void Mixer::clearEvents() {
    // Lets go of the clips that logged events kept alive; eventTotal_ is not reset.
    for (MixerEvent& e : ring_) e.clip.reset();
    ringHead_ = 0;
    ringCount_ = 0;
}

}  // namespace hn
