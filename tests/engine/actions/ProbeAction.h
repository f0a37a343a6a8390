#pragma once

#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace probe {

/// A timed step that writes "<name> start", "<name> update <t>" (only t = 1 is written, plus every
/// update when `verbose`) and "<name> stop" to a shared journal, so tests can see which hooks ran.
class ProbeAction : public engine::ActionInterval {
public:
    static ProbeAction* create(float duration, std::string name, std::vector<std::string>* journal,
                               bool verbose = false) {
        auto* action = new ProbeAction();
        action->initWithDuration(duration);
        action->m_name = std::move(name);
        action->m_journal = journal;
        action->m_verbose = verbose;
        action->autorelease();
        return action;
    }

    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        m_journal->push_back(m_name + " start");
    }
    void update(float t) override {
        if (t >= 1.0f) {
            m_journal->push_back(m_name + " end");
        } else if (m_verbose) {
            m_journal->push_back(m_name + " update");
        }
    }
    void stop() override {
        m_journal->push_back(m_name + " stop");
        ActionInterval::stop();
    }

private:
    std::string m_name;
    std::vector<std::string>* m_journal = nullptr;
    bool m_verbose = false;
};

}  // namespace probe
