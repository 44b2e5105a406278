/*
 * Turns clip tracks into indexed bindings on live objects and moves values between the two. A clip
 * is bound when first asked for, and tracks with the same path, property and width share a
 * binding, so clips that drive the same property meet at the same index of the caller's arrays and
 * can be blended there. Indices hold until reset. Events take two steps: resolveEvents collects
 * the calls and run makes them.
 */
#include "engine/anim/clip_bindings.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/reflect.h"

namespace hn {

namespace {

// The floats a reflected field's value holds, read through its scene-file form (bool, number or array).
int floatsOf(const json& j, float* out) {
    // The comma expressions store the float and then return 1, the count. A result of 0 means the
    // value has no float form here: a string, an object, an empty or overlong array, or one with a
    // non-number in it.
    if (j.is_boolean()) return out[0] = j.get<bool>() ? 1.0f : 0.0f, 1;
    if (j.is_number()) return out[0] = j.get<float>(), 1;
    if (!j.is_array() || j.empty() || j.size() > static_cast<size_t>(ClipBindings::kMaxWidth)) return 0;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return 0;
        out[i] = j[i].get<float>();
    }
    return static_cast<int>(j.size());
}

float lerpAngle(float a, float b, float w) {
    // Brings the difference into the half turn either way. From 350 to 10: -340 + 540 = 200, less
    // 180 gives 20, so halfway is 360 rather than 180. The result is not wrapped back below 360.
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return a + d * w;
}

Vec3 vec3Of(const ClipBindings::Values& v) { return {v.v[0], v.v[1], v.v[2]}; }

}  // namespace

void ClipBindings::reset(GameObject* root, std::string owner) {
    root_ = root;
    owner_ = std::move(owner);
    // bindings_ and both maps go together, since the maps hold indices into it. warned_ stays, so
    // binding again does not repeat messages already logged.
    bindings_.clear();
    byKey_.clear();
    clips_.clear();
}

void ClipBindings::warnOnce(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) Log::warning(owner_ + ": " + message);
}

const std::vector<int>& ClipBindings::tracksOf(const std::shared_ptr<const AnimationClip>& clip) {
    auto it = clips_.find(clip.get());
    if (it != clips_.end()) return it->second.tracks;
    BoundClip bc{clip, {}};
    // One entry per track in clip order, -1 included, because sample pairs tracks and bindings by
    // position.
    for (auto& t : clip->tracks) bc.tracks.push_back(bind(t));
    return clips_.emplace(clip.get(), std::move(bc)).first->second.tracks;
}

int ClipBindings::bind(const AnimationTrack& t) {
    // The width is part of the key because blend and write go by the width of the binding, so
    // tracks of different widths cannot share one.
    std::string key = t.path + "|" + t.property + "|" + std::to_string(t.width);
    if (auto it = byKey_.find(key); it != byKey_.end()) return bindings_[it->second].valid ? it->second : -1;
    int index = static_cast<int>(bindings_.size());
    // Recorded before the target is looked up, so a failure is remembered too: a later track with
    // the same key gets -1 without another search until reset.
    byKey_[key] = index;
    bindings_.emplace_back();
    // The reference stays good because nothing below adds to bindings_.
    Binding& b = bindings_.back();
    b.kind = t.kind;
    b.channel = t.channel;
    b.width = t.width;
    const std::string what = "track '" + (t.path.empty() ? "" : t.path + ":") + t.property + "'";

    GameObject* root = root_.get();
    GameObject* target = nullptr;
    if (root) {
        if (t.path.empty())
            target = root;
        else if (Transform* tr = root->transform().find(t.path))
            target = &tr->gameObject();
    }
    if (!target) {
        warnOnce(key, what + ": no object '" + t.path + "' under the animated object");
        return -1;
    }
    b.object = target;

    if (t.kind == TrackProperty::Field) {
        Component* comp = nullptr;
        const TypeInfo* info = nullptr;
        for (auto& c : target->components()) {
            // Skipping a component that is about to go lets a second one of the same type on the
            // object be bound instead.
            if (c->destroyPending_) continue;
            const TypeInfo* ti = Reflection::find(typeid(*c));
            if (ti && ti->name == t.type) {
                comp = c.get();
                info = ti;
                break;
            }
        }
        if (!comp) {
            warnOnce(key, what + ": no " + t.type + " on '" + target->name() + "'");
            return -1;
        }
        // An index equal to the field count stands for not found.
        size_t fi = info->fields.size();
        for (size_t i = 0; i < info->fields.size(); ++i)
            if (info->fields[i].name == t.field) fi = i;
        if (fi == info->fields.size() || !info->fields[fi].setFloats) {
            warnOnce(key, what + ": " + t.type + " has no numeric field '" + t.field + "'");
            return -1;
        }
        // Writing the field out once shows how many floats it holds and whether it is a bool.
        const json current = info->fields[fi].write(*comp);
        float tmp[kMaxWidth];
        b.fieldWidth = floatsOf(current, tmp);
        // A field of 3 floats takes whole-value tracks up to 3 wide, or a single channel from 0 to
        // 2; channel 3 is refused. A width of 0 means the field has no float form.
        if (b.fieldWidth == 0 || (t.channel < 0 && t.width > b.fieldWidth) || t.channel >= b.fieldWidth) {
            warnOnce(key, what + ": the keys do not fit the field's " + std::to_string(b.fieldWidth) +
                              " value(s)");
            return -1;
        }
        b.component = comp;
        b.type = info;
        b.field = fi;
        b.step = current.is_boolean();
    }
    // Set only after all checks have passed, as write ignores a binding that is not valid. The
    // default is read at once, before anything is written through this binding.
    b.valid = true;
    read(b, b.defaults);
    return index;
}

bool ClipBindings::read(const Binding& b, Values& out) const {
    GameObject* o = b.object.get();
    if (!o) return false;
    // A single-channel binding keeps its float in v[0] whichever channel it is: channel 1 of (4,
    // 5, 6) gives v[0] = 5. The write method undoes this.
    auto put3 = [&](Vec3 v) {
        if (b.channel >= 0)
            out.v[0] = v[b.channel];
        else
            out.v[0] = v.x, out.v[1] = v.y, out.v[2] = v.z;
    };
    switch (b.kind) {
        case TrackProperty::Position:
            put3(o->transform().localPosition());
            return true;
        case TrackProperty::Rotation:
            put3(o->transform().localEulerAngles());
            return true;
        case TrackProperty::Scale:
            put3(o->transform().localScale());
            return true;
        case TrackProperty::Active:
            out.v[0] = o->activeSelf() ? 1.0f : 0.0f;
            return true;
        case TrackProperty::Quaternion: {
            Quat q = o->transform().localRotation();
            out.v[0] = q.x, out.v[1] = q.y, out.v[2] = q.z, out.v[3] = q.w;
            return true;
        }
        case TrackProperty::Field: {
            Component* c = b.component.get();
            if (!c || b.field >= b.type->fields.size()) return false;
            float all[kMaxWidth];
            int n = floatsOf(b.type->fields[b.field].write(*c), all);
            if (b.channel >= 0) {
                if (b.channel >= n) return false;
                out.v[0] = all[b.channel];
            } else {
                for (int i = 0; i < b.width && i < n; ++i) out.v[i] = all[i];
            }
            return true;
        }
    }
    return false;
}

void ClipBindings::sample(const std::shared_ptr<const AnimationClip>& clip, float time,
                          std::vector<Values>& out, std::vector<uint8_t>& has) {
    // Has to come before the arrays are sized, since binding a new clip can add bindings.
    const std::vector<int>& map = tracksOf(clip);
    if (out.size() < bindings_.size()) out.resize(bindings_.size());
    if (has.size() < bindings_.size()) has.resize(bindings_.size(), 0);
    for (size_t i = 0; i < map.size(); ++i) {
        int b = map[i];
        if (b < 0) continue;
        clip->tracks[i].sample(time, out[b].v, bindings_[b].step);
        // Flags are set here but not cleared, so those from an earlier call with the same array
        // remain.
        has[b] = 1;
    }
}

ClipBindings::Values ClipBindings::blend(int binding, const Values& a, const Values& b, float w) const {
    const Binding& bd = bindings_[binding];
    // On/off values have no in-between. At a weight of exactly 0.5 `b` already wins.
    if (bd.step || bd.kind == TrackProperty::Active) return w < 0.5f ? a : b;
    Values r;
    if (bd.kind == TrackProperty::Quaternion) {
        Quat q = Quat::slerp(Quat{a.v[0], a.v[1], a.v[2], a.v[3]}, Quat{b.v[0], b.v[1], b.v[2], b.v[3]}, w);
        r.v[0] = q.x, r.v[1] = q.y, r.v[2] = q.z, r.v[3] = q.w;
        return r;
    }
    // Three angles together describe one orientation, so they are blended as quaternions; blending
    // them one by one would not follow a single turn. A lone angle channel cannot form a
    // quaternion and uses lerpAngle below.
    if (bd.kind == TrackProperty::Rotation && bd.channel < 0) {
        Vec3 e = Quat::slerp(Quat::euler(vec3Of(a)), Quat::euler(vec3Of(b)), w).eulerAngles();
        r.v[0] = e.x, r.v[1] = e.y, r.v[2] = e.z;
        return r;
    }
    for (int i = 0; i < bd.width; ++i)
        r.v[i] = bd.kind == TrackProperty::Rotation ? lerpAngle(a.v[i], b.v[i], w)
                                                    : a.v[i] + (b.v[i] - a.v[i]) * w;
    return r;
}

void ClipBindings::write(int binding, const Values& v) {
    const Binding& b = bindings_[binding];
    GameObject* o = b.valid ? b.object.get() : nullptr;
    if (!o) return;
    Transform& tr = o->transform();
    // Puts the sampled value into the current vector: one component for a channel binding, leaving
    // the other two as they are, or all three otherwise.
    auto with = [&](Vec3 cur) {
        if (b.channel >= 0)
            cur[b.channel] = v.v[0];
        else
            cur = vec3Of(v);
        return cur;
    };
    switch (b.kind) {
        case TrackProperty::Position:
            tr.setLocalPosition(with(tr.localPosition()));
            break;
        case TrackProperty::Rotation:
            // The current angles are read only for a channel binding; a whole rotation replaces
            // them anyway.
            tr.setLocalEulerAngles(with(b.channel >= 0 ? tr.localEulerAngles() : Vec3{}));
            break;
        case TrackProperty::Scale:
            tr.setLocalScale(with(tr.localScale()));
            break;
        case TrackProperty::Quaternion: {
            // Keys are sampled channel by channel; normalising gives the rotation between them.
            Quat q{v.v[0], v.v[1], v.v[2], v.v[3]};
            float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            // A quaternion of nearly zero length has no direction to normalise, so the object
            // keeps its rotation.
            if (len > 1e-6f) tr.setLocalRotation(Quat{q.x / len, q.y / len, q.z / len, q.w / len});
            break;
        }
        case TrackProperty::Active: {
            bool on = v.v[0] > 0.5f;
            // setActive is called only on a real change, not on every write.
            if (o->activeSelf() != on) o->setActive(on);
            break;
        }
        case TrackProperty::Field: {
            Component* c = b.component.get();
            if (!c || b.field >= b.type->fields.size()) return;
            const FieldInfo& f = b.type->fields[b.field];
            if (b.channel < 0) {
                f.setFloats(*c, v.v, b.width);
            } else {
                // setFloats is given the whole value, so a channel is written by reading all
                // floats, replacing one and storing them back: channel 2 set to 9 turns (1, 2, 3)
                // into (1, 2, 9).
                float all[kMaxWidth];
                int n = floatsOf(f.write(*c), all);
                if (b.channel >= n) return;
                all[b.channel] = v.v[0];
                f.setFloats(*c, all, n);
            }
            break;
        }
    }
}

void ClipBindings::resolveEvents(const std::vector<const AnimationEvent*>& events, std::vector<Call>& out) {
    GameObject* root = root_.get();
    if (!root) return;
    for (const AnimationEvent* e : events) {
        bool any = false;
        // An event goes to every component on the root that has the method, in component order,
        // not just to the first. Calls are appended to `out`, and the argument is stored with the
        // call.
        for (auto& c : root->components()) {
            if (c->destroyPending_) continue;
            const TypeInfo* ti = Reflection::find(typeid(*c));
            const MethodInfo* m = ti ? ti->findMethod(e->method) : nullptr;
            if (!m) continue;
            out.push_back({Ref<Component>(c.get()), m, e->arg});
            any = true;
        }
        if (!any) warnOnce("event|" + e->method, "animation event '" + e->method + "' has no receiver");
    }
}

// The receiver is looked up right before its own call, as an earlier call may have destroyed it.
// The list itself must not change while this loop runs.
void ClipBindings::run(const std::vector<Call>& calls) {
    for (auto& call : calls)
        if (Component* c = call.receiver.get()) call.method->invoke(*c, call.arg);
}

}  // namespace hn
