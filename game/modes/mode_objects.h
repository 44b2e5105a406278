#pragma once
// Small helpers the modes share: sounds, states, number labels, and switching a component that another
// part of the game owns by its reflected type name (so a mode scene needs no compile-time tie to it).

#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/night/night_objects.h"

namespace hn::modes {

inline void play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->play();
}

inline void playState(const Ref<Animator>& anim, const char* state) {
    if (Animator* a = anim.get()) a->play(state);
}

inline void show(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}

inline void showNumber(const Ref<Text>& label, long long n) { show(label, std::to_string(n)); }

/// The first live component of `o` whose reflected type name is `type`, or null.
inline Component* componentNamed(const GameObject& o, std::string_view type) {
    for (const auto& c : o.components())
        if (c && !c->destroyPending_ && c->typeName() == type) return c.get();
    return nullptr;
}

/// Enables or disables that component when `o` has one.
inline void setComponentEnabled(const GameObject& o, std::string_view type, bool on) {
    if (Component* c = componentNamed(o, type)) c->setEnabled(on);
}

}  // namespace hn::modes
