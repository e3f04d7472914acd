#include <CLI/CLI.hpp>
#include <cstdio>

#include "core/build_info.h"

int main(int argc, char** argv) {
    CLI::App cli{"Quor client (headless)"};
    bool offline = false;
    cli.add_flag("--offline", offline, "Run with the server connection off");
    CLI11_PARSE(cli, argc, argv);
    std::printf("%s\n", core::BuildLabel());
    return 0;
}
