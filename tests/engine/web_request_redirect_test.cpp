// Where a web request follows a redirect: from https only to https, from http to either. Two
// loopback servers, one on https (a certificate made for the test, which the requests trust) and
// one on plain http, each answering "/to-http" and "/to-https" with a redirect to the other's or
// its own "/body".

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/web_request.h"

using engine::WebRequest;
using engine::WebRequestSettings;
using namespace std::chrono_literals;

namespace {

// A self-signed certificate for 127.0.0.1 and its key.
struct TestCertificate {
    // Both pointers are owned here and freed in the destructor; freeing null is allowed, so a
    // failed constructor needs no extra care.
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    // Stays empty when the key, the certificate or the signature could not be made; SetUp tests
    // this before it builds a server.
    std::string pem;

    TestCertificate() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert) return;
        // The version field counts from zero, so 2 means X.509 v3, the version that may carry
        // extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // The issuer equals the subject and the signing key is the certificate's own, which makes
        // it self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // The address goes into the subject alternative name because clients match an IP host
        // against that entry; CA:TRUE lets the certificate act as its own trust anchor.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}})
            if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value)) {
                X509_add_ext(cert, ext, -1);
                // X509_add_ext stores a copy, so the extension is still ours to free.
                X509_EXTENSION_free(ext);
            }
        // Signed last, because the signature covers the fields and extensions set above.
        if (!X509_sign(cert, key, EVP_sha256())) return;
        BIO* out = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(out, cert);
        char* data = nullptr;
        const long n = BIO_get_mem_data(out, &data);
        // data points into the BIO's own buffer, so the text is copied out before the BIO is
        // freed.
        pem.assign(data, static_cast<std::size_t>(n));
        BIO_free(out);
    }
    ~TestCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    // A copy would free the same key and certificate twice.
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;
};

// One loopback server on its own thread; counts the requests for "/body".
struct Site {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    // Atomic because the handler runs on a server thread while the test reads it.
    std::atomic<int> bodies{0};

    explicit Site(std::unique_ptr<httplib::Server> s) : server(std::move(s)) {
        server->Get("/body", [this](const httplib::Request&, httplib::Response& res) {
            ++bodies;
            res.set_content("the body", "text/plain");
        });
        // Binding before listening makes the port known while routes can still be added; a failed
        // bind gives a negative port, which SetUp rejects.
        port = server->bind_to_any_port("127.0.0.1");
    }
    // After every route is set (the bound socket already takes connections meanwhile).
    void Start() {
        thread = std::thread([this] { server->listen_after_bind(); });
    }
    ~Site() {
        // stop() makes the listening thread return so that join can end; the thread is not
        // joinable when SetUp failed before Start.
        server->stop();
        if (thread.joinable()) thread.join();
    }
    void RedirectTo(const std::string& path, const std::string& target) {
        // The target is captured by value because the handler outlives this call.
        server->Get(path, [target](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(target, 302);
        });
    }
};

class WebRequestRedirectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(certificate_.pem.empty()) << "no test certificate";
        secure_ =
            std::make_unique<Site>(std::make_unique<httplib::SSLServer>(certificate_.cert, certificate_.key));
        plain_ = std::make_unique<Site>(std::make_unique<httplib::Server>());
        ASSERT_GT(secure_->port, 0);
        ASSERT_GT(plain_->port, 0);
        // Both sites redirect to both ports, so the two servers must be bound before this loop and
        // start only after it.
        for (Site* site : {secure_.get(), plain_.get()}) {
            site->RedirectTo("/to-http", PlainUrl("/body"));
            site->RedirectTo("/to-https", SecureUrl("/body"));
        }
        secure_->Start();
        plain_->Start();
    }
    std::string SecureUrl(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(secure_->port) + path;
    }
    std::string PlainUrl(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(plain_->port) + path;
    }

    // Declared before the sites, so it is destroyed after the server built from it.
    TestCertificate certificate_;
    std::unique_ptr<Site> secure_, plain_;
};

TEST_F(WebRequestRedirectTest, AnHttpsRequestFollowsRedirectsToHttpsOnly) {
    struct Case {
        const char* what;
        bool startSecure;
        const char* path;
        bool fetched;
        bool reachedPlain;  // the http server's body was asked for
    } cases[] = {
        {"https to https", true, "/to-https", true, false},
        {"https to http: refused", true, "/to-http", false, false},
        {"http to http", false, "/to-http", true, true},
        {"http to https", false, "/to-https", true, false},
    };
    WebRequestSettings settings;
    settings.trustedCertificates = certificate_.pem;
    settings.connectTimeout = 2000ms;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter runs on across the cases, so only its growth during one case says whether
        // the plain server was asked.
        const int plainBefore = plain_->bodies;
        const std::string url = c.startSecure ? SecureUrl(c.path) : PlainUrl(c.path);
        auto request = WebRequest::Get(url, settings);
        ASSERT_TRUE(request->Wait(5000ms)) << url;
        EXPECT_EQ(!request->hasError(), c.fetched) << request->error();
        EXPECT_EQ(request->bodyText(), c.fetched ? "the body" : "");
        EXPECT_EQ(plain_->bodies - plainBefore, c.reachedPlain ? 1 : 0);
    }
    // The scheme's case does not matter.
    auto upper = WebRequest::Get("HTTPS://127.0.0.1:" + std::to_string(secure_->port) + "/to-http", settings);
    ASSERT_TRUE(upper->Wait(5000ms));
    // The upper-case scheme still counts as https, so the redirect to plain http ends in an error
    // as in the second case.
    EXPECT_TRUE(upper->hasError());
}

}  // namespace
