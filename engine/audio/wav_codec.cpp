/*
 * Converts WAV bytes to float clips and back. Decoding first walks the chunks to locate the format
 * and the sample data, then validates the format fields, and only then converts samples one at a
 * time. Every rejection returns null through one helper that also fills in the message. Encoding
 * writes a fixed 44-byte header followed by the samples. Both directions handle multi-byte values
 * byte by byte, low byte first, so the result does not depend on the host's byte order or on
 * alignment.
 */
#include "engine/audio/wav_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hn {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t readU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t readU32(const std::uint8_t* p) {
    // Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24 as a
    // signed int would reach the sign bit.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

std::shared_ptr<const AudioClip> fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
}

// Relies on decodeWav having checked format and bits: a float that is not 32-bit is read as
// 64-bit, and the default PCM case as 32-bit. The caller guarantees bits / 8 readable bytes at p.
float decodeSample(const std::uint8_t* p, std::uint16_t format, int bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            std::uint32_t u = readU32(p);
            float f;
            std::memcpy(&f, &u, 4);
            // NaN and infinity become silence, since one such sample would spread through any sum
            // it enters.
            return std::isfinite(f) ? f : 0.0f;
        }
        std::uint64_t u = std::uint64_t(readU32(p)) | (std::uint64_t(readU32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, 8);
        return std::isfinite(d) ? float(d) : 0.0f;
    }
    switch (bits) {
        case 8:
            return (float(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            // The signed cast restores the sign: 0x8000 becomes -32768 and gives -1.0, while
            // 0x4000 gives 0.5.
            return float(std::int16_t(readU16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that shifting down by 8 copies the
            // sign bit: FF FF FF becomes 0xFFFFFF00, then -1.
            std::int32_t v = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                          std::uint32_t(p[2]) << 24) >>
                             8;
            return float(v) / 8388608.0f;
        }
        default:
            return float(double(std::int32_t(readU32(p))) / 2147483648.0);
    }
}

// Keeps only the low 16 bits, so a negative sample converted to unsigned stays in two's
// complement: -32768 is written as 00 80.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    // Byte by byte: GCC 12 misreads a range insert into an empty vector as an overflow.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::shared_ptr<const AudioClip> decodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string* error) {
    const std::size_t size = bytes.size();
    const std::uint8_t* b = bytes.data();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF/WAVE file");
    // Held in 64 bits so that adding the 8 bytes the field does not count cannot wrap.
    const std::uint64_t riffSize = readU32(b + 4);
    if (riffSize + 8 > size) return fail(error, "RIFF size runs past the end of the file");
    // Chunks are read up to the end of the file, not only of the stated RIFF size: some writers leave the
    // RIFF size short (or unfinished), and the data chunk still says what it holds. Once both chunks are
    // found, whatever follows (tags, junk) is not read.
    const std::size_t end = size;

    const std::uint8_t* fmt = nullptr;
    std::uint32_t fmtSize = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    std::size_t pos = 12;
    while (pos + 8 <= end && !(fmt && data)) {
        const std::uint8_t* chunk = b + pos;
        const std::uint64_t chunkSize = readU32(chunk + 4);
        // Applies to skipped chunks as well, so the position never moves more than a pad byte past
        // the end.
        if (pos + 8 + chunkSize > end)
            return fail(error, "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                                   "' runs past the end of the file");
        // The first chunk of each kind wins; repeats and unknown chunks are stepped over.
        if (!fmt && std::memcmp(chunk, "fmt ", 4) == 0) {
            fmt = chunk + 8;
            fmtSize = std::uint32_t(chunkSize);
        } else if (!data && std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::uint32_t(chunkSize);
        }
        // A 5-byte chunk at 12 puts the next one at 12 + 8 + 5 + 1 = 26. A final chunk lacking its
        // pad byte leaves pos one past the end, which is accepted.
        pos += 8 + std::size_t(chunkSize) + (chunkSize & 1);  // chunks are word aligned
    }
    // Here 1 to 7 bytes remain, too few for a chunk header, while a needed chunk is still missing.
    if (!(fmt && data) && pos < end) return fail(error, "truncated chunk header");
    if (!fmt) return fail(error, "no fmt chunk");
    if (!data) return fail(error, "no data chunk");
    if (fmtSize < 16) return fail(error, "fmt chunk too small");

    std::uint16_t format = readU16(fmt);
    const int channels = readU16(fmt + 2);
    const std::uint32_t sampleRate = readU32(fmt + 4);
    const std::uint32_t blockAlign = readU16(fmt + 12);
    const int bits = readU16(fmt + 14);
    if (format == kFormatExtensible) {
        // cbSize(2) validBits(2) channelMask(4) then the sub-format GUID, whose first two bytes are the code.
        if (fmtSize < 40 || readU16(fmt + 16) < 22) return fail(error, "extensible fmt chunk too small");
        // The real code replaces the extensible marker, so the checks below treat both header
        // forms alike.
        format = readU16(fmt + 24);
    }
    if (format != kFormatPcm && format != kFormatFloat)
        return fail(error, "unsupported sample format " + std::to_string(format));
    if (channels != 1 && channels != 2)
        return fail(error, "unsupported channel count " + std::to_string(channels));
    if (sampleRate == 0 || sampleRate > 768000)
        return fail(error, "bad sample rate " + std::to_string(sampleRate));
    const bool bitsOk = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                             : (bits == 32 || bits == 64);
    if (!bitsOk) return fail(error, "unsupported bit depth " + std::to_string(bits));
    const std::uint32_t bytesPerSample = std::uint32_t(bits / 8);
    // Samples must be tightly packed, as the conversion loop steps by bytesPerSample alone; 16-bit
    // stereo needs 4. This also rules out a zero divisor below.
    if (blockAlign != bytesPerSample * std::uint32_t(channels))
        return fail(error, "block align does not match channels and bit depth");

    const std::size_t frames = dataSize / blockAlign;  // a partial last frame is dropped
    // Tested before the sample buffer is allocated.
    if (frames > AudioClip::kMaxFrames)
        return fail(error, "WAV data is longer than " + std::to_string(AudioClip::kMaxFrames) + " frames");
    std::vector<float> samples(frames * std::size_t(channels));
    const std::uint8_t* p = data;
    for (float& s : samples) {
        s = decodeSample(p, format, bits);
        p += bytesPerSample;
    }
    return std::make_shared<const AudioClip>(std::move(name), int(sampleRate), channels, std::move(samples));
}

std::vector<std::uint8_t> encodeWav(const AudioClip& clip, WavEncoding encoding) {
    int bits = 16;
    std::uint16_t format = kFormatPcm;
    switch (encoding) {
        case WavEncoding::Pcm8:
            bits = 8;
            break;
        case WavEncoding::Pcm16:
            bits = 16;
            break;
        case WavEncoding::Pcm24:
            bits = 24;
            break;
        case WavEncoding::Pcm32:
            bits = 32;
            break;
        case WavEncoding::Float32:
            bits = 32, format = kFormatFloat;
            break;
        case WavEncoding::Float64:
            bits = 64, format = kFormatFloat;
            break;
    }
    const std::uint32_t bytesPerSample = std::uint32_t(bits / 8);
    const std::uint32_t blockAlign = bytesPerSample * std::uint32_t(clip.channels());
    const std::uint32_t dataSize = std::uint32_t(clip.samples().size()) * bytesPerSample;
    // Odd only when one- or three-byte samples come in an odd number.
    const std::uint32_t pad = dataSize & 1;

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize + pad);
    putTag(out, "RIFF");
    // 36 is 4 for the WAVE tag, 24 for the fmt chunk and 8 for the data header. The pad byte
    // counts here but not in the data chunk's own size.
    put32(out, 36 + dataSize + pad);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, format);
    put16(out, std::uint32_t(clip.channels()));
    put32(out, std::uint32_t(clip.sampleRate()));
    // Bytes per second: 44100 Hz in 16-bit stereo gives 176400.
    put32(out, std::uint32_t(clip.sampleRate()) * blockAlign);
    put16(out, blockAlign);
    put16(out, std::uint32_t(bits));
    putTag(out, "data");
    put32(out, dataSize);
    for (float s : clip.samples()) {
        // Only the integer encodings use the clamped value; the float ones write the sample as it
        // is, so levels beyond 1 survive.
        const double c = std::clamp(double(s), -1.0, 1.0);
        switch (encoding) {
            case WavEncoding::Pcm8:
                // Silence maps to 128 and -1 to 0; +1 would give 256, so it is held at 255.
                out.push_back(std::uint8_t(std::clamp(std::lround(c * 128.0) + 128, 0L, 255L)));
                break;
            case WavEncoding::Pcm16:
                // The scale matches decodeSample, so decoded 16-bit audio encodes back to the same
                // values. Only +1.0 needs the upper limit, going from 32768 to 32767.
                put16(out, std::uint32_t(std::clamp(std::lround(c * 32768.0), -32768L, 32767L)));
                break;
            case WavEncoding::Pcm24: {
                const std::uint32_t v =
                    std::uint32_t(std::clamp(std::lround(c * 8388608.0), -8388608L, 8388607L));
                out.push_back(std::uint8_t(v));
                out.push_back(std::uint8_t(v >> 8));
                out.push_back(std::uint8_t(v >> 16));
                break;
            }
            case WavEncoding::Pcm32:
                put32(out,
                      std::uint32_t(std::clamp(std::llround(c * 2147483648.0), -2147483648LL, 2147483647LL)));
                break;
            case WavEncoding::Float32: {
                std::uint32_t u;
                const float f = s;
                std::memcpy(&u, &f, 4);
                put32(out, u);
                break;
            }
            case WavEncoding::Float64: {
                std::uint64_t u;
                const double d = s;
                std::memcpy(&u, &d, 8);
                put32(out, std::uint32_t(u));
                put32(out, std::uint32_t(u >> 32));
                break;
            }
        }
    }
    if (pad) out.push_back(0);
    return out;
}

}  // namespace hn
