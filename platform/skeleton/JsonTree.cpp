/*
 * Turns JSON text into a flat array of nodes and gives out light views of them. The JsonTree
 * constructor runs a recursive-descent builder that writes straight into the tree's node array,
 * character buffer and error string. Nodes refer to each other by index: a container holds its
 * first child, and each child holds its next sibling. The first failure stops the parse and
 * empties the node array, so root() then yields an absent value. JsonValue and its iterator are a
 * tree pointer plus an index, so they depend on the tree staying alive and in place.
 */
#include "skeleton/JsonTree.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace skeleton {

namespace {

// Only the four characters JSON allows between tokens; std::isspace would also let through
// vertical tab and form feed.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits the code point into groups of six bits, lowest group last, behind a lead byte that tells
// the length. For example 0xE9 becomes C3 A9 and 0x20AC becomes E2 82 AC. There is no check for
// surrogates here: parseString has to refuse or combine them before calling.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// The length of the well-formed UTF-8 sequence at the start of `s` (at least one byte there), 0 if it is
// not one: no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t utf8Length(std::string_view s) {
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char first = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII. Plain ASCII
    // falls through to 0 as well, so the caller has to deal with it first.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would encode something under 0x800 (overlong), and after
        // ED one above 9F would encode a surrogate.
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        // After F0 a second byte below 90 would encode something under 0x10000 (overlong), and
        // after F4 one above 8F would pass U+10FFFF.
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test must come first: it keeps byte(1) and the loop below from reading past the end
    // of a sequence that is cut short.
    if (s.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

// Reads the text into the tree in one pass (RFC 8259 JSON): each value is appended to the nodes and linked
// after the last child of its container; strings and keys are unescaped into one character buffer.
class JsonTreeBuilder {
public:
    using Node = JsonTree::Node;
    using Span = JsonTree::Span;
    using Type = JsonValue::Type;
    // Counts open containers. It also bounds the builder's own recursion, which takes three nested
    // calls (parseValue, parseValueAfter, parseContainer) per level.
    static constexpr std::size_t maxDepth = 256;

    // Binds references to the tree's own members, so whatever is parsed lands in the tree directly
    // and nothing is copied over at the end.
    JsonTreeBuilder(JsonTree& tree, std::string_view text)
        : nodes(tree.m_nodes), chars(tree.m_chars), error(tree.m_error), text(text) {}

    bool parseDocument() {
        skipSpace();
        if (at == text.size()) {
            return fail("the document is empty");
        }
        // The root has no parent and an empty key. On false the message has already been recorded
        // further down, so it is just passed up.
        if (!parseValue(JsonTree::none, Span{0, 0}, 0)) {
            return false;
        }
        skipSpace();
        return at == text.size() || fail("unexpected text after the document");
    }

private:
    // Keeps the first message and always returns false, so callers can write `return fail(...)`.
    // The position is the zero-based byte offset reached so far.
    bool fail(const char* what) {
        if (error.empty()) {
            error = "syntax error at byte " + std::to_string(at) + ": " + what;
        }
        return false;
    }

    void skipSpace() {
        while (at < text.size() && isSpace(text[at])) {
            ++at;
        }
    }

    // Appends a node under `parent` (none for the root), after `previous` (its last child so far).
    std::uint32_t add(Type type, std::uint32_t parent, std::uint32_t& previous, Span key) {
        // Links are indices, not pointers, because emplace_back may move the whole array. For the
        // same reason `node` is only good until the next node is added.
        const auto index = static_cast<std::uint32_t>(nodes.size());
        Node& node = nodes.emplace_back();
        node.type = type;
        node.key = key;
        if (parent != JsonTree::none) {
            // The first child hangs on the container, and later ones on the sibling before them.
            // Keeping the last child at hand makes appending constant time instead of a walk along
            // the list.
            if (previous == JsonTree::none) {
                nodes[parent].firstChild = index;
            } else {
                nodes[previous].next = index;
            }
            previous = index;
            ++nodes[parent].count;
        }
        return index;
    }

    bool parseValue(std::uint32_t parent, Span key, std::size_t depth) {
        // Works on a copy, not a reference into lastChild: a nested container pushes its own
        // entry, which may reallocate the vector. Once that container has popped its entry, back()
        // is this parent's again and takes the new last child. After a failure entries may stay
        // unpopped, which is harmless as the whole parse ends.
        std::uint32_t previous = parent == JsonTree::none ? JsonTree::none : lastChild.back();
        const bool ok = parseValueAfter(parent, previous, key, depth);
        if (parent != JsonTree::none) {
            lastChild.back() = previous;
        }
        return ok;
    }

    bool parseValueAfter(std::uint32_t parent, std::uint32_t& previous, Span key, std::size_t depth) {
        if (at == text.size()) {
            return fail("unexpected end of the document");
        }
        switch (text[at]) {
            case '{':
            case '[':
                return parseContainer(parent, previous, key, depth);
            case '"': {
                Span value{};
                if (!parseString(value)) {
                    return false;
                }
                // The string is parsed before its node is added, so a bad string leaves no node.
                // Storing `text` replaces `number` in the node's union, which is why readers check
                // the type before using either.
                nodes[add(Type::String, parent, previous, key)].text = value;
                return true;
            }
            case 't':
                return parseWord("true", Type::Bool, 1.0, parent, previous, key);
            case 'f':
                return parseWord("false", Type::Bool, 0.0, parent, previous, key);
            case 'n':
                return parseWord("null", Type::Null, 0.0, parent, previous, key);
            default:
                // Everything else goes to parseNumber, which reports "unexpected character" if no
                // number starts here; a stray letter or a closing bracket after a comma ends up
                // there.
                return parseNumber(parent, previous, key);
        }
    }

    bool parseWord(const char* word, Type type, double value, std::uint32_t parent, std::uint32_t& previous,
                   Span key) {
        const std::size_t length = std::strlen(word);
        // substr stops at the end of the text, so a cut-off "tru" simply compares unequal. In
        // "truex" the word is accepted and the caller then trips over the "x".
        if (text.substr(at, length) != word) {
            return fail("unexpected character");
        }
        at += length;
        nodes[add(type, parent, previous, key)].number = value;
        return true;
    }

    bool parseNumber(std::uint32_t parent, std::uint32_t& previous, Span key) {
        const std::size_t start = at;
        bool integer = true;
        if (at < text.size() && text[at] == '-') {
            ++at;
        }
        // A leading zero stands alone: in "01" the number ends after the 0, and the 1 is refused
        // by whoever looks for a comma, a closing bracket or the end of the text.
        if (at < text.size() && text[at] == '0') {
            ++at;
        } else if (at < text.size() && isDigit(text[at])) {
            while (at < text.size() && isDigit(text[at])) {
                ++at;
            }
        } else {
            return fail("unexpected character");
        }
        if (at < text.size() && text[at] == '.') {
            integer = false;
            ++at;
            if (at == text.size() || !isDigit(text[at])) {
                return fail("a number needs digits after its point");
            }
            while (at < text.size() && isDigit(text[at])) {
                ++at;
            }
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            integer = false;
            ++at;
            if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
                ++at;
            }
            if (at == text.size() || !isDigit(text[at])) {
                return fail("a number needs digits in its exponent");
            }
            while (at < text.size() && isDigit(text[at])) {
                ++at;
            }
        }
        const char* first = text.data() + start;
        const char* last = text.data() + at;
        // Added only once the syntax is checked. The reference holds to the end of the function
        // because no other node is added meanwhile.
        Node& node = nodes[add(Type::Number, parent, previous, key)];
        // Whole numbers that fit 64 bits are integers; larger ones, like any other, are read as a double.
        if (integer) {
            long long whole = 0;
            unsigned long long positive = 0;
            // Signed is tried first, then unsigned for 9223372036854775808 up to
            // 18446744073709551615. The value is kept as a double either way, so beyond 2^53
            // neighbouring integers can become equal although `integer` is set. "1.0" and "1e3"
            // never count as integers, whatever their value.
            if (std::from_chars(first, last, whole).ec == std::errc()) {
                node.number = static_cast<double>(whole);
                node.integer = true;
                return true;
            }
            if (std::from_chars(first, last, positive).ec == std::errc()) {
                node.number = static_cast<double>(positive);
                node.integer = true;
                return true;
            }
        }
        double value = 0.0;
        if (std::from_chars(first, last, value).ec == std::errc::result_out_of_range) {
            // Too small rounds to zero as strtod does; too large for a double is refused.
            value = std::strtod(std::string(first, last).c_str(), nullptr);
            if (std::isinf(value)) {
                return fail("a number too large");
            }
        }
        node.number = value;
        return true;
    }

    bool parseHex4(std::uint32_t& code) {
        // The subtraction cannot wrap, as `at` never passes text.size().
        if (text.size() - at < 4) {
            return fail("unexpected end of the document");
        }
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(text[at++]);
            if (digit < 0) {
                return fail("\\u needs four hexadecimal digits");
            }
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    // The string at `at` (its opening quote), unescaped into the character buffer.
    bool parseString(Span& span) {
        // The callers have already seen the opening quote, so it is skipped unchecked.
        ++at;
        span.offset = static_cast<std::uint32_t>(chars.size());
        for (;;) {
            // Plain characters are copied a stretch at a time.
            std::size_t run = at;
            // The casts matter where char is signed: a byte from 0x80 up would be negative and
            // count as a control character instead of reaching the UTF-8 check below.
            while (run < text.size() && text[run] != '"' && text[run] != '\\' &&
                   static_cast<unsigned char>(text[run]) >= 0x20 &&
                   static_cast<unsigned char>(text[run]) < 0x80) {
                ++run;
            }
            chars.append(text.data() + at, run - at);
            at = run;
            if (at == text.size()) {
                return fail("a string is not closed");
            }
            const char c = text[at];
            if (c == '"') {
                ++at;
                break;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return fail("a control character in a string");
            }
            if (c != '\\') {
                // Only bytes from 0x80 up get here, as the run above took the plain ones. One
                // whole sequence is checked and copied at a time.
                const std::size_t length = utf8Length(text.substr(at));
                if (length == 0) {
                    return fail("a string that is not UTF-8");
                }
                chars.append(text.data() + at, length);
                at += length;
                continue;
            }
            ++at;
            if (at == text.size()) {
                return fail("a string is not closed");
            }
            switch (text[at++]) {
                case '"':
                    chars.push_back('"');
                    break;
                case '\\':
                    chars.push_back('\\');
                    break;
                case '/':
                    chars.push_back('/');
                    break;
                case 'b':
                    chars.push_back('\b');
                    break;
                case 'f':
                    chars.push_back('\f');
                    break;
                case 'n':
                    chars.push_back('\n');
                    break;
                case 'r':
                    chars.push_back('\r');
                    break;
                case 't':
                    chars.push_back('\t');
                    break;
                case 'u': {
                    std::uint32_t code = 0;
                    if (!parseHex4(code)) {
                        return false;
                    }
                    // A low half is only valid straight after a high one, and that case is
                    // consumed below, so one met here has no partner.
                    if (code >= 0xDC00 && code <= 0xDFFF) {
                        return fail("a lone low surrogate");
                    }
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        if (text.substr(at, 2) != "\\u") {
                            return fail("a high surrogate without its low one");
                        }
                        at += 2;
                        std::uint32_t low = 0;
                        if (!parseHex4(low)) {
                            return false;
                        }
                        if (low < 0xDC00 || low > 0xDFFF) {
                            return fail("a high surrogate without its low one");
                        }
                        // Each half carries ten bits above 0x10000. For example D83D DE00 gives
                        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is stored as F0 9F 98
                        // 80.
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(chars, code);
                    break;
                }
                default:
                    return fail("an unknown escape in a string");
            }
        }
        const std::size_t length = chars.size() - span.offset;
        if (length >= JsonTree::none) {
            return fail("a string too long");
        }
        span.length = static_cast<std::uint32_t>(length);
        return true;
    }

    // Readers walk the tree recursively, so a hostile depth is refused here.
    bool parseContainer(std::uint32_t parent, std::uint32_t& previous, Span key, std::size_t depth) {
        // The root is at depth 0, so 256 nested containers pass and the 257th is refused. Other
        // values are not checked, since they add no level.
        if (depth >= maxDepth) {
            error = "nested too deeply (more than " + std::to_string(maxDepth) + " levels)";
            return false;
        }
        const bool object = text[at] == '{';
        const char close = object ? '}' : ']';
        // The container is added before its children, so they can link to it by index and it
        // always precedes them in the array.
        const std::uint32_t self = add(object ? Type::Object : Type::Array, parent, previous, key);
        ++at;
        lastChild.push_back(JsonTree::none);
        skipSpace();
        // The empty container is handled only here. After a comma the loop demands another member
        // or element, so "[1,]" and {"a":1,} are refused.
        if (at < text.size() && text[at] == close) {
            ++at;
            lastChild.pop_back();
            return true;
        }
        for (;;) {
            Span memberKey{0, 0};
            if (object) {
                if (at == text.size() || text[at] != '"') {
                    return fail("an object member needs a key in quotes");
                }
                if (!parseString(memberKey)) {
                    return false;
                }
                skipSpace();
                if (at == text.size() || text[at] != ':') {
                    return fail("a key needs a colon after it");
                }
                ++at;
                skipSpace();
            }
            // Array elements pass the empty key; an object member passes the key just read.
            if (!parseValue(self, memberKey, depth + 1)) {
                return false;
            }
            skipSpace();
            if (at < text.size() && text[at] == ',') {
                ++at;
                skipSpace();
                continue;
            }
            if (at < text.size() && text[at] == close) {
                ++at;
                lastChild.pop_back();
                return true;
            }
            return fail(object ? "an object needs a comma or a closing brace"
                               : "an array needs a comma or a closing bracket");
        }
    }

    std::vector<Node>& nodes;
    std::string& chars;
    std::string& error;
    std::string_view text;
    // Next byte to read; never beyond text.size(). Each parse step leaves it just past what it
    // consumed.
    std::size_t at = 0;
    std::vector<std::uint32_t> lastChild;  ///< of each open container
};

JsonTree::JsonTree(std::string_view text) {
    // Indices and offsets are 32 bits wide, with `none` kept as the marker for "no node". Each
    // node takes at least one byte of text, so this limit keeps every index below the marker.
    if (text.size() >= none) {
        m_error = "document too large";
        return;
    }
    // Rough guesses that save regrowth, one node per six bytes and one character per four; denser
    // text just makes the buffers grow.
    m_nodes.reserve(text.size() / 6);
    m_chars.reserve(text.size() / 4);
    JsonTreeBuilder builder(*this, text);
    if (!builder.parseDocument()) {
        // Dropping the half-built nodes is what makes root() absent after a failure; the message
        // stays in m_error.
        m_nodes.clear();
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

JsonValue JsonTree::root() const {
    // The root is the first node added, so its index is 0.
    return m_nodes.empty() ? JsonValue() : JsonValue(this, 0);
}

const char* JsonValue::typeName() const {
    switch (type()) {
        case Type::Absent:
            return "absent";
        case Type::Null:
            return "null";
        case Type::Bool:
            return "a boolean";
        case Type::Number:
            return "a number";
        case Type::String:
            return "a string";
        case Type::Array:
            return "an array";
        case Type::Object:
            return "an object";
    }
    return "unknown";
}

bool JsonValue::asBool() const {
    // parseWord stored 1.0 for true and 0.0 for false.
    return type() == Type::Bool && m_tree->m_nodes[m_index].number != 0.0;
}

std::string_view JsonValue::asString() const {
    return type() == Type::String ? m_tree->textOf(m_tree->m_nodes[m_index].text) : std::string_view();
}

std::string_view JsonValue::key() const {
    // Array elements and the root carry an empty span, so they give an empty key, just as a member
    // whose key is "" does.
    return m_tree ? m_tree->textOf(m_tree->m_nodes[m_index].key) : std::string_view();
}

JsonValue JsonValue::operator[](std::string_view key) const {
    if (type() != Type::Object) {
        return {};
    }
    // Walks the members one by one, so a lookup costs time in proportion to their number. With a
    // repeated key the first wins: {"a":1,"a":2} gives 1 for "a", though size() counts both.
    for (std::uint32_t i = m_tree->m_nodes[m_index].firstChild; i != JsonTree::none;
         i = m_tree->m_nodes[i].next) {
        if (m_tree->textOf(m_tree->m_nodes[i].key) == key) {
            return {m_tree, i};
        }
    }
    return {};
}

JsonValue::Iterator& JsonValue::Iterator::operator++() {
    // Must not be called on an end iterator, whose index is `none` and names no node.
    m_index = m_tree->m_nodes[m_index].next;
    return *this;
}

JsonValue::Iterator JsonValue::begin() const {
    const bool container = type() == Type::Array || type() == Type::Object;
    // An empty container's firstChild is `none`, the same index end() uses, so loops over it stop
    // at once. So do loops over scalars and absent values, and for the latter the null tree
    // pointer is never followed.
    return {m_tree, container ? m_tree->m_nodes[m_index].firstChild : JsonTree::none};
}

JsonValue::Iterator JsonValue::end() const {
    return {m_tree, JsonTree::none};
}

}  // namespace skeleton
