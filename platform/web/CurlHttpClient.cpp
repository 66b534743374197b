// The web build has no libcurl and no threads, and the page talks to no server: every
// transfer is answered at once as not answered, so a connectivity check or a remote
// source over the web falls back as it does on a device that is offline. The default
// settings need neither (no connectivity address, which this build ignores, and the remote
// configuration from the packed assets).
#include "platform/CurlHttpClient.h"

#include "platform/WebAddress.h"

namespace brickyard {
namespace {

class NoTransfer final : public HttpTransfer {};

}  // namespace

CurlHttpClient::CurlHttpClient() = default;

std::unique_ptr<HttpTransfer> CurlHttpClient::Get(const HttpRequest& request, Done done) {
    HttpResponse response;
    response.error =
        "the browser build makes no network requests (" + WebAddress::Redacted(request.url) + ")";
    if (done) done(std::move(response));
    return std::make_unique<NoTransfer>();
}

}  // namespace brickyard
