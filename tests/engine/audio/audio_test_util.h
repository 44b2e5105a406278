#pragma once
// Small signal measurements shared by the audio tests.

#include <cmath>
#include <cstddef>
#include <vector>

namespace hn::test {

/// Upward zero crossings of one channel of interleaved samples (about one per cycle of a tone).
inline int risingCrossings(const std::vector<float>& s, int channels = 1, int channel = 0,
                           std::size_t first = 0, std::size_t last = static_cast<std::size_t>(-1)) {
    const std::size_t frames = s.size() / std::size_t(channels);
    last = std::min(last, frames);
    int n = 0;
    for (std::size_t i = first + 1; i < last; ++i)
        if (s[(i - 1) * channels + channel] < 0 && s[i * channels + channel] >= 0) ++n;
    return n;
}

/// Root mean square of one channel of interleaved samples.
inline double rms(const std::vector<float>& s, int channels = 1, int channel = 0) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = std::size_t(channel); i < s.size(); i += std::size_t(channels), ++n)
        sum += s[i] * s[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

}  // namespace hn::test
