#pragma once

#include "Drawing.h"

#include <string>

namespace assetgen {

/// Builds an XML property list one element at a time; keys and texts are escaped.
class PlistBuilder {
public:
    PlistBuilder();
    void beginDict();
    void endDict();
    void beginArray();
    void endArray();
    void key(const std::string& name);
    void string(const std::string& text);
    void real(double value);
    void integer(long long value);
    Bytes finish();

private:
    void indent();
    std::string m_text;
    int m_depth = 0;
};

/// XML text with &, <, > and quotes escaped.
std::string escapeXml(const std::string& text);

}  // namespace assetgen
