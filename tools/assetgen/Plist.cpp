/*
 * Writes an XML property list as text, one element per line, into a single growing string. The
 * caller supplies the structure: begin and end calls must pair up, a key comes before its value
 * inside a dictionary, and finish() is called once at the end, as it appends the closing tag.
 */
#include "Plist.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

// Works character by character, so the & of an inserted entity is not escaped again.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

PlistBuilder::PlistBuilder() {
    m_text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
}

void PlistBuilder::indent() {
    m_text.append(size_t(m_depth) * 2, ' ');
}

void PlistBuilder::beginDict() {
    indent();
    m_text += "<dict>\n";
    ++m_depth;
}

void PlistBuilder::endDict() {
    // The depth drops first, so the closing tag lines up with its opening one.
    --m_depth;
    indent();
    m_text += "</dict>\n";
}

void PlistBuilder::beginArray() {
    indent();
    m_text += "<array>\n";
    ++m_depth;
}

void PlistBuilder::endArray() {
    --m_depth;
    indent();
    m_text += "</array>\n";
}

void PlistBuilder::key(const std::string& name) {
    indent();
    m_text += "<key>" + escapeXml(name) + "</key>\n";
}

void PlistBuilder::string(const std::string& text) {
    indent();
    m_text += "<string>" + escapeXml(text) + "</string>\n";
}

void PlistBuilder::real(double value) {
    // Whole numbers are written as integers: 3.0 becomes 3, while 0.1234567 becomes the real
    // 0.123457. The 1e15 limit keeps the cast within long long.
    if (std::floor(value) == value && std::fabs(value) < 1e15) {
        integer(static_cast<long long>(value));
        return;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    indent();
    m_text += std::string("<real>") + buffer + "</real>\n";
}

void PlistBuilder::integer(long long value) {
    indent();
    m_text += "<integer>" + std::to_string(value) + "</integer>\n";
}

Bytes PlistBuilder::finish() {
    m_text += "</plist>\n";
    return Bytes(m_text.begin(), m_text.end());
}

}  // namespace assetgen
