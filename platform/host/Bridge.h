#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

/// One argument handed to a host method.
using Arg = std::variant<int, float, bool, std::string>;

/// One call of a static host method: class, method name, JNI-style signature and arguments.
struct Call {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<Arg> args;
    /// The arguments are secrets (an analytics tracking identifier): hosts pass them on but never
    /// log or trace them.
    bool secretArgs = false;

    bool operator==(const Call&) const = default;
};

/// The host application's side of the bridge. The game calls it on the main thread, fire-and-forget.
class Bridge {
public:
    virtual ~Bridge() = default;

    /// Calls a static method of a host class. Returns false when the host has no such method;
    /// nothing happens then.
    virtual bool callStatic(const Call& call) = 0;

    /// Shorthand for callStatic(Call{...}).
    bool call(std::string_view className, std::string_view method, std::string_view signature,
              std::vector<Arg> args = {});

    /// The process's host: the one last set, or a host that has no methods at all.
    static Bridge& get();
    /// Makes `bridge` the process's host; null goes back to the host without methods.
    /// The caller keeps it alive for as long as it is set.
    static void set(Bridge* bridge);
};

/// Arguments as they may appear in logs and traces: the real ones, or one "<hidden>" per secret argument.
std::vector<Arg> shownArgs(const Call& call);

/// Human-readable form of a call, e.g. `AppActivity.call_multilang(Ljava/lang/String;)V ["19"]`.
std::string describe(const Call& call);

}  // namespace host
