#include "skeleton/JsonTree.h"

#include <nlohmann/json.hpp>

namespace skeleton {

namespace {

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

// Builds the tree from parse events: a stack of open containers, each new value linked after its
// parent's last child.
struct JsonTreeBuilder final : nlohmann::json_sax<nlohmann::json> {
    using Node = JsonTree::Node;
    using Type = JsonValue::Type;

    explicit JsonTreeBuilder(JsonTree& tree)
        : nodes(tree.m_nodes), texts(tree.m_texts), error(tree.m_error) {}

    std::uint32_t keep(string_t& value) {
        texts.push_back(std::move(value));
        return static_cast<std::uint32_t>(texts.size() - 1);
    }

    std::uint32_t add(Type type) {
        const auto index = static_cast<std::uint32_t>(nodes.size());
        nodes.emplace_back();
        Node& node = nodes.back();
        node.type = type;
        if (!open.empty()) {
            Node& parent = nodes[open.back()];
            if (parent.type == Type::Object) {
                node.key = pendingKey;
            }
            if (parent.lastChild == JsonTree::none) {
                parent.firstChild = index;
            } else {
                nodes[parent.lastChild].next = index;
            }
            parent.lastChild = index;
            ++parent.count;
        }
        return index;
    }

    bool null() override {
        add(Type::Null);
        return true;
    }
    bool boolean(bool value) override {
        nodes[add(Type::Bool)].number = value ? 1.0 : 0.0;
        return true;
    }
    bool number_integer(number_integer_t value) override {
        Node& node = nodes[add(Type::Number)];
        node.number = static_cast<double>(value);
        node.integer = true;
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override {
        Node& node = nodes[add(Type::Number)];
        node.number = static_cast<double>(value);
        node.integer = true;
        return true;
    }
    bool number_float(number_float_t value, const string_t&) override {
        nodes[add(Type::Number)].number = value;
        return true;
    }
    bool string(string_t& value) override {
        const std::uint32_t text = keep(value);
        nodes[add(Type::String)].text = text;
        return true;
    }
    bool binary(binary_t&) override {
        add(Type::Null);
        return true;
    }
    bool start_object(std::size_t) override {
        open.push_back(add(Type::Object));
        return true;
    }
    bool key(string_t& value) override {
        pendingKey = keep(value);
        return true;
    }
    bool end_object() override {
        open.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        open.push_back(add(Type::Array));
        return true;
    }
    bool end_array() override {
        open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

    std::vector<Node>& nodes;
    std::vector<std::string>& texts;
    std::string& error;
    std::vector<std::uint32_t> open;
    std::uint32_t pendingKey = JsonTree::none;
};

JsonTree::JsonTree(std::string_view text) {
    m_nodes.reserve(text.size() / 6);
    m_texts.reserve(text.size() / 8);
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

const std::string& JsonTree::textAt(std::uint32_t index) const {
    return index < m_texts.size() ? m_texts[index] : emptyText();
}

JsonValue JsonTree::root() const {
    return m_nodes.empty() ? JsonValue() : JsonValue(this, 0);
}

JsonValue::Type JsonValue::type() const {
    return m_tree ? m_tree->m_nodes[m_index].type : Type::Absent;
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

bool JsonValue::isInteger() const {
    return m_tree && m_tree->m_nodes[m_index].integer;
}

double JsonValue::asNumber() const {
    return m_tree ? m_tree->m_nodes[m_index].number : 0.0;
}

bool JsonValue::asBool() const {
    return type() == Type::Bool && m_tree->m_nodes[m_index].number != 0.0;
}

const std::string& JsonValue::asString() const {
    return m_tree ? m_tree->textAt(m_tree->m_nodes[m_index].text) : emptyText();
}

const std::string& JsonValue::key() const {
    return m_tree ? m_tree->textAt(m_tree->m_nodes[m_index].key) : emptyText();
}

std::size_t JsonValue::size() const {
    return m_tree ? m_tree->m_nodes[m_index].count : 0;
}

JsonValue JsonValue::operator[](std::string_view key) const {
    if (type() != Type::Object) {
        return {};
    }
    for (std::uint32_t i = m_tree->m_nodes[m_index].firstChild; i != JsonTree::none;
         i = m_tree->m_nodes[i].next) {
        // Lengths first: most members of an object differ in length from the key sought.
        const std::string& name = m_tree->textAt(m_tree->m_nodes[i].key);
        if (name.size() == key.size() &&
            std::char_traits<char>::compare(name.data(), key.data(), key.size()) == 0) {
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
