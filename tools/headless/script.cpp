/*
 * Turns the text of an input script into a list of events sorted by frame, and feeds single events
 * to the game's input. ParseInputScript reads line by line and stops at the first bad one; Inject
 * passes one event on and does not look at its frame. Keeping time is therefore the caller's job:
 * it walks the sorted list and injects each event before the frame it belongs to.
 */
#include "tools/headless/script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/core/world.h"

namespace bb_tools {

namespace {

// The whole word as a frame number in [0, kMaxScriptFrame]; nothing when it is not one.
std::optional<long long> ParseFrame(const std::string& word) {
    long long frame = 0;
    const char* end = word.data() + word.size();
    // from_chars accepts no leading blank or plus sign and reports overflow through ec. The ptr
    // test refuses words with a tail, such as "12x".
    const auto res = std::from_chars(word.data(), end, frame);
    if (res.ec != std::errc() || res.ptr != end || frame < 0 || frame > kMaxScriptFrame) return std::nullopt;
    return frame;
}

// A bad word as an error quotes it: its first bytes only, so a huge word gives a short line.
std::string Quoted(const std::string& word) {
    constexpr std::size_t kShown = 32;
    // A word of 40 bytes is shown as its first 32, then dots and "(40 bytes)".
    if (word.size() <= kShown) return "'" + word + "'";
    return "'" + word.substr(0, kShown) + "...' (" + std::to_string(word.size()) + " bytes)";
}

}  // namespace

bool ParseInputScript(const std::string& text, InputScript& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    long long number = 0;
    // Events gather here and reach out only after the last line has passed, so a failed parse
    // leaves out unchanged.
    std::vector<InputEvent> events;
    while (std::getline(lines, line)) {
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the file.
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;  // blank
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        const std::optional<long long> parsed = ParseFrame(word);
        if (!parsed) return bad("a frame number from 0 to " + std::to_string(kMaxScriptFrame) + " comes first");
        const long long frame = *parsed;
        std::string verb;
        if (!(in >> verb)) return bad("an event (down, up, tap, pad) follows the frame");
        InputEvent e{InputEvent::Kind::KeyDown, frame, 0, 0, 0};
        if (verb == "down" || verb == "up") {
            // For "32x" the stream reads 32 and leaves "x", which the check for extra words below
            // then refuses.
            if (!(in >> e.code) || e.code <= 0 || e.code >= 512) return bad("a key code from 1 to 511");
            e.kind = verb == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            events.push_back(e);
        } else if (verb == "tap") {
            if (!(in >> e.x >> e.y)) return bad("tap takes x and y");
            e.kind = InputEvent::Kind::TapDown;
            events.push_back(e);
            // One tap line makes two events from the same e: a tap at frame 10 goes down at 10 and
            // lifts at 11, at the same point.
            e.kind = InputEvent::Kind::TapUp;
            e.frame = frame + 1;
            events.push_back(e);
        } else if (verb == "pad") {
            std::string state;
            if (!(in >> e.code >> state) || (state != "down" && state != "up"))
                return bad("pad takes a button code and down or up");
            if (e.code < engine::pad::kFirst || e.code > engine::pad::kLast) return bad("unknown pad button");
            e.kind = state == "down" ? InputEvent::Kind::PadDown : InputEvent::Kind::PadUp;
            events.push_back(e);
        } else {
            return bad("unknown event " + Quoted(verb));
        }
        std::string extra;
        // Runs for every verb, after its events were added; returning here drops them along with
        // the rest of the local list.
        if (in >> extra) return bad("unexpected " + Quoted(extra));
    }
    // The sort is needed because script lines may come in any frame order and a tap's lift can
    // fall after later lines. Being stable, it keeps events of one frame in the order they were
    // added, so "5 down 32" written before "5 up 32" stays first.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    out.events = std::move(events);
    return true;
}

// Taps are given in room coordinates and converted with the view as it is at the moment of the
// call, so inject an event just before its frame, not ahead of time. Touches use index 0 and pad
// buttons pad 0.
void Inject(engine::World& world, const InputEvent& e) {
    engine::Input& in = world.input();
    const engine::View& v = world.view();
    switch (e.kind) {
        case InputEvent::Kind::KeyDown: in.injectKey(e.code, true); break;
        case InputEvent::Kind::KeyUp: in.injectKey(e.code, false); break;
        case InputEvent::Kind::TapDown: in.injectTouch(0, v.toScreenX(e.x), v.toScreenY(e.y), true); break;
        case InputEvent::Kind::TapUp: in.injectTouch(0, v.toScreenX(e.x), v.toScreenY(e.y), false); break;
        case InputEvent::Kind::PadDown: in.injectPadButton(0, e.code, true); break;
        case InputEvent::Kind::PadUp: in.injectPadButton(0, e.code, false); break;
    }
}

}  // namespace bb_tools
