/*
 * Runs an httplib server on its own thread and answers GET requests from a scripted list. Each
 * handler takes the next answer and logs the path under one lock, then shapes the response from
 * its own copy. The stop flag and its condition variable cut short handlers that are waiting or
 * sending without end.
 */
#include "support/LocalHttpServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace brickyard::test {

struct LocalHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex lock;
    std::condition_variable stopping;
    bool stopped = false;
    std::vector<Answer> answers{Answer::Page(PageWithMarker(20))};
    std::size_t next = 0;
    std::vector<std::string> requests;
    std::atomic<std::size_t> sent{0};

    // Hands out a copy, so a handler keeps its answer even if ServeInTurn replaces the list
    // meanwhile. The index wraps, which needs a non-empty list: with two answers, requests 0, 1
    // and 2 get answers 0, 1 and 0.
    Answer Take(const std::string& path) {
        std::lock_guard guard(lock);
        requests.push_back(path);
        const Answer answer = answers[next % answers.size()];
        ++next;
        return answer;
    }

    // Sleeps without holding the lock, so other requests go on and the destructor can set the
    // flag; once stopped is set, it returns at once.
    void Wait(std::chrono::milliseconds time) {
        std::unique_lock guard(lock);
        stopping.wait_for(guard, time, [&] { return stopped; });
    }

    void Handle(const httplib::Request& request, httplib::Response& response) {
        const Answer answer = Take(request.path);
        if (answer.kind == Answer::Kind::Silence) {
            Wait(std::chrono::milliseconds(answer.silenceMs));
            response.status = 500;
            return;
        }
        response.status = answer.status;
        if (!answer.location.empty()) response.set_header("Location", answer.location);
        if (answer.kind == Answer::Kind::Close) {
            response.set_chunked_content_provider(
                "text/html", [](std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (answer.kind == Answer::Kind::Endless) return Endless(answer, response);
        if (answer.pieceSize == 0) {
            response.set_content(answer.body, "text/html");
            return;
        }
        // httplib calls this after Handle has returned, so the answer is captured by value. A
        // 200-byte body in pieces of 64 goes out as 64, 64, 64 and 8, pausing before all but the
        // first; the call at offset 200 ends the body.
        response.set_chunked_content_provider(
            "text/html", [this, answer](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= answer.body.size()) {
                    sink.done();
                    return true;
                }
                if (offset > 0) Wait(std::chrono::milliseconds(answer.pieceDelayMs));
                const std::size_t size = std::min(answer.pieceSize, answer.body.size() - offset);
                sent += size;
                return sink.write(answer.body.data() + offset, size);
            });
    }

    void Endless(const Answer& answer, httplib::Response& response) {
        std::string piece;
        // The piece is cut to the exact size, even inside a unit: "abc" at size 8 gives
        // "abcabcab". The unit must not be empty, or the filling loop could not finish.
        const std::size_t size = answer.pieceSize > 0 ? answer.pieceSize : 16 * 1024;
        while (piece.size() < size) piece += answer.body;
        piece.resize(size);
        response.set_chunked_content_provider("text/html",
                                              [this, piece](std::size_t, httplib::DataSink& sink) {
                                                  {
                                                      // Checked before every piece and unlocked again
                                                      // before the write, which may block on a slow client
                                                      // while other handlers need the lock.
                                                      std::lock_guard guard(lock);
                                                      if (stopped) return false;
                                                  }
                                                  if (!sink.write(piece.data(), piece.size()))
                                                      return false;
                                                  sent += piece.size();
                                                  return true;
                                              });
    }
};

LocalHttpServer::LocalHttpServer() : impl_(std::make_unique<Impl>()) {
    impl_->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        impl_->Handle(request, response);
    });
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("the test server cannot listen on 127.0.0.1");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // A stop before the accept loop runs would be missed, and the loop would never end.
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The flag is set before the wake-up and the join, so waiting handlers return early instead of
// holding up the join for their full delay.
LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard guard(impl_->lock);
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    impl_->server.stop();
    impl_->thread.join();
}

void LocalHttpServer::Serve(Answer answer) {
    ServeInTurn({std::move(answer)});
}

void LocalHttpServer::ServeInTurn(std::vector<Answer> answers) {
    std::lock_guard guard(impl_->lock);
    impl_->answers = std::move(answers);
    impl_->next = 0;
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

std::vector<std::string> LocalHttpServer::Requests() const {
    std::lock_guard guard(impl_->lock);
    return impl_->requests;
}

std::size_t LocalHttpServer::BytesSent() const {
    return impl_->sent;
}

std::string LocalHttpServer::DeadUrl() {
    // A port that was free a moment ago: bound, read and let go again.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 asks the system to choose a free port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

std::string PageWithMarker(std::size_t offset, std::size_t length) {
    const std::string marker = "schema.org/WebPage";
    std::string page(offset, ' ');
    // Eight characters replace eight spaces, so the marker still starts at offset. With offset 20
    // and length 200, the 18-character marker ends at 38 and 162 spaces follow; a page already
    // longer than length is not cut.
    if (offset >= 8) page.replace(0, 8, "<html x=");
    page += marker;
    if (page.size() < length) page += std::string(length - page.size(), ' ');
    return page;
}

}  // namespace brickyard::test
