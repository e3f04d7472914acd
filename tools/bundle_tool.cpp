// bundle_tool: packs asset folders into bundles, wraps bundles in the encrypted form, writes the
// patch manifest of a folder of bundles and derives the wrapper key file.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/asset_bundle.h"
#include "engine/bundle_wrapper.h"
#include "engine/bundle_writer.h"
#include "engine/crypto.h"

namespace fs = std::filesystem;

namespace {

// Returns the exit code 1, so a step can report on stderr and leave with a single return
// statement. Stdout stays free for the timing line of Wrap.
int Fail(const std::string& message) {
    std::cerr << "bundle_tool: " << message << "\n";
    return 1;
}

int Pack(const fs::path& folder, const fs::path& out) {
    engine::BundleWriter writer;
    if (auto s = writer.AddFolder(folder); !s) return Fail(s.error());
    if (auto s = writer.WriteFile(out); !s) return Fail(s.error());
    return 0;
}

// The key is loaded before the input is read, and the output is written last, so a bad key file or
// input stops the run before anything is written to the output path.
int Wrap(const fs::path& in, const fs::path& out, const fs::path& keyFile) {
    auto key = engine::LoadBundleKey(keyFile);
    if (!key) return Fail(key.error());
    auto bytes = engine::ReadWholeFile(in);
    if (!bytes) return Fail(bytes.error());
    // Opened only as a test that the input parses as a bundle. The opened bundle is dropped and
    // the raw bytes are what gets wrapped.
    if (auto check = engine::AssetBundle::OpenMemory(*bytes); !check)
        return Fail(in.string() + " is not a bundle: " + check.error());
    // The time covers wrapping and writing, but not loading the key, reading the input or testing
    // it. It is printed in seconds.
    const auto start = std::chrono::steady_clock::now();
    auto wrapped = engine::WrapBundle(*bytes, *key, in.filename().string());
    if (!wrapped) return Fail(wrapped.error());
    if (auto s = engine::WriteFileAtomic(out, *wrapped); !s) return Fail(s.error());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << "EncryptFile " << in.string() << " " << took.count() << "\n";
    return 0;
}

// Works in stages: parse the overrides, list the folder, fix the order, then open and measure each
// bundle. The manifest is written only after every bundle has passed, so one bad bundle means no
// new manifest.
int Manifest(const fs::path& folder, const fs::path& out, std::int32_t version, std::int32_t bundleVersion,
             const std::vector<std::string>& overrides, const std::vector<std::string>& order) {
    std::map<std::string, std::int32_t> versions;
    for (const auto& o : overrides) {
        auto eq = o.find('=');
        std::int32_t v = 0;
        // Splits at the first '='. "ui.bundle=7" gives eq = 9, so the name is "ui.bundle" and the
        // version 7, while "=7" is refused because its name is empty.
        if (eq == std::string::npos || eq == 0) return Fail("--set wants name=version, got " + o);
        auto [p, ec] = std::from_chars(o.data() + eq + 1, o.data() + o.size(), v);
        // from_chars stops at the first character that is not part of the number, so the end
        // pointer must be compared too. Without that, "a=12x" would pass as 12. An empty or
        // overflowing number sets ec.
        if (ec != std::errc() || p != o.data() + o.size()) return Fail("bad version in --set " + o);
        versions[o.substr(0, eq)] = v;
    }
    std::error_code ec;
    std::vector<std::string> names;
    // A listing error ends the loop instead of throwing, and ec is tested after it so that a
    // partial list is never used.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code fe;
        // Skipping .json files keeps a patch.json written to the same folder out of the next
        // manifest. The separate fe lets an entry that cannot be queried be skipped without ending
        // the listing.
        if (!it->is_regular_file(fe) || name.front() == '.' || name.ends_with(".json") ||
            name.find(".tmp") != std::string::npos)
            continue;
        names.push_back(name);
    }
    if (ec) return Fail("cannot list " + folder.string() + ": " + ec.message());
    // Directory iteration has no specified order, so sorting makes the list repeatable for the
    // same files.
    std::sort(names.begin(), names.end());
    // Names given with --order come first, in that order.
    std::vector<std::string> ordered;
    for (const auto& n : order) {
        auto it = std::find(names.begin(), names.end(), n);
        if (it == names.end()) return Fail("--order names a bundle that is not there: " + n);
        ordered.push_back(n);
        // Erasing keeps a bundle from being listed twice and leaves the rest sorted: a, b, c with
        // the order c, a gives c, a, b. A name repeated in --order is no longer found the second
        // time and fails.
        names.erase(it);
    }
    ordered.insert(ordered.end(), names.begin(), names.end());

    nlohmann::json packages = nlohmann::json::array();
    for (const auto& name : ordered) {
        const fs::path file = folder / name;
        if (auto b = engine::AssetBundle::OpenFile(file); !b) return Fail(b.error());
        auto size = fs::file_size(file, ec);
        // The largest size accepted is 2147483647 bytes, the maximum of a signed 32-bit integer.
        if (ec || size > 0x7FFFFFFF) return Fail("size of " + name + " does not fit the manifest");
        // count comes first because operator[] alone would insert version 0 for a bundle without
        // an override.
        auto v = versions.count(name) ? versions[name] : bundleVersion;
        packages.push_back({{"name", name}, {"version", v}, {"size", static_cast<std::int64_t>(size)}});
    }
    nlohmann::json manifest = {{"version", version}, {"packages", packages}};
    const std::string text = manifest.dump(2) + "\n";
    if (auto s = engine::WriteFileAtomic(out, engine::AsBytes(text)); !s) return Fail(s.error());
    return 0;
}

int DeriveKey(const std::string& salt, const fs::path& out) {
    std::string password;
    std::getline(std::cin, password);
    // getline removes the '\n' but leaves the '\r' of a CRLF line end, which would otherwise
    // become part of the password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    auto key = engine::DeriveBundleKey(password, salt);
    if (!key) return Fail(key.error());
    if (auto s = engine::WriteFileAtomic(out, engine::AsBytes(engine::BundleKeyFileText(*key))); !s)
        return Fail(s.error());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Quor asset bundle tool"};
    app.require_subcommand(1);

    // Several subcommands bind to these same variables, which works because exactly one subcommand
    // is required per run.
    fs::path folder, out, in;
    auto* pack = app.add_subcommand("pack", "pack a folder into a bundle");
    pack->add_option("folder", folder, "folder to pack")->required();
    pack->add_option("-o,--output", out, "bundle file to write")->required();

    fs::path keyFile = engine::DefaultBundleKeyPath();
    auto* wrap = app.add_subcommand("wrap", "wrap a bundle in the encrypted form");
    wrap->add_option("bundle", in, "bundle file")->required();
    wrap->add_option("-o,--output", out, "wrapper bundle to write")->required();
    wrap->add_option("--key-file", keyFile, "key file (overridden by QUOR_BUNDLE_KEY and QUOR_BUNDLE_IV)");

    // A negative bundleVersion means "not given" and is replaced by the manifest version at the
    // Manifest call.
    std::int32_t version = 1, bundleVersion = -1;
    std::vector<std::string> overrides, order;
    auto* manifest = app.add_subcommand("manifest", "write the patch manifest of a folder of bundles");
    manifest->add_option("folder", folder, "folder of bundles")->required();
    manifest->add_option("-o,--output", out, "manifest to write (patch.json)")->required();
    manifest->add_option("--version", version, "manifest version")->required();
    manifest->add_option("--bundle-version", bundleVersion,
                         "version of every bundle (default: the manifest version)");
    manifest->add_option("--set", overrides, "name=version for one bundle");
    manifest->add_option("--order", order, "bundles to list first, in this order")->delimiter(',');

    std::string salt;
    auto* derive =
        app.add_subcommand("derive-key", "derive the wrapper key file from a password read from stdin");
    derive->add_option("--salt", salt, "salt (at least 8 characters)")->required();
    derive->add_option("-o,--output", out, "key file to write")->required();

    // The macro returns from main itself on a parse error or --help, so the lines below see only
    // complete arguments.
    CLI11_PARSE(app, argc, argv);
    if (pack->parsed()) return Pack(folder, out);
    if (wrap->parsed()) return Wrap(in, out, keyFile);
    if (manifest->parsed())
        return Manifest(folder, out, version, bundleVersion < 0 ? version : bundleVersion, overrides, order);
    if (derive->parsed()) return DeriveKey(salt, out);
    return 1;
}
