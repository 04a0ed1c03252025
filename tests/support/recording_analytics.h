#pragma once
// An analytics client that keeps every design and resource event as a line, for tests of
// what the game reports (the service itself is outside them).
#include <string>
#include <vector>

#include "platform/services.h"

namespace testing_support {

class RecordingAnalytics final : public platform::Analytics {
public:
    bool start(const std::string&) override { return true; }
    bool started() const override { return true; }
    void designEvent(const std::string& name, double) override { events.push_back(name); }
    void designEvent(const std::string& name) override { events.push_back(name); }
    bool errorEvent(int, const std::string&) override { return true; }
    void progressionEvent(const std::string&, const std::string&, const std::string&) override {}
    void resourceEvent(int flow, const std::string& currency, double amount, const std::string& itemType,
                       const std::string& itemId) override {
        events.push_back("resource " + std::to_string(flow) + " " + currency + " " + std::to_string(static_cast<int>(amount)) +
                         " " + itemType + " " + itemId);
    }
    std::vector<std::string> events;
};

}  // namespace testing_support
