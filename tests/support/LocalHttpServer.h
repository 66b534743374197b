#pragma once

#include <memory>
#include <string>
#include <vector>

namespace brickyard::test {

// An HTTP server on 127.0.0.1 (never any other address) for the tests of the outside
// services: each request gets the current answer, which a test may change at any time.
class LocalHttpServer {
public:
    struct Answer {
        enum class Kind {
            Page,     // status, headers and body
            Close,    // headers, then the connection closes without a body
            Silence,  // nothing at all for silenceMs, or until the server stops
            Endless,  // status 200, then the body again and again until the client goes
        };
        Kind kind = Kind::Page;
        int status = 200;
        std::string body;
        std::string location;       // sent as Location when set
        std::size_t pieceSize = 0;  // > 0: the body goes out in pieces of this many bytes
        int pieceDelayMs = 0;       // between pieces
        int silenceMs = 0;

        static Answer Page(std::string body, int status = 200) {
            Answer answer;
            answer.body = std::move(body);
            answer.status = status;
            return answer;
        }
        static Answer Closed() {
            Answer answer;
            answer.kind = Kind::Close;
            return answer;
        }
        // `unit` repeated for ever, in pieces of pieceSize bytes (16 KiB unless set).
        static Answer Endless(std::string unit) {
            Answer answer;
            answer.kind = Kind::Endless;
            answer.body = std::move(unit);
            return answer;
        }
        // Silent longer than the client waits; short enough not to hold the server's
        // threads for long.
        static Answer Silent(int ms = 1500) {
            Answer answer;
            answer.kind = Kind::Silence;
            answer.silenceMs = ms;
            return answer;
        }
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Serve(Answer answer);
    // Answers in turn, one per request, starting again after the last.
    void ServeInTurn(std::vector<Answer> answers);
    std::string Url(const std::string& path = "/") const;
    // The paths asked for so far, in order.
    std::vector<std::string> Requests() const;
    // The body bytes handed to the connection so far.
    std::size_t BytesSent() const;

    // An address where nothing listens.
    static std::string DeadUrl();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A page whose markup holds the web-page type at `offset` characters, padded to `length`.
std::string PageWithMarker(std::size_t offset, std::size_t length = 200);

}  // namespace brickyard::test
