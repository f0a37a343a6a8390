#include "skeleton/JsonTree.h"

#include <nlohmann/json.hpp>

namespace skeleton {

// Builds the tree from parse events: a stack of open containers with their last child, each new value
// linked after it.
struct JsonTreeBuilder final : nlohmann::json_sax<nlohmann::json> {
    using Node = JsonTree::Node;
    using Span = JsonTree::Span;
    using Type = JsonValue::Type;
    static constexpr std::size_t maxDepth = 256;

    explicit JsonTreeBuilder(JsonTree& tree)
        : nodes(tree.m_nodes), chars(tree.m_chars), error(tree.m_error) {}

    Span keep(const string_t& value) {
        const Span span{static_cast<std::uint32_t>(chars.size()), static_cast<std::uint32_t>(value.size())};
        chars.append(value);
        return span;
    }

    Node& add(Type type) {
        const auto index = static_cast<std::uint32_t>(nodes.size());
        Node& node = nodes.emplace_back();
        node.type = type;
        if (!open.empty()) {
            Open& parent = open.back();
            Node& container = nodes[parent.index];
            if (container.type == Type::Object) {
                node.key = pendingKey;
            }
            if (parent.lastChild == JsonTree::none) {
                container.firstChild = index;
            } else {
                nodes[parent.lastChild].next = index;
            }
            parent.lastChild = index;
            ++container.count;
        }
        return node;
    }

    // Readers walk the tree recursively, so a hostile depth is refused here.
    bool openContainer(Type type) {
        if (open.size() >= maxDepth) {
            error = "nested too deeply (more than " + std::to_string(maxDepth) + " levels)";
            return false;
        }
        add(type);
        open.push_back({static_cast<std::uint32_t>(nodes.size() - 1), JsonTree::none});
        return true;
    }

    bool null() override {
        add(Type::Null);
        return true;
    }
    bool boolean(bool value) override {
        add(Type::Bool).number = value ? 1.0 : 0.0;
        return true;
    }
    bool number_integer(number_integer_t value) override {
        Node& node = add(Type::Number);
        node.number = static_cast<double>(value);
        node.integer = true;
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override {
        Node& node = add(Type::Number);
        node.number = static_cast<double>(value);
        node.integer = true;
        return true;
    }
    bool number_float(number_float_t value, const string_t&) override {
        add(Type::Number).number = value;
        return true;
    }
    bool string(string_t& value) override {
        const Span text = keep(value);
        add(Type::String).text = text;
        return true;
    }
    bool binary(binary_t&) override {
        add(Type::Null);
        return true;
    }
    bool start_object(std::size_t) override { return openContainer(Type::Object); }
    bool key(string_t& value) override {
        pendingKey = keep(value);
        return true;
    }
    bool end_object() override {
        open.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return openContainer(Type::Array); }
    bool end_array() override {
        open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

    struct Open {
        std::uint32_t index;
        std::uint32_t lastChild;
    };
    std::vector<Node>& nodes;
    std::string& chars;
    std::string& error;
    std::vector<Open> open;
    Span pendingKey{0, 0};
};

JsonTree::JsonTree(std::string_view text) {
    if (text.size() >= none) {
        m_error = "document too large";
        return;
    }
    m_nodes.reserve(text.size() / 6);
    m_chars.reserve(text.size() / 4);
    JsonTreeBuilder builder(*this);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        m_error = e.what();
    }
    if (!ok || m_nodes.empty()) {
        if (m_error.empty()) {
            m_error = "empty document";
        }
        m_nodes.clear();
    }
}

JsonValue JsonTree::root() const {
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
    return type() == Type::Bool && m_tree->m_nodes[m_index].number != 0.0;
}

std::string_view JsonValue::asString() const {
    return type() == Type::String ? m_tree->textOf(m_tree->m_nodes[m_index].text) : std::string_view();
}

std::string_view JsonValue::key() const {
    return m_tree ? m_tree->textOf(m_tree->m_nodes[m_index].key) : std::string_view();
}

JsonValue JsonValue::operator[](std::string_view key) const {
    if (type() != Type::Object) {
        return {};
    }
    for (std::uint32_t i = m_tree->m_nodes[m_index].firstChild; i != JsonTree::none;
         i = m_tree->m_nodes[i].next) {
        if (m_tree->textOf(m_tree->m_nodes[i].key) == key) {
            return {m_tree, i};
        }
    }
    return {};
}

JsonValue::Iterator& JsonValue::Iterator::operator++() {
    m_index = m_tree->m_nodes[m_index].next;
    return *this;
}

JsonValue::Iterator JsonValue::begin() const {
    const bool container = type() == Type::Array || type() == Type::Object;
    return {m_tree, container ? m_tree->m_nodes[m_index].firstChild : JsonTree::none};
}

JsonValue::Iterator JsonValue::end() const {
    return {m_tree, JsonTree::none};
}

}  // namespace skeleton
