#pragma once
// Ini files of the game (saves, stats), edited in place: keys and sections a write does not touch
// are kept as they were. A line with a bad byte (not UTF-8, a NUL or another control character)
// or with no '=' is dropped (and logged), the rest kept; a file with no readable line at all, or
// a folder in its place, is moved aside, never overwritten, and reads give defaults. A file that
// cannot be read is left where it is and never written over. Values keep their text: outer
// blanks and outer quotes survive a save.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/paths.h"

namespace engine {

// Numbers as an ini reader expects them: "3", "0.4", "-12.25"; the shortest text that reads back
// to the same double.
std::string FormatIniReal(double value);
// Surrounding blanks allowed, nothing else; nullopt when the text is not a number.
std::optional<double> ParseIniReal(std::string_view text);

// How an open found its file.
enum class IniLoad {
    Missing,     // no file: opens empty, created on save
    Whole,       // every line read
    Damaged,     // lines dropped, or values taken from another copy: the rest was read
    Empty,       // a file with nothing but blanks in it
    SetAside,    // no readable line, or a folder: moved to NAME.corrupt-N
    Unreadable,  // there but not readable (permission, not a regular file): left as it is
};

using IniKey = std::pair<std::string, std::string>;  // section, key

class IniFile {
public:
    // How many NAME.corrupt-N files are kept; past it the oldest goes.
    static constexpr int kMaxSetAside = 9999;

    explicit IniFile(Files& files);
    ~IniFile();  // does not save: call close() or save()
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // A missing file opens empty and is created on save. False only for a refused name.
    // Opening while another file is open closes (and saves) that one first.
    bool open(std::string_view name);
    bool isOpen() const { return open_; }
    IniLoad loaded() const { return loaded_; }
    // Keys whose line may have lost its value: dropped for a bad byte, or the last line of a
    // file cut short (no line break after it).
    const std::vector<IniKey>& suspectKeys() const { return suspect_; }
    // Keys removeKey and removeSection took out since the open.
    const std::vector<IniKey>& removedKeys() const { return removed_; }
    // Takes from `other` (a good copy of the same file) every key this one lacks, and the value
    // of every suspect key; the load then counts as Damaged. Not a change of its own: only a save
    // that writes for another reason writes them. Returns how many values were taken.
    int repairFrom(const IniFile& other);
    const std::string& name() const { return name_; }
    // Saves pending changes, then forgets the file; false if that save failed.
    bool close();
    // Atomic (through Files::writeText). False when nothing is open, the file could not be
    // read (it is never written over), or the write failed.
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
    // The lines worth reading; counts the dropped ones and the readable ones.
    std::string dropBadLines(const std::string& text, int& dropped, int& readable);
    void setAside(const std::string& why);

    Files& files_;
    std::unique_ptr<Store> store_;
    std::string name_;
    bool open_ = false;
    bool dirty_ = false;
    IniLoad loaded_ = IniLoad::Missing;
    std::vector<IniKey> suspect_, removed_;
};

}  // namespace engine
