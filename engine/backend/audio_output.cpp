/*
 * Streams the mixer's stereo output through one OpenAL source whose buffers go round in a queue.
 * The constructor clamps the options and calls openDevice, which builds a complete Impl and hands
 * it to impl_ only when the last step has succeeded. From then on pump takes played buffers off
 * the queue, has fill mix new sound into them and queues them again. A null impl_ is the silent
 * state: pump then only advances the mixer's time and render returns 0.
 */
#include "engine/backend/audio_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/audio/mixer.h"

namespace hn {
namespace {

// OpenAL Soft and the sound libraries under it (ALSA above all) print their own complaints while probing
// for a device; on a machine without one that is a screenful of noise before our single line. Their output
// is dropped while a device opens, unless the user asked for it with ALSOFT_LOGLEVEL.
class QuietStderr {
public:
    explicit QuietStderr(bool enabled) {
        if (!enabled) return;
        // Text already buffered goes out to the real stderr before descriptor 2 changes.
        std::fflush(stderr);
        saved_ = dup(2);
        const int sink = ::open("/dev/null", O_WRONLY);
        // A failed dup leaves saved_ negative, so dup2 is not tried and stderr stays as it was.
        if (saved_ < 0 || sink < 0 || dup2(sink, 2) < 0) restore();
        // After dup2, descriptor 2 refers to /dev/null by itself, so this one is no longer needed.
        if (sink >= 0) close(sink);
    }
    ~QuietStderr() { restore(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        // Makes a second call do nothing, as when the constructor has already restored and the
        // destructor runs later.
        saved_ = -1;
    }
    int saved_ = -1;
};

}  // namespace

struct AudioOutput::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint source = 0;
    std::vector<ALuint> buffers;
    bool floatFormat = false;
    int rate = 48000;
    int frames = 960;
    std::vector<float> mix;         // interleaved stereo scratch
    std::vector<std::int16_t> pcm;  // used when the implementation lacks float buffers
    // Set for loopback devices only; render takes null as the sign that it cannot work.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    bool canDisconnect = false;  // ALC_EXT_disconnect: the device reports being unplugged

    // Teardown order matters: AL calls act on the current context, a buffer still attached to a
    // source cannot be deleted, and a device can be closed only after its contexts are gone. Each
    // handle is tested because openDevice may give up halfway.
    ~Impl() {
        if (context) {
            alcMakeContextCurrent(context);
            if (source) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
                alDeleteSources(1, &source);
            }
            if (!buffers.empty()) alDeleteBuffers(ALsizei(buffers.size()), buffers.data());
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // The current context is shared by the whole process, so another AudioOutput may have changed
    // it since the last call.
    void makeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // The buffer must be new or just unqueued, since OpenAL refuses new data for one that is still
    // in a queue.
    void fill(ALuint buffer, Mixer& mixer) {
        mixer.mix(mix.data(), frames, rate);
        if (floatFormat) {
            alBufferData(buffer, AL_FORMAT_STEREO_FLOAT32, mix.data(), ALsizei(mix.size() * sizeof(float)),
                         rate);
        } else {
            for (std::size_t i = 0; i < mix.size(); ++i)
                pcm[i] = std::int16_t(std::lround(mix[i] * 32767.0f));
            alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), ALsizei(pcm.size() * sizeof(std::int16_t)),
                         rate);
        }
        alSourceQueueBuffers(source, 1, &buffer);
    }
};

AudioOutput::AudioOutput(Mixer& mixer, Options options, Device device)
    : mixer_(mixer), options_(std::move(options)), device_(device) {
    options_.sampleRate = std::clamp(options_.sampleRate, 8000, 192000);
    options_.bufferFrames = std::clamp(options_.bufferFrames, 64, 16384);
    options_.bufferCount = std::clamp(options_.bufferCount, 2, 8);

    // The switch applies to the system device only, so a loopback output still opens with
    // HN_AUDIO=off.
    if (device == Device::System) {
        const char* env = std::getenv("HN_AUDIO");
        if (env && std::strcmp(env, "off") == 0) {
            warnOnce("audio: output off (HN_AUDIO=off); running silent");
            return;
        }
    }
    // Must be read before the setenv below, which would otherwise make the variable look set by
    // the user.
    const bool libraryLogs = std::getenv("ALSOFT_LOGLEVEL") != nullptr;
    // Later OpenAL Soft messages (underruns, device changes) would interleave with the game's own log.
    if (!libraryLogs) setenv("ALSOFT_LOGLEVEL", "0", 0);
    std::string failure;
    {
        // The inner block ends the redirection before goSilent runs, so its warning reaches the
        // real stderr.
        QuietStderr quiet(!libraryLogs);
        failure = openDevice();
    }
    if (!failure.empty()) goSilent(failure);
}

std::string AudioOutput::openDevice() {
    auto impl = std::make_unique<Impl>();  // closes whatever it holds when a step fails
    impl->rate = options_.sampleRate;
    impl->frames = options_.bufferFrames;
    std::vector<ALCint> attrs;
    if (device_ == Device::Loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return "ALC_SOFT_loopback is not available";
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        impl->renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !formatSupported || !impl->renderSamples)
            return "ALC_SOFT_loopback entry points are missing";
        impl->device = openLoopback(nullptr);
        if (!impl->device) return "cannot open a loopback device";
        if (!formatSupported(impl->device, impl->rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
            return "loopback device cannot render stereo float";
        attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT};
    } else {
        impl->device = alcOpenDevice(nullptr);
        if (!impl->device) return "no playback device";
    }
    // Attributes are key and value pairs closed by a single 0, so further pairs must go in before
    // that push_back.
    attrs.insert(attrs.end(), {ALC_FREQUENCY, impl->rate});
    if (alcIsExtensionPresent(impl->device, "ALC_SOFT_HRTF"))
        attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    attrs.push_back(0);

    impl->context = alcCreateContext(impl->device, attrs.data());
    if (!impl->context || !alcMakeContextCurrent(impl->context)) return "cannot create an OpenAL context";
    // Drops any earlier error so that the check after the source setup reports only these steps.
    alGetError();
    impl->canDisconnect =
        device_ == Device::System && alcIsExtensionPresent(impl->device, "ALC_EXT_disconnect");
    impl->floatFormat = alIsExtensionPresent("AL_EXT_FLOAT32");
    // Two floats per frame: 960 frames need 1920.
    impl->mix.resize(std::size_t(impl->frames) * 2);
    if (!impl->floatFormat) impl->pcm.resize(impl->mix.size());
    alGenSources(1, &impl->source);
    impl->buffers.resize(std::size_t(options_.bufferCount));
    alGenBuffers(ALsizei(impl->buffers.size()), impl->buffers.data());
    // The mixer has already placed every sound; OpenAL must pass the stereo through untouched.
    alSourcei(impl->source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(impl->source, AL_POSITION, 0, 0, 0);
    alSourcef(impl->source, AL_ROLLOFF_FACTOR, 0);
    if (alIsExtensionPresent("AL_SOFT_direct_channels"))
        alSourcei(impl->source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    if (alGetError() != AL_NO_ERROR) return "cannot set up the streaming source";
    // Queues the whole ring before playback starts; by default 4 x 960 frames at 48 kHz, or 80 ms,
    // which is how long pump may stay away before an underrun.
    for (ALuint b : impl->buffers) impl->fill(b, mixer_);
    alSourcePlay(impl->source);
    if (alGetError() != AL_NO_ERROR) return "cannot start the streaming source";
    impl_ = std::move(impl);
    return {};
}

AudioOutput::~AudioOutput() = default;

bool AudioOutput::active() const { return impl_ != nullptr; }

int AudioOutput::sampleRate() const { return options_.sampleRate; }

void AudioOutput::warnOnce(const std::string& line) {
    if (warned_) return;
    warned_ = true;
    if (options_.warn)
        options_.warn(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// Releases the device for good: only the constructor calls openDevice, so the output stays silent
// from here on.
void AudioOutput::goSilent(const std::string& why) {
    impl_.reset();
    warnOnce("audio: " + why + "; running silent");
}

// While streaming, frameSeconds is unused and the mixer moves on by the buffers the device has
// consumed. Refilling comes before the restart so that the source has fresh data to play.
void AudioOutput::pump(double frameSeconds) {
    if (!impl_) {
        mixer_.advance(frameSeconds);
        return;
    }
    Impl& a = *impl_;
    a.makeCurrent();
    ALint processed = 0;
    alGetSourcei(a.source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint b = 0;
        alSourceUnqueueBuffers(a.source, 1, &b);
        a.fill(b, mixer_);
    }
    ALint state = 0;
    alGetSourcei(a.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(a.source);  // an underrun stops the source; pick up again
    if (alGetError() != AL_NO_ERROR) {
        goSilent("OpenAL streaming failed");
        // goSilent has destroyed the Impl that `a` refers to, so the code below must not run.
        return;
    }
    if (a.canDisconnect) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(a.device, ALC_CONNECTED, 1, &connected);
        if (!connected) goSilent("playback device disconnected");
    }
}

// Needs room for frames * 2 floats. It takes sound from the queue without refilling it, so calls
// to pump must come between renders; the default queue holds 3840 frames.
int AudioOutput::render(float* stereoOut, int frames) {
    if (!impl_ || !impl_->renderSamples || !stereoOut || frames <= 0) return 0;
    impl_->makeCurrent();
    impl_->renderSamples(impl_->device, stereoOut, frames);
    return frames;
}

}  // namespace hn
