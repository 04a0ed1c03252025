#include "platform/local_account.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "engine/data/utf8.h"

namespace platform {

namespace {

std::string LoginName() {
    std::string name;
    if (const char* user = std::getenv("USER"); user && *user) {
        name = user;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) {
        name = pw->pw_name;
    }
    // What a lobby can carry: a short UTF-8 name.
    if (name.empty() || name.size() > 32 || !engine::IsValidUtf8(name)) return "PLAYER";
    return name;
}

std::uint64_t RandomId() {
    std::random_device rd;
    std::uint64_t id = 0;
    while (id == 0) id = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    return id;
}

}  // namespace

LocalAccount::LocalAccount() : userId_(RandomId()), persona_(LoginName()) {}

}  // namespace platform
