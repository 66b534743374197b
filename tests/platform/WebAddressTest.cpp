// Addresses as the log shows them: no user information, query or fragment.
#include <gtest/gtest.h>

#include "platform/WebAddress.h"

namespace brickyard {
namespace {

struct RedactionCase {
    const char* name;
    const char* address;
    const char* logged;
};

void PrintTo(const RedactionCase& c, std::ostream* out) {
    *out << c.name;
}

class WebAddressRedactionTest : public ::testing::TestWithParam<RedactionCase> {};

TEST_P(WebAddressRedactionTest, KeepsSchemeHostPortAndPathOnly) {
    EXPECT_EQ(WebAddress::Redacted(GetParam().address), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressRedactionTest,
    ::testing::Values(
        RedactionCase{"UserPasswordAndQuery", "http://user:password@host/path?token=abc",
                      "http://host/path"},
        RedactionCase{"PortAndPath", "https://host:8443/a/b", "https://host:8443/a/b"},
        RedactionCase{"UserOnly", "https://user@host", "https://host"},
        RedactionCase{"AtSignsInTheUserInformation", "http://a@b:c@host:1/p", "http://host:1/p"},
        RedactionCase{"AtSignInThePath", "http://host/p@th/x", "http://host/p@th/x"},
        RedactionCase{"QueryWithoutPath", "http://host?token=1", "http://host"},
        RedactionCase{"Fragment", "http://host/#secret", "http://host/"},
        RedactionCase{"FragmentWithoutPath", "http://user:pw@host#f", "http://host"},
        RedactionCase{"UpperCaseScheme", "HTTPS://user:pw@host/", "HTTPS://host/"},
        RedactionCase{"AnotherScheme", "ftp://user:pw@host/f", "ftp://host/f"},
        RedactionCase{"SchemeOnly", "http://", "http://"},
        RedactionCase{"FileName", "/data/remote.json", "/data/remote.json"},
        RedactionCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebAddressTest, OnlyHttpAndHttpsAreWebAddresses) {
    for (const char* yes : {"http://host/", "https://host"}) EXPECT_TRUE(WebAddress::IsHttp(yes));
    for (const char* no : {"file:///etc/passwd", "ftp://host", "http:/host", "remote.json", ""})
        EXPECT_FALSE(WebAddress::IsHttp(no)) << no;
}

}  // namespace
}  // namespace brickyard
