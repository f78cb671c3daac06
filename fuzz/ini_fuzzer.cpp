// Fuzzes the INI layer. The input's first three lines name a section, a key and a value;
// the rest is the file. The target reads a few keys, writes the value, and checks that
// the write changed nothing but the key's own line (or only added lines), that every
// other key reads as before, that the key reads back as written, and that the file on
// disk ends up with the same bytes as the document edited in memory.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

namespace {

using trovine::IniDocument;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "ini_fuzzer: %s\n", what);
        std::abort();
    }
}

// Takes the text up to the next line feed (or the end) off the front of input.
std::string_view TakeLine(std::string_view& input) {
    const std::size_t feed = input.find('\n');
    const std::string_view line = input.substr(0, feed);
    input.remove_prefix(feed == std::string_view::npos ? input.size() : feed + 1);
    return line;
}

std::string Folded(std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) {
        name.remove_prefix(1);
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
        name.remove_suffix(1);
    }
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// The file of the on-disk round trip, in a folder of its own (in memory when the system
// offers that) which is removed when the process exits.
std::string scratchFolder;

void RemoveScratchFolder() {
    unlink((scratchFolder + "/profile.ini").c_str());
    rmdir(scratchFolder.c_str());
}

const std::string& ScratchFile() {
    static const std::string path = [] {
        std::string pattern =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm/ini-fuzz-XXXXXX" : "/tmp/ini-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        scratchFolder = pattern;
        std::atexit(RemoveScratchFolder);
        return scratchFolder + "/profile.ini";
    }();
    return path;
}

bool WriteRaw(const std::string& path, std::string_view bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The edit kept every byte outside one line, or only inserted bytes.
void CheckOtherBytesKept(std::string_view before, std::string_view after, bool replaced) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::string_view removed = before.substr(prefix, before.size() - prefix - suffix);
    const std::string_view added = after.substr(prefix, after.size() - prefix - suffix);
    if (replaced) {
        Check(removed.find('\n') == std::string_view::npos, "replacement crossed a line");
        Check(added.find('\n') == std::string_view::npos, "replacement added a line");
    } else {
        Check(removed.empty(), "an addition removed bytes");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string section(TakeLine(input));
    const std::string key(TakeLine(input));
    const std::string value(TakeLine(input));
    IniDocument document{std::string(input)};

    const std::pair<std::string, std::string> probes[] = {
        {"Settings", "LogLevel"}, {"S", "k"}, {section, "size"}, {"", ""}, {section, "0"}};
    std::string before[std::size(probes)];
    for (std::size_t i = 0; i < std::size(probes); ++i) {
        const auto& [probeSection, probeKey] = probes[i];
        before[i] = std::string(document.Find(probeSection, probeKey).value_or("\x01missing"));
        const trovine::IniValue cut = document.ReadString(probeSection, probeKey, "dflt", 3);
        Check(cut.text.size() <= 2, "read longer than the buffer");
        document.ReadInt(probeSection, probeKey, 0);
    }

    const bool existed = document.Find(section, key).has_value();
    const std::string original = document.bytes();
    if (!document.Set(section, key, value)) {
        Check(document.bytes() == original, "a refused write changed the document");
        return 0;
    }
    CheckOtherBytesKept(original, document.bytes(), existed);
    Check(document.Find(section, key) == value, "the value did not read back");
    for (std::size_t i = 0; i < std::size(probes); ++i) {
        const auto& [probeSection, probeKey] = probes[i];
        if (Folded(probeSection) == Folded(section) && Folded(probeKey) == Folded(key)) {
            continue;
        }
        Check(document.Find(probeSection, probeKey).value_or("\x01missing") == before[i],
              "another key changed");
    }

    const std::string& path = ScratchFile();
    if (WriteRaw(path, original)) {
        Check(trovine::WriteIniString(path, section, key, value), "the file write failed");
        const auto onDisk = trovine::LoadIniFile(path);
        Check(onDisk && onDisk->bytes() == document.bytes(), "file and document differ");
        Check(trovine::ReadIniString(path, section, key, "", value.size() + 1).text == value,
              "the file value did not read back");
    }
    return 0;
}
