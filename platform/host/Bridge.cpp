/*
 * Routes the game's calls to whichever host is set, falling back to one that answers false to
 * everything, so callers of get need no null check. It also renders a call as text for logs,
 * passing the arguments through shownArgs first so that secret ones stay out.
 */
#include "host/Bridge.h"

#include <atomic>
#include <cstdio>

namespace host {

namespace {

class HostWithoutMethods final : public Bridge {
public:
    bool callStatic(const Call&) override { return false; }
};

HostWithoutMethods g_noHost;
// Null stands for the fallback host. The release store and acquire load let a thread that sees a
// new host also see its finished construction.
std::atomic<Bridge*> g_current{nullptr};

void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

}  // namespace

// secretArgs stays false here; a call with secret arguments has to fill in a Call and use
// callStatic.
bool Bridge::call(std::string_view className, std::string_view method, std::string_view signature,
                  std::vector<Arg> args) {
    return callStatic(
        Call{std::string(className), std::string(method), std::string(signature), std::move(args)});
}

Bridge& Bridge::get() {
    Bridge* const current = g_current.load(std::memory_order_acquire);
    return current != nullptr ? *current : g_noHost;
}

void Bridge::set(Bridge* bridge) {
    g_current.store(bridge, std::memory_order_release);
}

std::vector<Arg> shownArgs(const Call& call) {
    if (!call.secretArgs) {
        return call.args;
    }
    // The count survives, but neither the values nor their types do.
    return std::vector<Arg>(call.args.size(), Arg(std::string("<hidden>")));
}

std::string describe(const Call& call) {
    std::string out = call.className + "." + call.method + call.signature + " [";
    bool first = true;
    for (const Arg& arg : shownArgs(call)) {
        if (!first) {
            out += ", ";
        }
        first = false;
        if (const auto* text = std::get_if<std::string>(&arg)) {
            appendQuoted(out, *text);
        } else if (const auto* number = std::get_if<int>(&arg)) {
            out += std::to_string(*number);
        } else if (const auto* real = std::get_if<float>(&arg)) {
            char buffer[32];
            // Six significant digits: 0.5 prints as 0.5, and 1.0 as 1, like an int.
            std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(*real));
            out += buffer;
        } else {
            out += std::get<bool>(arg) ? "true" : "false";
        }
    }
    out += "]";
    return out;
}

}  // namespace host
