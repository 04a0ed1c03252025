// The title and settings screens in a real window on a virtual X server: keys and the mouse
// sent from outside the process by xdotool, a pad attached as SDL's virtual joystick, and the
// "display" and "vsync" rows acting on the real window. Skipped when Xvfb or xdotool is not
// installed or no X server can be started here.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/data/ini.h"
#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/interface/menus.h"
#include "game/progress/progress.h"
#include "support/tempdir.h"

using namespace game;

namespace {

bool Installed(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// A virtual X server of our own, on a display number no one else uses; gone with the object.
class XServer {
public:
    XServer() {
        for (int n = 90 + static_cast<int>(getpid() % 300); n < 400 && pid_ < 0; n += 7) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (std::filesystem::exists(lock)) continue;
            const pid_t child = fork();
            if (child == 0) {
                const std::string display = ":" + std::to_string(n);
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1600x900x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            if (child < 0) return;
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int tries = 0; tries < 100 && !std::filesystem::exists(socket); ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (!std::filesystem::exists(socket)) {
                kill(child, SIGTERM);
                waitpid(child, nullptr, 0);
                continue;
            }
            pid_ = child;
            display_ = ":" + std::to_string(n);
        }
    }
    ~XServer() {
        if (pid_ < 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    bool up() const { return pid_ >= 0; }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// An environment variable set for the test's life and put back after.
class Env {
public:
    Env(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~Env() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The last window xdotool lists for a process (SDL marks its windows with their process id).
std::string WindowOf(pid_t pid) {
    const std::string cmd = "xdotool search --pid " + std::to_string(pid) + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string last;
    char line[64];
    while (std::fgets(line, sizeof line, p)) {
        std::string id(line);
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
        if (!id.empty()) last = id;
    }
    pclose(p);
    return last;
}

struct Window {
    Game& g;
    std::string xid;  // the X window, as xdotool names it

    // Frames with the window's events, and a little real time for the X server to deliver.
    void frames(int n) {
        for (int k = 0; k < n; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            g.pumpEvents();
            g.step(1);
        }
    }
    bool xdotool(const std::string& args) {
        const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
        const bool ok = std::system(cmd.c_str()) == 0;
        frames(4);
        return ok;
    }
    bool key(const char* name) { return xdotool("key --clearmodifiers " + std::string(name)); }
    // A left click at a room point, moved there first as a hand would. Window-relative: with
    // no window manager the server may keep the window where full screen did not move it.
    bool click(double rx, double ry) {
        const engine::View& v = g.view();
        const int x = static_cast<int>(v.toScreenX(rx)), y = static_cast<int>(v.toScreenY(ry));
        const std::string to = "mousemove --window " + xid + " ";
        // From a little way off: a pointer already there sends no motion for the game to see.
        return xdotool(to + std::to_string(x + 5) + " " + std::to_string(y + 5)) &&
               xdotool(to + std::to_string(x) + " " + std::to_string(y)) && xdotool("click 1");
    }
    // Frames until the window's size has held for ten of them (a change of display mode
    // comes back from the server over a few frames).
    void settle() {
        int last = -1, same = 0;
        for (int k = 0; k < 300 && same < 10; ++k) {
            frames(1);
            int w = 0, h = 0;
            g.renderer().windowSize(w, h);
            same = w == last ? same + 1 : 0;
            last = w;
        }
    }
    MenuItem* active() {
        for (Menu* m : g.all<Menu>())
            for (engine::Handle h : m->items)
                if (MenuItem* i = g.get<MenuItem>(h); i && i->active) return i;
        return nullptr;
    }
};

}  // namespace

TEST(RealWindow, KeysMouseAndAPadFromOutsideReachTheScreensAndTheDisplayRowsAct) {
#if defined(__SANITIZE_ADDRESS__)
    // The system's bus and GL driver libraries keep allocations past the end that the leak
    // checker reports as ours; the sanitizer build checks the game's code in the headless tests.
    GTEST_SKIP() << "not under the address sanitizer";
#endif
    if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    XServer x;
    if (!x.up()) GTEST_SKIP() << "no X server could be started";
    Env display("DISPLAY", x.display());
    Env driver("SDL_VIDEODRIVER", "x11");
    // A test run before this one in the same process may hold the dummy video driver.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);

    testing_support::TempDir dir;
    GameOptions o;
    o.headless = false;
    o.seed = 1;
    o.dataDir = dir.path();
    o.edition = "default";
    o.firstRoom = Room::Start;
    o.warmFight = false;
    {
        Game g(o);
        if (!g.renderer().window() || std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") != "x11")
            GTEST_SKIP() << "the game found no X11 window";
        Window win{g, WindowOf(getpid())};
        win.frames(10);
        if (win.xid.empty()) GTEST_SKIP() << "xdotool found no window of this process";
        // No window manager: the keys go to the window under the pointer.
        ASSERT_TRUE(win.xdotool("mousemove --window " + win.xid + " 20 20"));
        for (int k = 0; k < 60 && g.count<MainMenu>() == 0; ++k) win.frames(1);
        ASSERT_EQ(g.count<MainMenu>(), 1) << "the title's main menu";
        win.frames(30);

        // Keys from outside: Down shows "settings", Enter opens it.
        ASSERT_NE(win.active(), nullptr);
        EXPECT_EQ(win.active()->mid, "gameSelect");
        ASSERT_TRUE(win.key("Down"));
        ASSERT_EQ(win.active()->mid, "settings");
        ASSERT_TRUE(win.key("Return"));
        ASSERT_EQ(g.count<SettingsMenu>(), 1);
        win.frames(12);

        // The music row to 30% by keys, saved at once.
        for (int k = 0; k < 12 && (!win.active() || win.active()->mid != "music"); ++k) ASSERT_TRUE(win.key("Down"));
        ASSERT_EQ(win.active()->mid, "music");
        for (int k = 0; k < 11 && Cfg(g).audio.musicLevel > 0.31; ++k) ASSERT_TRUE(win.key("Left"));
        for (int k = 0; k < 11 && Cfg(g).audio.musicLevel < 0.29; ++k) ASSERT_TRUE(win.key("Right"));
        EXPECT_NEAR(Cfg(g).audio.musicLevel, 0.3, 1e-9);
        {
            engine::IniFile ini(g.files());
            ini.open(kSaveFile);
            EXPECT_NEAR(ini.readReal("settings", "musicLevel", -1), 0.3, 1e-9);
            ini.close();
        }

        // "vsync" to "off", then "on": the renderer follows.
        MenuItem* vsync = MenuItemFind(g, "vsync");
        ASSERT_NE(vsync, nullptr);
        ASSERT_TRUE(win.key("Up"));
        ASSERT_TRUE(win.key("Up"));
        ASSERT_EQ(win.active(), vsync);
        while (vsync->options[static_cast<std::size_t>(vsync->actopt)] != "off") ASSERT_TRUE(win.key("Right"));
        win.frames(4);
        EXPECT_EQ(Cfg(g).window.vsync, VSync::Off);
        EXPECT_FALSE(g.renderer().vsync());
        ASSERT_TRUE(win.key("Left"));
        win.frames(4);
        EXPECT_EQ(Cfg(g).window.vsync, VSync::On);
        EXPECT_TRUE(g.renderer().vsync());
        EXPECT_FALSE(g.renderer().adaptiveSync());
        // "auto": adaptive where the driver has it, else plain vertical sync; on either way.
        ASSERT_TRUE(win.key("Left"));
        win.frames(4);
        EXPECT_EQ(Cfg(g).window.vsync, VSync::Auto);
        EXPECT_TRUE(g.renderer().vsync());

        // "display" by Enter, which steps its option: "window" to "full" and back.
        MenuItem* displayRow = MenuItemFind(g, "display");
        ASSERT_NE(displayRow, nullptr);
        ASSERT_TRUE(win.key("Up"));
        ASSERT_EQ(win.active(), displayRow);
        EXPECT_FALSE(Cfg(g).window.fullScreen);
        ASSERT_TRUE(win.key("Return"));
        win.settle();
        EXPECT_TRUE(Cfg(g).window.fullScreen);
        EXPECT_TRUE(SDL_GetWindowFlags(g.renderer().window()) & SDL_WINDOW_FULLSCREEN);
        int ww = 0, wh = 0;
        g.renderer().windowSize(ww, wh);
        EXPECT_EQ(ww, 1600) << "the window covers the whole screen";
        ASSERT_TRUE(win.key("Return"));
        win.settle();
        EXPECT_FALSE(Cfg(g).window.fullScreen);
        EXPECT_FALSE(SDL_GetWindowFlags(g.renderer().window()) & SDL_WINDOW_FULLSCREEN);
        g.renderer().windowSize(ww, wh);
        EXPECT_LT(ww, 1600);

        // The mouse takes "back" to the main menu.
        MenuItem* back = MenuItemFind(g, "back");
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(win.click(back->x + back->ww / 2, back->y + back->hh / 2));
        ASSERT_EQ(g.count<MainMenu>(), 1);
        win.frames(4);

        // A pad attached as SDL's virtual joystick: its d-pad leafs, its A opens settings.
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                     SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        SDL_Joystick* pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr);
        win.frames(4);
        ASSERT_TRUE(g.input().padConnected(0)) << "the game opened the pad";
        auto press = [&](SDL_GameControllerButton b) {
            SDL_JoystickSetVirtualButton(pad, b, 1);
            win.frames(2);
            SDL_JoystickSetVirtualButton(pad, b, 0);
            win.frames(2);
        };
        EXPECT_EQ(win.active()->mid, "gameSelect");
        press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        EXPECT_EQ(win.active()->mid, "settings");
        press(SDL_CONTROLLER_BUTTON_A);
        EXPECT_EQ(g.count<SettingsMenu>(), 1);
        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(device);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
