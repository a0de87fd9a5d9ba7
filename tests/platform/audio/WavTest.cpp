/*
 * Checks how Wav encodes and reads sound bytes, and how AudioClip loads a folder of such files
 * into its registry. Most input comes from File, which wraps raw sample bytes in a header with
 * whatever format numbers a case asks for, so valid and impossible formats share one builder.
 * Decoded samples are compared with values worked out by hand, and refused files with the exact
 * error text. The folder test uses real files in a temporary folder and clears the static registry
 * before and after.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Wav.h"
#include "platform/engine/Log.h"
#include "tests/TempFolder.h"

namespace {

// A WAVE file of raw sample bytes in the given format.
std::string File(int format, int channels, int rate, int bits, const std::string& data) {
    // WAVE numbers are little-endian, lowest byte first: 8000 is 0x1F40 and becomes 40 1f 00 00.
    // The braces build the string from a list of chars, so zero bytes are kept.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Bytes per second and bytes per frame follow from the other numbers: 16-bit stereo at 44100
    // Hz gives 176400 and 4. Nothing is checked here, so cases can ask for zero channels or a zero
    // rate.
    std::string fmt = u16(static_cast<std::uint16_t>(format)) + u16(static_cast<std::uint16_t>(channels)) +
                      u32(static_cast<std::uint32_t>(rate)) +
                      u32(static_cast<std::uint32_t>(rate * channels * bits / 8)) +
                      u16(static_cast<std::uint16_t>(channels * bits / 8)) + u16(static_cast<std::uint16_t>(bits));
    // A chunk we do not read (odd-sized, so padded) before the data.
    std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "LIST" + u32(3) + "abc" + '\0' + "data" +
                       u32(static_cast<std::uint32_t>(data.size())) + data;
    // The RIFF size counts what follows the size field, including the WAVE tag.
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

// Taking ints lets cases write bytes as 0 to 255 without a narrowing error where char is signed.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

TEST(Wav, EncodesSixteenBitMonoThatReadsBack) {
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f};
    const std::string bytes = Wav::Encode(samples, 22050);
    // The header is 12 bytes of RIFF, 24 of format chunk and 8 of data chunk header; each sample
    // then takes two bytes.
    EXPECT_EQ(bytes.size(), 44u + 2 * samples.size());
    std::string error;
    const auto sound = Wav::Read(bytes, error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->frequency, 22050);
    ASSERT_EQ(sound->samples.size(), samples.size());
    const float expected[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.0f, -1.0f};  // beyond +-1 clipped
    // Rounding to 16 bits may move a sample by up to a step, so one step is allowed.
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(sound->samples[i], expected[i], 1.0 / 32767) << i;
}

TEST(Wav, ReadsEveryPcmWidthAndFloatMixingChannelsDown) {
    float half = 0.5f;
    std::string halfBytes(4, '\0');
    std::memcpy(halfBytes.data(), &half, 4);
    struct Case {
        const char* what;
        std::string file;
        std::vector<float> samples;
    };
    // 8-bit samples are unsigned around 128, so 255 is 127/128 and 0 is -1; the wider integers are
    // signed and little-endian. The first stereo frame holds 0x4000 and 0xc000, 0.5 and -0.5,
    // which average to 0; the second holds 0.5 twice.
    const std::vector<Case> cases = {
        {"8-bit", File(1, 1, 8000, 8, Bytes({128, 255, 0})), {0.0f, 127 / 128.0f, -1.0f}},
        {"16-bit stereo", File(1, 2, 44100, 16, Bytes({0x00, 0x40, 0x00, 0xc0, 0x00, 0x40, 0x00, 0x40})), {0.0f, 0.5f}},
        {"24-bit", File(1, 1, 48000, 24, Bytes({0, 0, 0x40, 0, 0, 0xc0})), {0.5f, -0.5f}},
        {"32-bit", File(1, 1, 48000, 32, Bytes({0, 0, 0, 0x40})), {0.5f}},
        {"float", File(3, 1, 48000, 32, halfBytes), {0.5f}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto sound = Wav::Read(c.file, error);
        ASSERT_TRUE(sound) << c.what << ": " << error;
        ASSERT_EQ(sound->samples.size(), c.samples.size()) << c.what;
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_NEAR(sound->samples[i], c.samples[i], 1e-4) << c.what << " sample " << i;
    }
}

TEST(Wav, RefusesWhatIsNotAWholeSoundFile) {
    const std::string good = File(1, 1, 8000, 16, Bytes({0, 0, 0, 0}));
    // The format and the skipped chunk stay whole. The RIFF size still counts the part cut off,
    // yet the error expected below is the absence of data.
    std::string noData = good.substr(0, good.find("data"));
    struct Case {
        const char* what;
        std::string file;
        std::string error;
    };
    // The file cut short keeps 1 of its 4 data bytes while the chunk header still claims 4. The
    // last three are complete files whose format numbers alone get them refused.
    const std::vector<Case> cases = {
        {"empty", "", "not a WAVE file"},
        {"text", "hello, this is not a sound at all", "not a WAVE file"},
        {"cut short", good.substr(0, good.size() - 3), "a chunk runs past the end of the file"},
        {"no data", noData, "no sound data"},
        {"compressed", File(2, 1, 8000, 4, "xx"), "unsupported sound format 2 (4 bits, 1 channels, 8000 Hz)"},
        {"no channels", File(1, 0, 8000, 16, "xx"), "unsupported sound format 1 (16 bits, 0 channels, 8000 Hz)"},
        {"no rate", File(1, 1, 0, 16, "xx"), "unsupported sound format 1 (16 bits, 1 channels, 0 Hz)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Wav::Read(c.file, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(Wav, FolderOfSoundsRegistersClipsByNameAndSkipsBrokenOnes) {
    TempFolder folder;
    ASSERT_TRUE(Wav::WriteFile(folder / "Beep.wav", std::vector<float>(11025, 0.25f), 22050));
    // These 12 bytes pass as a WAVE header but no chunk follows. The temporary stream closes at
    // the end of the statement, so the file is complete before the folder is loaded.
    std::ofstream(folder / "Broken.wav") << "RIFF....WAVE";
    std::ofstream(folder / "notes.txt") << "not a sound";
    // A folder with a sound's extension must be reported and skipped, not opened.
    std::filesystem::create_directory(folder / "Dir.wav");
    AudioClip::ClearRegistry();
    LogCapture log;
    EXPECT_EQ(AudioClip::LoadFolder(folder.path()), 1);
    ASSERT_TRUE(AudioClip::IsRegistered("Beep"));
    const auto beep = AudioClip::Find("Beep");
    // 11025 samples at 22050 Hz last half a second.
    EXPECT_FLOAT_EQ(beep->length, 0.5f);
    EXPECT_EQ(beep->frequency, 22050);
    EXPECT_EQ(beep->samples.size(), 11025u);
    EXPECT_FALSE(AudioClip::IsRegistered("Broken"));
    EXPECT_FALSE(AudioClip::IsRegistered("notes"));
    EXPECT_TRUE(log.Contains("Broken.wav: no format chunk"));
    EXPECT_TRUE(log.Contains("Dir.wav: not a regular file"));
    EXPECT_EQ(AudioClip::LoadFolder(folder / "missing"), 0);
    AudioClip::ClearRegistry();
}

}  // namespace
