#pragma once
// Small helpers shared by the combat components: handles that may be empty, random picks from lists.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/ui/text.h"

namespace hn::combat {

inline void play(const Ref<AudioSource>& source) {
    if (AudioSource* a = source.get()) a->play();
}

/// Sets the source's clip and plays it; an absent source or clip does nothing.
template <class Clip>
void playClip(const Ref<AudioSource>& source, const std::shared_ptr<Clip>& clip) {
    AudioSource* a = source.get();
    if (!a || !clip) return;
    a->clip = clip;
    a->play();
}

inline void playState(const Ref<Animator>& anim, const char* state) {
    if (Animator* a = anim.get()) a->play(state);
}

inline void showNumber(const Ref<Text>& label, int n) {
    if (Text* t = label.get()) t->text = std::to_string(n);
}

/// A uniformly drawn index of a list of `n`, or -1 for an empty list (nothing is drawn then).
inline int pickIndex(size_t n) {
    return n == 0 ? -1 : Random::range(0, static_cast<int>(n));
}

}  // namespace hn::combat
