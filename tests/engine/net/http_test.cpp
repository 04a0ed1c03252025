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

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A very small HTTP/1.1 server on 127.0.0.1, one thread per connection, enough to
// answer the client under test. Routes:
//   GET /hello  200 "hello there"        POST /echo  200 with the request body
//   GET /header 200 with X-Token's value  GET /binary 200 with bytes 0..255
//   GET /moved  302 to /hello             GET /stall  never answers
//   anything else 404
class TinyHttpServer {
public:
    TinyHttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(fd_, 16) == 0 && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { run(); });
    }

    ~TinyHttpServer() {
        stop_ = true;
        thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    int stalled() const { return stalled_; }

private:
    void run() {
        std::vector<std::thread> connections;
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c >= 0) connections.emplace_back([this, c] { serve(c); });
        }
        for (auto& t : connections) t.join();
    }

    // Reads until `done` says the request is complete; false if the stream ended first.
    bool readMore(int c, std::string& in) {
        while (!stop_) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            in.append(buf, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    }

    static std::string HeaderValue(const std::string& head, const std::string& name) {
        std::string lower = head;
        for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::string key = "\r\n" + name + ":";
        for (auto& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const auto at = lower.find(key);
        if (at == std::string::npos) return {};
        auto start = at + key.size();
        while (start < head.size() && head[start] == ' ') ++start;
        return head.substr(start, head.find("\r\n", start) - start);
    }

    void serve(int c) {
        std::string in;
        std::size_t headEnd;
        while ((headEnd = in.find("\r\n\r\n")) == std::string::npos)
            if (!readMore(c, in)) return finish(c);
        const std::string head = in.substr(0, headEnd);
        const std::string length = HeaderValue(head, "Content-Length");
        const std::size_t want = length.empty() ? 0 : std::stoul(length);
        while (in.size() < headEnd + 4 + want)
            if (!readMore(c, in)) return finish(c);
        const std::string body = in.substr(headEnd + 4, want);
        const std::string method = head.substr(0, head.find(' '));
        const auto pathStart = head.find(' ') + 1;
        const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);

        int code = 200;
        std::string out, extra;
        if (method == "GET" && path == "/hello") {
            out = "hello there";
        } else if (method == "POST" && path == "/echo") {
            out = body;
        } else if (method == "GET" && path == "/header") {
            out = HeaderValue(head, "X-Token");
        } else if (method == "GET" && path == "/binary") {
            for (int i = 0; i < 256; ++i) out.push_back(static_cast<char>(i));
        } else if (method == "GET" && path == "/moved") {
            code = 302;
            extra = "Location: /hello\r\n";
        } else if (method == "GET" && path == "/stall") {
            ++stalled_;
            while (!stop_) std::this_thread::sleep_for(5ms);
            return finish(c);
        } else {
            code = 404;
            out = "not here";
        }
        const std::string reply = "HTTP/1.1 " + std::to_string(code) + " X\r\nContent-Length: " +
                                  std::to_string(out.size()) + "\r\nConnection: close\r\n" + extra + "\r\n" + out;
        for (std::size_t sent = 0; sent < reply.size();) {
            const ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        finish(c);
    }

    void finish(int c) { ::close(c); }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> stalled_{0};
    std::thread thread_;
};

// Drains the queue until every id has answered or ten seconds pass.
std::map<int, nlohmann::json> WaitForAnswers(AsyncQueue& queue, const std::set<int>& ids) {
    std::map<int, nlohmann::json> got;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (got.size() < ids.size() && std::chrono::steady_clock::now() < deadline) {
        for (auto& e : queue.drain()) {
            EXPECT_EQ(e.kind, "http");
            const int id = e.data["id"].get<int>();
            EXPECT_TRUE(ids.count(id)) << "unexpected answer " << id;
            EXPECT_FALSE(got.count(id)) << "second answer for " << id;
            got[id] = std::move(e.data);
        }
        std::this_thread::sleep_for(2ms);
    }
    return got;
}

class HttpTest : public ::testing::Test {
protected:
    TinyHttpServer server;
    AsyncQueue queue;
    DebugLog log;
};

TEST_F(HttpTest, AnswersCarryBodyAndStatusCode) {
    std::string payload = "name=brawl&score=12";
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
        EXPECT_EQ(ids[i], static_cast<int>(i) + 1);
    }

    auto answers = WaitForAnswers(queue, std::set<int>(ids.begin(), ids.end()));
    ASSERT_EQ(answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const auto& a = answers[ids[i]];
        EXPECT_EQ(a["status"].get<int>(), 0);
        EXPECT_EQ(a["http_status"].get<int>(), cases[i].httpStatus);
        EXPECT_EQ(a["result"].get<std::string>(), cases[i].result);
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
    EXPECT_EQ(answers[all[0]]["http_status"].get<int>(), 0);
    http.flushLog();
    EXPECT_TRUE(log.contains("refused"));
    EXPECT_TRUE(log.contains("failed"));
}

TEST_F(HttpTest, TotalTimeOutEndsAStalledRequest) {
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
        while (server.stalled() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
        ASSERT_EQ(server.stalled(), 1);
    }  // must return although the server never answers
    EXPECT_GT(id, 0);
    EXPECT_TRUE(queue.empty());  // cancelled requests post nothing
}

}  // namespace
