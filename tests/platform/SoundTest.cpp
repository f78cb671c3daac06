#include "platform/Sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/support/ScopedEnvironment.h"

namespace trovine {
namespace {

using testing::ScopedEnvironmentVariable;

// The test machine has no sound server or device: every call must come back at once,
// without a report, whatever it is asked to play.
TEST(PlaySoundFile, SilentlyDoesNothingWithoutASoundDevice) {
    const ScopedEnvironmentVariable server("PULSE_SERVER", "unix:/nonexistent/pulse");
    const auto start = std::chrono::steady_clock::now();
    PlaySoundFile("Trovine_EOL", TROVINE_DING_WAV);
    PlaySoundFile("Trovine_EOL", "/nonexistent/Ding.wav");
    PlaySoundFile("Trovine_EOL", "");
    PlaySoundFile("", "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// What the process writes on standard error while the object lives.
class CapturedStandardError {
public:
    CapturedStandardError() : saved_(::dup(STDERR_FILENO)) {
        std::fflush(stderr);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~CapturedStandardError() {
        Restore();
        std::fclose(file_);
    }
    std::string Text() {
        Restore();
        std::string text;
        std::rewind(file_);
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
            text += static_cast<char>(c);
        }
        return text;
    }

private:
    void Restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }

    std::FILE* file_ = std::tmpfile();
    int saved_;
};

// Without a device the sound libraries would complain on standard error at every
// sound; the caller learns why instead.
TEST(PlaySoundFile, WritesNothingOnStandardErrorAndSaysWhatFailed) {
    const ScopedEnvironmentVariable server("PULSE_SERVER", "unix:/nonexistent/pulse");
    CapturedStandardError err;
    for (int i = 0; i < 3; ++i) {
        PlaySoundFile("Trovine_EOL", TROVINE_DING_WAV);
    }
    EXPECT_NE(PlaySoundFile("Trovine_EOL", "/nonexistent/Ding.wav"), "");
    EXPECT_EQ(err.Text(), "");
}

}  // namespace
}  // namespace trovine
