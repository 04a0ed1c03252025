// The ini loader on any bytes: it must not crash, and a value written must read back the
// same after a save and a fresh open, whatever else the file held.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/ini.h"
#include "engine/data/utf8.h"

namespace {

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bb-fuzz-ini-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    engine::DebugLog log;
    engine::Files files(folder.path, log);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Whatever a run set aside or left goes, so each input starts alone.
    for (const auto& e : std::filesystem::directory_iterator(folder.path)) std::filesystem::remove_all(e.path());
    std::ofstream(folder.path / "f.ini", std::ios::binary) << bytes;

    engine::IniFile ini(files);
    if (!ini.open("f.ini")) std::abort();
    ini.readString("settings", "name", "");
    ini.readReal("stats", "kills", 0);
    ini.sectionExists("settings");
    // The first line of the input as a value: its text must survive a save.
    std::string value = bytes.substr(0, bytes.find('\n'));
    if (const auto nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
    for (char& c : value)
        if (c == '\r') c = ' ';
    if (!engine::IsValidUtf8(value)) return 0;
    // A control byte (but the tab) would cost its line on the next read: the write refuses it.
    const bool control = std::any_of(value.begin(), value.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t';
    });
    if (ini.writeString("fuzz", "value", value) == control) std::abort();
    if (control) return 0;
    if (ini.readString("fuzz", "value", "?") != value) std::abort();
    if (!ini.close()) return 0;
    if (!ini.open("f.ini")) std::abort();
    if (ini.readString("fuzz", "value", "?") != value) std::abort();
    ini.close();
    return 0;
}
