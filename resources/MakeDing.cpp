// MakeDing: writes "Ding.wav", the short tone Trovine plays when the end of the index
// list is reached: a 0.3 s bell-like sine (880 Hz with a softer octave above it) that
// fades out, as 16-bit mono PCM at 22050 Hz. Usage: MakeDing <output file>.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kSampleRate = 22050;
constexpr double kSeconds = 0.3;
constexpr double kPitch = 880.0;
constexpr double kAttackSeconds = 0.005;
constexpr double kDecayPerSecond = 14.0;
constexpr double kVolume = 0.5;

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::vector<std::int16_t> Samples() {
    const auto count = static_cast<std::size_t>(kSampleRate * kSeconds);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double envelope = std::min(1.0, t / kAttackSeconds) * std::exp(-kDecayPerSecond * t);
        const double phase = 2.0 * std::numbers::pi * kPitch * t;
        const double wave = 0.8 * std::sin(phase) + 0.2 * std::sin(2.0 * phase);
        samples[i] = static_cast<std::int16_t>(std::lround(32767.0 * kVolume * envelope * wave));
    }
    return samples;
}

std::string WaveFile(const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    PutLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);  // format chunk size
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, 1, 2);   // mono
    PutLittleEndian(out, kSampleRate, 4);
    PutLittleEndian(out, kSampleRate * 2, 4);  // bytes per second
    PutLittleEndian(out, 2, 2);                // bytes per frame
    PutLittleEndian(out, 16, 2);               // bits per sample
    out += "data";
    PutLittleEndian(out, dataBytes, 4);
    for (const std::int16_t sample : samples) {
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeDing <output file>\n");
        return 2;
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    const std::string bytes = WaveFile(Samples());
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "MakeDing: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
