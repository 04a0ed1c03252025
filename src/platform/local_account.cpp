/*
 * Makes the default account from a random id and the login name.
 */
#include "platform/local_account.h"

#include <random>

#include "platform/local_services.h"

namespace platform {

namespace {

// Joins two 32-bit draws and repeats on 0.
std::uint64_t RandomId() {
    std::random_device rd;
    std::uint64_t id = 0;
    while (id == 0) id = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    return id;
}

}  // namespace

LocalAccount::LocalAccount() : userId_(RandomId()), persona_(LoginName()) {}

}  // namespace platform
