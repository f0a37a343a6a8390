#pragma once

#include "engine/actions/ActionInterval.h"

/// An instant sequence step that sets its node's tag.
class TagChange : public engine::ActionInterval {
public:
    static TagChange* create(const unsigned int& tag);

    bool init(unsigned int number);

    void startWithTarget(engine::Node* target) override;
    /// Cannot be copied or reversed: both log an assertion and give null.
    TagChange* clone() const override;
    TagChange* reverse() const override;

    /// The tag it sets.
    unsigned int getFileName() const { return m_newTag; }

private:
    unsigned int m_newTag = 0;
};
