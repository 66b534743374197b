// The HTTP client against a local server: how much of an answer it keeps, and how long a
// slow one can hold the loop that waits for it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <future>

#include "platform/CurlHttpClient.h"
#include "platform/EventExecutor.h"
#include "support/LocalHttpServer.h"

namespace brickyard {
namespace {

using Answer = test::LocalHttpServer::Answer;
using Clock = std::chrono::steady_clock;

// On Linux ru_maxrss is the peak so far in KiB. It does not fall when memory is freed, so the
// difference of two readings is the growth of the peak between them.
long MaxResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    // The answer, or a failure when none came within `timeout` and a margin.
    HttpResponse Get(HttpRequest request) {
        std::promise<HttpResponse> answer;
        auto answered = answer.get_future();
        const auto transfer =
            client.Get(request, [&answer](HttpResponse response) { answer.set_value(response); });
        // Five seconds beyond the request's own timeout: a request of 2 s is awaited for 7 s, then
        // the test fails instead of hanging.
        const auto limit = std::chrono::duration<float>(request.timeoutSeconds + 5.0f);
        if (answered.wait_for(limit) != std::future_status::ready) {
            ADD_FAILURE() << "no answer";
            return {};
        }
        return answered.get();
    }

    test::LocalHttpServer server;
    CurlHttpClient client;
};

// maxCharacters counts characters and bodyBytes counts bytes, so 80 characters of four bytes each
// give 320.
struct EndlessCase {
    const char* name;
    std::string unit;  // repeated for ever by the server
    std::size_t maxCharacters;
    bool answered;
    std::size_t bodyBytes;
};

// GoogleTest finds this overload through the namespace and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const EndlessCase& c, std::ostream* out) {
    *out << c.name;
}

class EndlessAnswerTest : public CurlHttpClientTest,
                          public ::testing::WithParamInterface<EndlessCase> {};

TEST_P(EndlessAnswerTest, EndsAtTheCapLongBeforeTheTimeoutWithTheMemoryBounded) {
    const EndlessCase& c = GetParam();
    server.Serve(Answer::Endless(c.unit));
    const long residentBefore = MaxResidentKiB();
    const auto start = Clock::now();
    const HttpResponse response = Get({server.Url(), 2.0f, c.maxCharacters});
    const auto took = Clock::now() - start;

    EXPECT_EQ(response.answered, c.answered) << response.error;
    EXPECT_EQ(response.body.size(), c.bodyBytes);
    if (c.answered) {
        EXPECT_EQ(response.status, 200);
        // Built from whole units, so the comparison also shows that the cap did not cut a
        // character in half.
        std::string repeated;
        while (repeated.size() < c.bodyBytes) repeated += c.unit;
        EXPECT_EQ(response.body, repeated);
    } else {
        EXPECT_NE(response.error.find("refused"), std::string::npos) << response.error;
    }
    EXPECT_LT(took, std::chrono::seconds(1));  // ended by the cap, not by the 2 s timeout
    EXPECT_LT(MaxResidentKiB() - residentBefore, 32 * 1024);
}

// Continuation bytes start no character, so a stream of them cannot reach the character cap; those
// cases expect a refusal with an empty body, not a shortened answer.
INSTANTIATE_TEST_SUITE_P(
    Bodies, EndlessAnswerTest,
    ::testing::Values(
        EndlessCase{"Ascii", "a", 80, true, 80},
        EndlessCase{"ContinuationBytes", "\x80\xBF", 80, false, 0},
        EndlessCase{"FourByteCharactersFillTheRawCapExactly", "\xF0\x9F\x98\x80", 80, true, 320},
        EndlessCase{"ContinuationBytesAtTheRemoteConfigurationsCap", "\xBF", 64 * 1024, false, 0},
        EndlessCase{"AsciiAtTheRemoteConfigurationsCap", "{", 64 * 1024, true, 64 * 1024}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurlHttpClientTest, ATrickleEndsAtItsTimeoutAndTheWaitForItWithIt) {
    // 200 pieces at 100 ms each would take about 20 s. At 0.5 s only some five characters have
    // arrived, far below the cap of 80, so it must be the timeout that ends the transfer.
    Answer trickle = Answer::Page(std::string(200, 'a'));
    trickle.pieceSize = 1;
    trickle.pieceDelayMs = 100;
    server.Serve(trickle);
    std::promise<HttpResponse> answer;
    const auto start = Clock::now();
    const auto transfer = client.Get(
        {server.Url(), 0.5f, 80}, [&answer](HttpResponse response) { answer.set_value(response); });
    EventExecutor::WaitForWorkInFlight();
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(400));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
    auto answered = answer.get_future();
    // A wait of zero: the callback must have run by the time WaitForWorkInFlight returned.
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    const HttpResponse response = answered.get();
    EXPECT_FALSE(response.answered);
    // The characters that did arrive before the timeout are not handed over.
    EXPECT_EQ(response.body, "");
}

}  // namespace
}  // namespace brickyard
