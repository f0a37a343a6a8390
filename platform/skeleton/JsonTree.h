#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skeleton {

class JsonTree;

/// A read-only view of one value of a `JsonTree`; a default view stands for "absent".
class JsonValue {
public:
    enum class Type : std::uint8_t { Absent, Null, Bool, Number, String, Array, Object };

    JsonValue() = default;

    Type type() const;
    /// "absent", "null", "a boolean", "a number", "a string", "an array" or "an object".
    const char* typeName() const;
    bool isAbsent() const { return m_tree == nullptr; }
    /// Absent or null: the reader treats both as "not given".
    bool isMissing() const { return type() == Type::Absent || type() == Type::Null; }
    bool isNumber() const { return type() == Type::Number; }
    bool isInteger() const;
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    /// A number's value, a boolean's truth; 0 and false for any other value.
    double asNumber() const;
    bool asBool() const;
    /// The text of a string value (empty for any other value); it lives as long as the tree.
    std::string_view asString() const;
    /// The member's key, for a value that is a member of an object; it lives as long as the tree.
    std::string_view key() const;

    /// Number of elements or members.
    std::size_t size() const;
    /// The first member with that key, or an absent value.
    JsonValue operator[](std::string_view key) const;

    /// Iterates the elements of an array or the members of an object, in file order.
    class Iterator {
    public:
        JsonValue operator*() const { return {m_tree, m_index}; }
        Iterator& operator++();
        bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

    private:
        friend class JsonValue;
        Iterator(const JsonTree* tree, std::uint32_t index) : m_tree(tree), m_index(index) {}
        const JsonTree* m_tree;
        std::uint32_t m_index;
    };
    Iterator begin() const;
    Iterator end() const;

private:
    friend class JsonTree;
    JsonValue(const JsonTree* tree, std::uint32_t index) : m_tree(tree), m_index(index) {}

    const JsonTree* m_tree = nullptr;
    std::uint32_t m_index = 0;
};

/// JSON text (RFC 8259, UTF-8) parsed in one pass into a compact tree that keeps objects in file order; no
/// general-purpose document is built on the way.
class JsonTree {
public:
    /// Parses the text; on failure `root()` is absent and `error()` says why. Containers nested more than
    /// 256 deep are refused, so walking the tree recursively is safe.
    explicit JsonTree(std::string_view text);

    JsonValue root() const;
    const std::string& error() const { return m_error; }

private:
    friend class JsonValue;
    friend class JsonTreeBuilder;
    static constexpr std::uint32_t none = 0xffffffffu;

    // A stretch of `m_chars`.
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };
    // Kept small: a skeleton file has tens of thousands of values. Keys and strings are spans of one
    // buffer, so reading them allocates nothing per value.
    struct Node {
        union {
            double number = 0.0;
            Span text;
        };
        Span key{0, 0};
        std::uint32_t firstChild = none;
        std::uint32_t next = none;
        std::uint32_t count = 0;
        JsonValue::Type type = JsonValue::Type::Null;
        bool integer = false;
    };

    std::string_view textOf(Span span) const { return {m_chars.data() + span.offset, span.length}; }

    std::vector<Node> m_nodes;
    std::string m_chars;
    std::string m_error;
};

/// The value of a hexadecimal digit (either case), -1 for any other character.
int hexDigit(char c);

// The accessors the reader calls for every value, inline.
inline JsonValue::Type JsonValue::type() const {
    return m_tree ? m_tree->m_nodes[m_index].type : Type::Absent;
}

inline bool JsonValue::isInteger() const {
    return type() == Type::Number && m_tree->m_nodes[m_index].integer;
}

inline double JsonValue::asNumber() const {
    return type() == Type::Number ? m_tree->m_nodes[m_index].number : 0.0;
}

inline std::size_t JsonValue::size() const {
    return m_tree ? m_tree->m_nodes[m_index].count : 0;
}

}  // namespace skeleton
