/*
 * Turns property-list XML into a tree of Value objects. Text comes from a named asset or straight
 * from memory, pugixml parses it, an optional <plist> wrapper is taken off, and a converter walks
 * the elements recursively, building maps, vectors and scalars. The conversion is all or nothing:
 * the first problem anywhere stops the walk, is logged with the source name, and the caller gets
 * an empty value instead of a partial tree.
 */
#include "engine/services/PlistReader.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

namespace {

// Deeper nesting than any asset needs; stops hostile files from exhausting the stack.
constexpr int maxDepth = 128;

struct ParseError {
    std::string what;
};

// Strips blanks from both ends; text of blanks alone gives an empty view. The result points into
// `text`, which must outlive it.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Skips text between the tags, so callers that care about stray text check for it with
// `onlyElements`.
std::vector<pugi::xml_node> elementsOf(const pugi::xml_node& node) {
    std::vector<pugi::xml_node> elements;
    for (const auto& child : node.children()) {
        if (child.type() == pugi::node_element) {
            elements.push_back(child);
        }
    }
    return elements;
}

// The text of an element: its character data and CDATA sections, nothing else allowed inside.
std::optional<std::string> textOf(const pugi::xml_node& element) {
    std::string text;
    for (const auto& child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() != pugi::node_comment) {
            return std::nullopt;
        }
    }
    return text;
}

// One converter serves one document: `error` is kept across the recursion and is never cleared. An
// empty optional means failure at any level and is passed straight up.
class Converter {
public:
    std::optional<Value> convert(const pugi::xml_node& element, int depth) {
        // The root has depth 0 and each array or dict adds one, so an element at depth 128 is
        // still converted and one at 129 is refused.
        if (depth > maxDepth) {
            return fail("nesting deeper than " + std::to_string(maxDepth));
        }
        const std::string_view name = element.name();
        if (name == "dict") {
            return dict(element, depth);
        }
        if (name == "array") {
            ValueVector items;
            for (const auto& child : elementsOf(element)) {
                auto item = convert(child, depth + 1);
                if (!item) {
                    return std::nullopt;
                }
                items.push_back(std::move(*item));
            }
            // Checked after the items, so a problem inside an item is reported ahead of stray text
            // in the array itself.
            if (!onlyElements(element)) {
                return fail("text inside <array>");
            }
            return Value(std::move(items));
        }
        if (name == "true" || name == "false") {
            // Any child counts, even a lone blank: <true/> is accepted, <true> </true> is not.
            if (element.first_child()) {
                return fail("<" + std::string(name) + "> with content");
            }
            return Value(name == "true");
        }
        auto text = textOf(element);
        if (!text) {
            return fail("elements inside <" + std::string(name) + ">");
        }
        // Text is kept untrimmed, and a date stays a string as written.
        if (name == "string" || name == "date") {
            return Value(std::move(*text));
        }
        // The base64 text is not decoded; only blanks and line breaks are dropped, so "QU\n JD"
        // becomes "QUJD".
        if (name == "data") {
            std::string base64;
            for (char c : *text) {
                if (!std::strchr(" \t\r\n", c)) {
                    base64.push_back(c);
                }
            }
            return Value(std::move(base64));
        }
        if (name == "integer") {
            return integer(trimmed(*text));
        }
        if (name == "real") {
            return real(trimmed(*text));
        }
        return fail("unknown element <" + std::string(name) + ">");
    }

    std::string error;

private:
    // Returns an empty optional so that callers can record the reason and leave in one statement.
    std::optional<Value> fail(std::string what) {
        if (error.empty()) {
            error = std::move(what);
        }
        return std::nullopt;
    }

    static bool onlyElements(const pugi::xml_node& element) {
        for (const auto& child : element.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                if (!trimmed(child.value()).empty()) {
                    return false;
                }
            }
        }
        return true;
    }

    // Children must alternate between <key> and value. `key` holds the name waiting for its value,
    // and its being set or not tells which of the two comes next.
    std::optional<Value> dict(const pugi::xml_node& element, int depth) {
        if (!onlyElements(element)) {
            return fail("text inside <dict>");
        }
        ValueMap entries;
        std::optional<std::string> key;
        for (const auto& child : elementsOf(element)) {
            if (!key) {
                if (std::string_view(child.name()) != "key") {
                    return fail("<" + std::string(child.name()) + "> where a <key> belongs");
                }
                key = textOf(child);
                if (!key) {
                    return fail("elements inside <key>");
                }
                continue;
            }
            auto value = convert(child, depth + 1);
            if (!value) {
                return std::nullopt;
            }
            // A repeated key keeps its last value; property-list writers never produce one.
            entries.insert_or_assign(std::move(*key), std::move(*value));
            // Moving the string out leaves the optional engaged, so without this reset the next
            // <key> would be taken for a value.
            key.reset();
        }
        if (key) {
            return fail("key \"" + *key + "\" without a value");
        }
        return Value(std::move(entries));
    }

    std::optional<Value> integer(std::string_view text) {
        if (!text.empty() && text.front() == '+') {
            // std::from_chars does not accept a leading plus sign.
            text.remove_prefix(1);
        }
        long long number = 0;
        auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole text must be used up: "12px" stops at the 'p' and fails, as does a number too
        // large for long long.
        if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
            return fail("<integer> \"" + std::string(text) + "\" is not a whole number");
        }
        // A whole number outside int's range becomes a double rather than being cut: 3000000000
        // gives 3000000000.0, while 42 stays an int.
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            return Value(double(number));
        }
        return Value(int(number));
    }

    std::optional<Value> real(std::string_view text) {
        if (!text.empty() && text.front() == '+') {
            text.remove_prefix(1);
        }
        double number = 0.0;
        auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
            return fail("<real> \"" + std::string(text) + "\" is not a number");
        }
        return Value(number);
    }
};

}  // namespace

Value PlistReader::readFile(const std::string& name) {
    std::string error;
    auto contents = FileUtils::getInstance()->getContents(name, &error);
    if (!contents) {
        // An empty `error` means there is no such file, so the message then gives no reason.
        log(LogLevel::Error, "plist", "[%s] cannot be read%s", name.c_str(),
            error.empty() ? "" : (" (" + error + ")").c_str());
        return {};
    }
    return readString(*contents, name);
}

Value PlistReader::readString(std::string_view xml, const std::string& sourceName) {
    pugi::xml_document document;
    // By default pugixml drops text made of blanks alone; the extra flag keeps it when it is an
    // element's only child, so <string>  </string> keeps its two spaces.
    const auto parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        log(LogLevel::Error, "plist", "[%s] is not XML: %s at byte %lld", sourceName.c_str(),
            parsed.description(), static_cast<long long>(parsed.offset));
        return {};
    }
    pugi::xml_node root = document.document_element();
    // The wrapper is optional: a document whose root is directly a <dict> or another value element
    // converts as well.
    if (std::string_view(root.name()) == "plist") {
        const auto elements = elementsOf(root);
        if (elements.size() != 1) {
            log(LogLevel::Error, "plist", "[%s] <plist> must hold exactly one value, it holds %zu",
                sourceName.c_str(), elements.size());
            return {};
        }
        root = elements.front();
    }
    Converter converter;
    auto value = converter.convert(root, 0);
    if (!value) {
        log(LogLevel::Error, "plist", "[%s] is not a property list: %s", sourceName.c_str(),
            converter.error.c_str());
        return {};
    }
    return std::move(*value);
}

ValueMap PlistReader::readMapFromFile(const std::string& name) {
    Value root = readFile(name);
    if (root.getType() != Value::Type::Map) {
        // A null root means the read failed and was already logged, so only a root of another
        // type, such as an array, is reported here.
        if (!root.isNull()) {
            log(LogLevel::Error, "plist", "[%s] has no dictionary at its root", name.c_str());
        }
        return {};
    }
    return root.asValueMap();
}

}  // namespace engine
