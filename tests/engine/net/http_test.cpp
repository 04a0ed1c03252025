/*
 * Runs Http against a small local server and checks what it posts on the AsyncQueue. A request
 * returns an id at once and its answer comes later as an event carrying that id, so the tests
 * collect ids first, wait with WaitForAnswers, then match answers to requests by id. Transfers
 * that fail are answered too, with status -1, while a destroyed Http posts nothing for what it
 * cancelled.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/http.h"
#include "loopback.h"
#include "support/http_server.h"

using namespace engine;
using namespace std::chrono_literals;
using testing_support::TinyHttpServer;

namespace {

// Drains the queue until every id has answered or ten seconds pass.
std::map<int, nlohmann::json> WaitForAnswers(AsyncQueue& queue, const std::set<int>& ids) {
    std::map<int, nlohmann::json> got;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // On a timeout the map comes back short, which is why callers compare its size before they
    // read answers: operator[] would otherwise add a null entry for a missing id.
    while (got.size() < ids.size() && std::chrono::steady_clock::now() < deadline) {
        for (auto& e : queue.drain()) {
            EXPECT_EQ(e.kind, AsyncKind::Http);
            const int id = e.data["id"].get<int>();
            EXPECT_TRUE(ids.count(id)) << "unexpected answer " << id;
            EXPECT_FALSE(got.count(id)) << "second answer for " << id;
            got[id] = std::move(e.data);
        }
        std::this_thread::sleep_for(2ms);
    }
    return got;
}

// An Http is a local of the test body, so it is destroyed before the server, queue and log it
// works with.
class HttpTest : public ::testing::Test {
protected:
    TinyHttpServer server;
    AsyncQueue queue;
    DebugLog log;
};

TEST_F(HttpTest, AnswersCarryBodyAndStatusCode) {
    std::string payload = "name=brawl&score=12";
    // Appended on its own because a zero byte inside a literal would end the string there; the
    // body must travel by length, not up to a terminator.
    payload.push_back('\0');
    payload += "\xff tail";
    std::string binary;
    for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(i));

    struct Case {
        bool isPost;
        std::string path;
        std::string body;
        HttpHeaders headers;
        int httpStatus;
        std::string result;
    };
    const std::vector<Case> cases = {
        {false, "/hello", "", {}, 200, "hello there"},
        {true, "/echo", payload, {{"Content-Type", "application/octet-stream"}}, 200, payload},
        {true, "/echo", std::string(200000, 'z'), {}, 200, std::string(200000, 'z')},
        {false, "/header", "", {{"X-Token", "abc123"}}, 200, "abc123"},
        {false, "/binary", "", {}, 200, binary},
        {false, "/moved", "", {}, 200, "hello there"},  // redirect followed
        {false, "/missing", "", {}, 404, "not here"},   // the transfer worked: status 0
    };

    Http http(queue, log);
    std::vector<int> ids;
    for (const auto& c : cases)
        ids.push_back(c.isPost ? http.post(server.url(c.path), c.body, c.headers)
                               : http.get(server.url(c.path), c.headers));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // A fresh Http numbers its requests from 1 in call order, whatever order the answers come
        // in.
        EXPECT_EQ(ids[i], static_cast<int>(i) + 1);
    }

    auto answers = WaitForAnswers(queue, std::set<int>(ids.begin(), ids.end()));
    ASSERT_EQ(answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const auto& a = answers[ids[i]];
        // status tells whether the transfer worked, http_status what the server said: /missing
        // gives 0 and 404.
        EXPECT_EQ(a["status"].get<int>(), 0);
        EXPECT_EQ(a["http_status"].get<int>(), cases[i].httpStatus);
        EXPECT_EQ(a["result"].get<std::string>(), cases[i].result);
        // url stays the one asked for, so /moved is reported as /moved though its body came from
        // the redirect target.
        EXPECT_EQ(a["url"].get<std::string>(), server.url(cases[i].path));
    }
}

TEST_F(HttpTest, FailuresAndRefusalsStillGetIdsAndFail) {
    const int closed = net_test::ClosedLoopbackPort();
    ASSERT_GT(closed, 0);
    Http http(queue, log);
    const std::vector<int> ids = {
        http.get("http://127.0.0.1:" + std::to_string(closed) + "/"),  // connection refused
        http.get(""),
        http.get("ftp://127.0.0.1/file"),
        http.post("file:///etc/passwd", "x"),
        http.get(server.url("/hello"), {{"X-Bad", "a\r\nInjected: yes"}}),
    };
    // Redirects are limited: with none allowed, a redirect is a failure.
    http.setOptions({.connectTimeoutMs = 10000, .totalTimeoutMs = 30000, .maxRedirects = 0});
    // Keeps the order of ids, so all[0] is still the request to the closed port.
    std::vector<int> all = ids;
    all.push_back(http.get(server.url("/moved")));

    const std::set<int> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), all.size());
    EXPECT_EQ(distinct.count(-1), 0u);

    auto answers = WaitForAnswers(queue, distinct);
    ASSERT_EQ(answers.size(), all.size());
    for (int id : all) {
        SCOPED_TRACE(id);
        EXPECT_EQ(answers[id]["status"].get<int>(), -1);
        EXPECT_FALSE(answers[id]["error"].get<std::string>().empty());
    }
    // The connection was refused, so there is no server code to report.
    EXPECT_EQ(answers[all[0]]["http_status"].get<int>(), 0);
    http.flushLog();
    EXPECT_TRUE(log.contains("refused"));
    EXPECT_TRUE(log.contains("failed"));
}

TEST_F(HttpTest, TotalTimeOutEndsAStalledRequest) {
    // 300 ms is far below the ten seconds WaitForAnswers allows, so the answer must come from the
    // request's own limit.
    Http http(queue, log, {.connectTimeoutMs = 5000, .totalTimeoutMs = 300, .maxRedirects = 5});
    const int id = http.get(server.url("/stall"));
    auto answers = WaitForAnswers(queue, {id});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[id]["status"].get<int>(), -1);
}

TEST_F(HttpTest, DestroyingWithARequestInFlightCancelsIt) {
    int id = -1;
    {
        Http http(queue, log);
        id = http.get(server.url("/stall"));
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // Without this wait the Http could be destroyed before the request reached the server, and
        // cancelling a running transfer would go untested.
        while (server.stalled() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
        ASSERT_EQ(server.stalled(), 1);
    }  // must return although the server never answers
    EXPECT_GT(id, 0);
    EXPECT_TRUE(queue.empty());  // cancelled requests post nothing
}

}  // namespace
