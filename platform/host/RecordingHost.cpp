/*
 * Sorts each incoming call into one of two lists, performed or missed, according to the marks set
 * by setMissing.
 */
#include "host/RecordingHost.h"

namespace host {

bool RecordingHost::callStatic(const Call& call) {
    if (isMissing(call)) {
        m_missed.push_back(call);
        return false;
    }
    m_calls.push_back(call);
    return true;
}

void RecordingHost::setMissing(const std::string& className, const std::string& method, bool missing) {
    if (missing) {
        m_missing.emplace(className, method);
    } else {
        m_missing.erase({className, method});
    }
}

std::vector<std::string> RecordingHost::methods() const {
    std::vector<std::string> names;
    names.reserve(m_calls.size());
    for (const Call& call : m_calls) {
        names.push_back(call.method);
    }
    return names;
}

// The missing marks stay; both lists are emptied.
void RecordingHost::clear() {
    m_calls.clear();
    m_missed.clear();
}

bool RecordingHost::isMissing(const Call& call) const {
    // An empty method name marks the whole class, so unmarking a single method does not bring it
    // back while that mark stands.
    return m_missing.contains({call.className, call.method}) || m_missing.contains({call.className, {}});
}

}  // namespace host
