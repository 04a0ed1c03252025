/*
 * Turns a PNG on disk or in memory into a sprite strip, with the cheap checks before the costly
 * ones. The file route looks at the path, opens it, looks again through the descriptor and reads a
 * bounded number of bytes, then hands them to the route for bytes. That one reads only the PNG
 * header before the engine's loader gets the whole buffer. `what` is logged as it comes, so
 * callers escape file names first.
 */
#include "game/progress/skin_images.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/core/sprite_loader.h"

namespace game {

std::string EscapedName(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Unsigned, so that a byte from 0x80 up indexes the table at 8 to 15 and not below 0: 0xc3
    // gives 12 and 3, written \xc3.
    for (unsigned char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

namespace {

// The width and height a PNG's header gives; false when the bytes do not begin as a PNG.
bool PngSize(const std::string& b, std::uint32_t& w, std::uint32_t& h) {
    static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the signature (8), the first chunk's length (4) and type (4), the width (4)
    // and the height (4). The size test comes first because the reads after it rely on those
    // bytes.
    if (b.size() < 24 || std::memcmp(b.data(), kSig, 8) != 0 || b.compare(12, 4, "IHDR") != 0) return false;
    auto be = [&](std::size_t at) {
        const auto* u = reinterpret_cast<const unsigned char*>(b.data() + at);
        return (std::uint32_t{u[0]} << 24) | (std::uint32_t{u[1]} << 16) | (std::uint32_t{u[2]} << 8) | u[3];
    };
    w = be(16);
    h = be(20);
    return true;
}

}  // namespace

int OutfitStripFromBytes(engine::Sprites& sprites, const std::string& bytes, const std::string& name, int frames,
                         int xorigin, int yorigin, const std::string& what, engine::DebugLog& log) {
    auto refuse = [&](const std::string& why) {
        log.line("outfit image " + what + " refused: " + why);
        return -1;
    };
    if (frames < 1) return refuse("no frames asked for");
    if (bytes.size() > kOutfitImageMaxBytes)
        return refuse("larger than " + std::to_string(kOutfitImageMaxBytes) + " bytes");
    std::uint32_t w = 0, h = 0;
    if (!PngSize(bytes, w, h)) return refuse("not a PNG file");
    const std::uint32_t n = static_cast<std::uint32_t>(frames);
    // n cannot be 0 here, as frames below 1 were refused above. With 35 frames a width of 3360
    // passes and gives cells of 96 px; 3361 leaves 1 over and is refused.
    if (w == 0 || h == 0 || w % n != 0)
        return refuse("width " + std::to_string(w) + " is not a multiple of " + std::to_string(frames) + " frames");
    if (w / n > static_cast<std::uint32_t>(kOutfitCellMaxSide) || h > static_cast<std::uint32_t>(kOutfitCellMaxSide))
        return refuse("frame " + std::to_string(w / n) + "x" + std::to_string(h) + " is larger than " +
                      std::to_string(kOutfitCellMaxSide) + "x" + std::to_string(kOutfitCellMaxSide) + " px");
    return engine::LoadSpriteStripFromBytes(sprites, bytes, name, frames, xorigin, yorigin, log);
}

int OutfitStripFromFile(engine::Sprites& sprites, const std::filesystem::path& file, const std::string& name,
                        int frames, int xorigin, int yorigin, const std::string& what, engine::DebugLog& log) {
    auto refuse = [&](const std::string& why) {
        log.line("outfit image " + what + " refused: " + why);
        return -1;
    };
    // Looked at before it is opened: opening a FIFO could wait for a writer for ever.
    struct stat before {};
    if (::lstat(file.c_str(), &before) != 0) return -1;
    if (S_ISLNK(before.st_mode)) return refuse("a link");
    if (!S_ISREG(before.st_mode)) return refuse("not a regular file");
    // If the path changes after lstat, O_NOFOLLOW fails on a link put there and O_NONBLOCK keeps
    // the open from waiting on a FIFO.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(std::string("cannot open: ") + std::strerror(errno));
    // What was opened may not be what was looked at: the checks read the open file.
    struct stat st {};
    std::string bytes;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && static_cast<std::uint64_t>(st.st_size) <= kOutfitImageMaxBytes) {
        // One byte over the reported size: a file of exactly 8388608 bytes that grows meanwhile
        // yields 8388609 and fails the cap test below.
        bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += static_cast<std::size_t>(r);
        }
        bytes.resize(got);
    }
    ::close(fd);
    // The refusals come after close, so these returns do not leak the descriptor.
    if (!ok) return refuse("not a regular file");
    if (static_cast<std::uint64_t>(st.st_size) > kOutfitImageMaxBytes || bytes.size() > kOutfitImageMaxBytes)
        return refuse("larger than " + std::to_string(kOutfitImageMaxBytes) + " bytes");
    return OutfitStripFromBytes(sprites, bytes, name, frames, xorigin, yorigin, what, log);
}

}  // namespace game
