/*
 * Converts between WAVE bytes and mono float samples. Read walks the chunks, remembers the format
 * and returns at the first data chunk, averaging the channels of each frame. Encode puts a 44-byte
 * header before 16-bit samples. ReadFile and WriteFile add the file access around these two.
 * Numbers are put together and taken apart byte by byte, lowest first, so the machine's byte order
 * does not matter.
 */
#include "platform/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {
// The top byte is made unsigned before the shift, because 128 or more shifted by 24 as an int
// would reach the sign bit.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
}  // namespace

std::optional<Wav::Sound> Wav::Read(std::string_view bytes, std::string& error) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a WAVE file";
        return std::nullopt;
    }
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::uint32_t chunk = U32(b + at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees that body is at most size, so the subtraction cannot wrap.
        // Adding chunk to body could overflow where size_t has 32 bits.
        if (chunk > size - body) {
            error = "a chunk runs past the end of the file";
            return std::nullopt;
        }
        if (std::memcmp(b + at, "fmt ", 4) == 0) {
            // The fields read below end at offset 16; with a shorter chunk they would come from
            // the next chunk or from beyond the buffer.
            if (chunk < 16) {
                error = "the format chunk is too short";
                return std::nullopt;
            }
            format = U16(b + body);
            channels = U16(b + body + 2);
            rate = U32(b + body + 4);
            bits = U16(b + body + 14);
            if (format == 0xfffe && chunk >= 26) format = U16(b + body + 24);  // extensible: the sub-format
            haveFormat = true;
        } else if (std::memcmp(b + at, "data", 4) == 0) {
            if (!haveFormat) {
                error = "sound data before its format";
                return std::nullopt;
            }
            const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool real = format == 3 && bits == 32;
            // The limits also guard the arithmetic below: zero channels would divide by zero, and
            // the cap on the rate keeps its cast to int in range.
            if ((!pcm && !real) || channels < 1 || rate < 1 || rate > 384000) {
                error = "unsupported sound format " + std::to_string(format) + " (" + std::to_string(bits) + " bits, " +
                        std::to_string(channels) + " channels, " + std::to_string(rate) + " Hz)";
                return std::nullopt;
            }
            const std::size_t width = static_cast<std::size_t>(bits / 8);
            // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a
            // frame, give 2 frames and leave 2 bytes unread.
            const std::size_t frames = chunk / (width * static_cast<std::size_t>(channels));
            Sound sound;
            sound.frequency = static_cast<int>(rate);
            sound.samples.resize(frames);
            const unsigned char* p = b + body;
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c, p += width) {
                    float v = 0;
                    if (real) {
                        const std::uint32_t u = U32(p);
                        std::memcpy(&v, &u, 4);
                        // A NaN would survive both the sum and the clamp, so a non-finite sample
                        // counts as silence.
                        if (!std::isfinite(v)) v = 0;
                    } else if (bits == 8) {
                        // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0
                        // and 255 gives about 0.992.
                        v = (static_cast<int>(p[0]) - 128) / 128.0f;
                    } else if (bits == 16) {
                        v = static_cast<std::int16_t>(U16(p)) / 32768.0f;
                    } else if (bits == 24) {
                        // The three bytes go to the top of a 32-bit integer so that the shift back
                        // extends the sign: 00 00 80 becomes 0x80000000, then -8388608, which the
                        // division turns into -1.
                        const std::int32_t s =
                            static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) | (p[2] << 24)) >> 8;
                        v = s / 8388608.0f;
                    } else {
                        v = static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
                    }
                    sum += v;
                }
                sound.samples[f] = std::clamp(sum / channels, -1.0f, 1.0f);
            }
            return sound;
        }
        at = body + chunk + (chunk & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no sound data" : "no format chunk";
    return std::nullopt;
}

std::optional<Wav::Sound> Wav::ReadFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        error = "cannot read it";
        return std::nullopt;
    }
    return Read(text.str(), error);
}

std::string Wav::Encode(const std::vector<float>& samples, int frequency) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + bytes);
    out += "RIFF";
    // This size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus the samples.
    Put32(out, 36 + bytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(frequency));
    Put32(out, static_cast<std::uint32_t>(frequency) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, bytes);
    for (float s : samples) {
        const float c = std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f);
        // 32767 keeps 1.0 within 16 bits; 32768 would not fit. Read divides by 32768, so 1.0 comes
        // back as about 0.99997.
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    return out;
}

bool Wav::WriteFile(const std::filesystem::path& path, const std::vector<float>& samples, int frequency) {
    const std::string bytes = Encode(samples, frequency);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
