/*
 * Pairs a site serving the local bundles with an offline client whose patch address points to it.
 * The site starts first, because the client is built with its base address.
 */
#include "support/autoplay_client.h"

#include "app/built_in_site.h"
#include "core/asset_bundle_mgr.h"
#include "support/composed_client.h"

namespace testsupport {

AutoplayClient::AutoplayClient(std::string name) : name_(std::move(name)) {}

AutoplayClient::~AutoplayClient() {
    client_.reset();  // the client quits before its site goes
    site_.reset();
}

bool AutoplayClient::Start(std::string* error) {
    site_ = std::make_unique<quor::BuiltInSite>(quor::AssetBundleMgr::DefaultLocalBundleDir());
    // If the site fails, client_ stays null and app() must not be called.
    if (!site_->Start(error)) return false;
    quor::AppOptions options = ComposedClient::OfflineOptions();
    options.patchUrl = site_->BaseUrl();
    options.settleDownloads = true;
    client_ = std::make_unique<ComposedClient>(name_, options);
    return client_->Start(error);
}

quor::AppBootstrap& AutoplayClient::app() { return client_->app(); }

}  // namespace testsupport
