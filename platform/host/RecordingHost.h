#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/Bridge.h"

namespace host {

/// A host for tests: has every method unless told otherwise, and records what the game asked of it.
class RecordingHost final : public Bridge {
public:
    /// Records the call; false (and recorded as missed) when the method was marked missing.
    bool callStatic(const Call& call) override;

    /// Marks one method of a class missing, or, with an empty method, the whole class.
    void setMissing(const std::string& className, const std::string& method = {}, bool missing = true);

    /// Calls that reached the host, oldest first.
    const std::vector<Call>& calls() const { return m_calls; }
    /// Calls of methods the host did not have, oldest first.
    const std::vector<Call>& missed() const { return m_missed; }
    /// Names of the methods called, in order (a compact view for assertions).
    std::vector<std::string> methods() const;
    void clear();

private:
    bool isMissing(const Call& call) const;

    std::set<std::pair<std::string, std::string>> m_missing;
    std::vector<Call> m_calls;
    std::vector<Call> m_missed;
};

}  // namespace host
