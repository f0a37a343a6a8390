#pragma once

#include "engine/actions/ActionInterval.h"

/// An instant sequence step that sets its node's local z-order among its siblings.
class ZorderLocal : public engine::ActionInterval {
public:
    static ZorderLocal* create(const unsigned int& z);

    bool init(unsigned int number);

    void startWithTarget(engine::Node* target) override;
    /// Cannot be copied or reversed: both log an assertion and give null.
    ZorderLocal* clone() const override;
    ZorderLocal* reverse() const override;

    /// The z-order it sets.
    unsigned int getFileName() const { return m_z; }

private:
    unsigned int m_z = 0;
};
