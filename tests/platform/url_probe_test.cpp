/*
 * Checks whether a URL counts as answering by pointing the probe at a tiny socket server that
 * sends a canned reply. The server listens before its constructor returns, so its port is usable
 * at once, and a thread then serves a single connection. Joining that thread, in Request or in the
 * destructor, is what makes the stored request complete before it is read or freed. The tests vary
 * the reply, inspect the request sent, and finally try URLs with no web server behind them.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/net/url_probe.h"

namespace {

// A one-request web server on 127.0.0.1 in a thread of its own: it keeps
// the request it read and answers with reply (nothing: closes at once).
class OneShotServer {
public:
    explicit OneShotServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves the port at 0, so the system picks a free one; getsockname
        // below reads back which.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 1);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        // Started last, when the socket already listens and port is set. A client that connects
        // before accept runs waits in the queue.
        thread_ = std::thread([this] {
            const int c = ::accept(fd_, nullptr, nullptr);
            // Reached when the destructor shuts the socket down before a client came; the thread
            // then ends with nothing read.
            if (c < 0) return;
            char buffer[2048];
            // The blank line ends the request's headers and may arrive split over several reads,
            // so the search covers all the text gathered so far.
            while (request_.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::read(c, buffer, sizeof buffer);
                if (n <= 0) break;
                request_.append(buffer, static_cast<size_t>(n));
            }
            if (!reply_.empty()) (void)::write(c, reply_.data(), reply_.size());
            ::close(c);
        });
    }
    ~OneShotServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        // The shutdown above wakes a thread still waiting in accept, without which this join could
        // hang. After Request the thread is already joined, and joining twice would throw.
        if (thread_.joinable()) thread_.join();
    }
    // The request read, once the server has answered.
    std::string Request() {
        // Waits until a client has been served, so it blocks if none connects, and it can be
        // called once only. The join also makes request_ readable without a lock.
        thread_.join();
        return request_;
    }
    QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path); }

    int port = 0;

private:
    std::string request_;
    std::string reply_;
    int fd_ = -1;
    std::thread thread_;
};

TEST(UrlProbeTest, AnyAnswerCountsAndTheAnswerIsNotTakenFromACache) {
    struct Case {
        const char* reply;
        // Any HTTP status counts, 404 included; a connection closed without a word or a greeting
        // of another protocol does not.
        bool answers;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n1.0", true},
        {"HTTP/1.0 404 Not Found\r\n\r\n", true},
        {"", false},
        {"SSH-2.0-OpenSSH\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        bool answered = false;
        {
            OneShotServer server(c.reply);
            answered = platform::UrlAnswers(server.Url(QStringLiteral("/update7/version.txt")), 2000);
        }
        EXPECT_EQ(answered, c.answers);
    }
    OneShotServer server("HTTP/1.1 200 OK\r\n\r\n");
    ASSERT_TRUE(platform::UrlAnswers(server.Url(QStringLiteral("/update7/version.txt")), 2000));
    const std::string request = server.Request();
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // request line itself.
    EXPECT_EQ(request.rfind("GET /update7/version.txt HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("Cache-Control: no-cache"), std::string::npos);
}

TEST(UrlProbeTest, OtherSchemesAndNoServerAreNoAnswer) {
    int port = 0;
    {
        OneShotServer gone("");
        // The port is kept after its server is destroyed, which gives an address where nothing
        // listens any more.
        port = gone.port;
    }
    for (const QString& url : {QStringLiteral("ftp://127.0.0.1/"), QStringLiteral("file:///etc/hostname"),
                               QStringLiteral("not a url"), QStringLiteral("http://127.0.0.1:%1/").arg(port)})
        EXPECT_FALSE(platform::UrlAnswers(url, 2000)) << url.toStdString();
}

}  // namespace
