#pragma once

#include <string>

#include "engine/actions/ActionInterval.h"

/// A sequence step of `delay` seconds after which its picture node shows `file`, and keeps showing it.
/// The change runs as an action of the picture's own, so taking the sequence off the node does not
/// cancel it; stopping all of the picture's actions does.
class ImageChange : public engine::ActionInterval {
public:
    static ImageChange* create(const std::string& file, float delay);

    bool init(const std::string& file, float delay);
    /// Keeps the file with a duration of 0.
    bool init(const std::string& file);

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    /// Cannot be copied or reversed: both log an assertion and give null.
    ImageChange* clone() const override;
    ImageChange* reverse() const override;

    const std::string& getFileName() const { return m_file; }

private:
    std::string m_file;
};
