#pragma once
// Ini files of the game (saves, stats), edited in place: keys and sections a write does not touch
// are kept as they were. A line that is not UTF-8 is dropped (and logged), the rest kept; a file
// that is not text at all (NUL bytes, a folder) is moved aside, never overwritten, and reads give
// defaults. Values keep their text: outer blanks and outer quotes survive a save.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/paths.h"

namespace engine {

// Numbers as an ini reader expects them: "3", "0.4", "-12.25"; the shortest text that reads back
// to the same double.
std::string FormatIniReal(double value);
// Surrounding blanks allowed, nothing else; nullopt when the text is not a number.
std::optional<double> ParseIniReal(std::string_view text);

class IniFile {
public:
    explicit IniFile(Files& files);
    ~IniFile();  // does not save: call close() or save()
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // A missing file opens empty and is created on save. False only for a refused name.
    // Opening while another file is open closes (and saves) that one first.
    bool open(std::string_view name);
    bool isOpen() const { return open_; }
    const std::string& name() const { return name_; }
    // Saves pending changes, then forgets the file; false if that save failed.
    bool close();
    // Atomic (through Files::writeText). False when nothing is open or the write failed.
    bool save();
    bool dirty() const { return dirty_; }

    double readReal(std::string_view section, std::string_view key, double def) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    // False when nothing is open or a name cannot be stored in an ini (newlines, '=', ']', bad UTF-8).
    bool writeReal(std::string_view section, std::string_view key, double value);
    bool writeString(std::string_view section, std::string_view key, std::string_view value);

    bool sectionExists(std::string_view section) const;
    bool keyExists(std::string_view section, std::string_view key) const;
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);

    // The text save() would write.
    std::string text() const;

private:
    struct Store;
    bool format(std::string& out) const;
    bool usable(std::string_view section, std::string_view key) const;
    std::string dropBadLines(const std::string& text) const;
    void setAside(const std::string& why);

    Files& files_;
    std::unique_ptr<Store> store_;
    std::string name_;
    bool open_ = false;
    bool dirty_ = false;
};

}  // namespace engine
