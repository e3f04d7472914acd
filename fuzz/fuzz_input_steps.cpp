// Arbitrary text as the input steps of `quor --input`. A text that parses gives its steps in line
// order, each with what its kind needs (a path without surrounding blanks, a typed or checked
// text, a time from 0 to a million seconds, finite event values); a text that does not names its
// source and the line. Each line read alone gives the same answer as within the text.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "devtools/input_steps.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

void CheckStep(const quor::InputStep& step) {
    using Kind = quor::InputStep::Kind;
    if (step.micros < 0 || step.micros > 1'000'000'000'000LL) std::abort();
    if (step.text.empty() || Blank(step.text.front()) || Blank(step.text.back())) std::abort();
    switch (step.kind) {
        case Kind::kPress:
        case Kind::kWaitFor:
        case Kind::kLabels:
        case Kind::kCheck:
        case Kind::kHolds:
            if (step.path.empty() || Blank(step.path.front()) || Blank(step.path.back())) std::abort();
            break;
        case Kind::kType:
            if (step.value.empty()) std::abort();
            break;
        case Kind::kEvent:
            if (!std::isfinite(step.event.position.x) || !std::isfinite(step.event.position.y) ||
                !std::isfinite(step.event.value))
                std::abort();
            break;
        case Kind::kDrag:
            if (!std::isfinite(step.from.x) || !std::isfinite(step.from.y) || !std::isfinite(step.to.x) ||
                !std::isfinite(step.to.y) || step.micros > 60'000'000)
                std::abort();
            break;
        case Kind::kWait:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto steps = quor::InputSteps::Parse(text, "fuzz");
    if (!steps && steps.error().rfind("fuzz:", 0) != 0) std::abort();
    // Line by line, as the standard input reads them.
    std::string_view rest = text;
    std::size_t next = 0;
    int lineNumber = 0;
    bool failed = false;
    while (!rest.empty() && !failed) {
        const auto nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        ++lineNumber;
        const auto step = quor::InputSteps::ParseLine(line, lineNumber);
        if (!step) {
            failed = true;
            const std::string where = "fuzz:" + std::to_string(lineNumber) + ": ";
            if (steps || steps.error() != where + step.error()) std::abort();
            break;
        }
        if (!*step) continue;
        CheckStep(**step);
        // A text refused at a later line has no steps to compare with.
        if (!steps) continue;
        if (next >= steps->size()) std::abort();
        const quor::InputStep& same = (*steps)[next++];
        if (same.line != lineNumber || same.kind != (*step)->kind || same.text != (*step)->text ||
            same.path != (*step)->path || same.value != (*step)->value || same.micros != (*step)->micros)
            std::abort();
    }
    if (failed == steps.ok() || (steps && next != steps->size())) std::abort();
    return 0;
}
