/*
 * Stores one property-list value as a type tag plus one member per kind, where only the member
 * named by the tag carries meaning. Arrays and dictionaries sit behind owning pointers, so copies
 * are deep and moves hand the pointer over. The scalar readers switch on the tag, with texts going
 * through parseReal and whole numbers through toInt. Lookups return references, either into the
 * value or to shared static empties.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

namespace {

// Failed lookups return this one static value, so the reference stays valid and chained lookups
// work: with no key "a", value["a"]["b"] is simply null.
const Value& nullValue() {
    static const Value value;
    return value;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// from_chars accepts neither leading blanks nor a plus sign, so both are removed first. It reads
// the longest numeric start and ignores the rest: " +12px" gives 12. When no number is found, or
// it is out of range, value keeps its 0.0.
double parseReal(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Casting a double outside the range of int is undefined, so large values stop at the limits. NaN
// and both infinities give 0, and the cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
int toInt(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    if (value >= double(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= double(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return int(value);
}

}  // namespace

Value::Value(bool value) : m_type(Type::Bool), m_bool(value) {}
Value::Value(int value) : m_type(Type::Integer), m_int(value) {}
Value::Value(double value) : m_type(Type::Float), m_double(value) {}
Value::Value(std::string value) : m_type(Type::String), m_string(std::move(value)) {}
// Without this overload a string literal would convert to bool and make a Bool value. A null
// pointer becomes an empty text.
Value::Value(const char* value) : m_type(Type::String), m_string(value ? value : "") {}
Value::Value(ValueVector value)
    : m_type(Type::Vector), m_vector(std::make_unique<ValueVector>(std::move(value))) {}
Value::Value(ValueMap value) : m_type(Type::Map), m_map(std::make_unique<ValueMap>(std::move(value))) {}

// A unique_ptr cannot be copied, so the array or dictionary is cloned with everything nested in
// it; changing the copy leaves the original alone.
Value::Value(const Value& other)
    : m_type(other.m_type),
      m_bool(other.m_bool),
      m_int(other.m_int),
      m_double(other.m_double),
      m_string(other.m_string),
      m_vector(other.m_vector ? std::make_unique<ValueVector>(*other.m_vector) : nullptr),
      m_map(other.m_map ? std::make_unique<ValueMap>(*other.m_map) : nullptr) {}

Value::Value(Value&& other) noexcept
    : m_type(other.m_type),
      m_bool(other.m_bool),
      m_int(other.m_int),
      m_double(other.m_double),
      m_string(std::move(other.m_string)),
      m_vector(std::move(other.m_vector)),
      m_map(std::move(other.m_map)) {
    // Moving leaves the tag and scalars of `other` as they were, so the reset is what turns it
    // into a proper null value. Without it a moved-from array would keep its Vector tag with no
    // array behind it.
    other.reset();
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The full copy is made before this value changes, so a failed allocation leaves it intact
        // and a value may be assigned from one of its own elements.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        m_type = other.m_type;
        m_bool = other.m_bool;
        m_int = other.m_int;
        m_double = other.m_double;
        m_string = std::move(other.m_string);
        m_vector = std::move(other.m_vector);
        m_map = std::move(other.m_map);
        other.reset();
    }
    return *this;
}

Value::~Value() = default;

void Value::reset() {
    m_type = Type::Null;
    m_bool = false;
    m_int = 0;
    m_double = 0.0;
    m_string.clear();
    m_vector.reset();
    m_map.reset();
}

bool Value::asBool() const {
    switch (m_type) {
        case Type::Bool:
            return m_bool;
        case Type::Integer:
            return m_int != 0;
        case Type::Float:
            return m_double != 0.0;
        // The words are case-sensitive; any other text is true when it parses to a non-zero
        // number. So " YES " and "0.5" are true, "0" and "yes" false.
        case Type::String: {
            const auto text = trimmed(m_string);
            return text == "true" || text == "YES" || parseReal(text) != 0.0;
        }
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (m_type) {
        case Type::Bool:
            return m_bool ? 1 : 0;
        case Type::Integer:
            return m_int;
        case Type::Float:
        case Type::String:
            // Texts take the same path as reals, so "7.9" gives 7.
            return toInt(asDouble());
        default:
            return 0;
    }
}

float Value::asFloat() const {
    return float(asDouble());
}

double Value::asDouble() const {
    switch (m_type) {
        case Type::Bool:
            return m_bool ? 1.0 : 0.0;
        case Type::Integer:
            return m_int;
        case Type::Float:
            return m_double;
        case Type::String:
            return parseReal(m_string);
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    char text[64];
    switch (m_type) {
        case Type::Bool:
            return m_bool ? "true" : "false";
        case Type::Integer:
            return std::to_string(m_int);
        case Type::Float:
            // Seventeen significant digits are enough to read the same double back, at the cost of
            // longer texts: 0.1 prints as 0.10000000000000001.
            std::snprintf(text, sizeof text, "%.17g", m_double);
            return text;
        case Type::String:
            return m_string;
        default:
            return {};
    }
}

// Does no conversion, unlike asString: an integer 5 gives an empty text here and "5" there.
const std::string& Value::asStringRef() const {
    static const std::string empty;
    return m_type == Type::String ? m_string : empty;
}

const ValueVector& Value::asValueVector() const {
    static const ValueVector empty;
    return m_vector ? *m_vector : empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    return m_map ? *m_map : empty;
}

const Value& Value::operator[](const std::string& key) const {
    if (!m_map) {
        return nullValue();
    }
    auto it = m_map->find(key);
    return it == m_map->end() ? nullValue() : it->second;
}

const Value& Value::operator[](size_t index) const {
    if (!m_vector || index >= m_vector->size()) {
        return nullValue();
    }
    return (*m_vector)[index];
}

// Kinds must match before contents are compared, so integer 1 and real 1.0 differ.
bool Value::operator==(const Value& other) const {
    if (m_type != other.m_type) {
        return false;
    }
    switch (m_type) {
        case Type::Null:
            return true;
        case Type::Bool:
            return m_bool == other.m_bool;
        case Type::Integer:
            return m_int == other.m_int;
        case Type::Float:
            return m_double == other.m_double;
        case Type::String:
            return m_string == other.m_string;
        case Type::Vector:
            // The pointer is set whenever the tag says Vector, and likewise for Map: the
            // constructors set both together and reset clears both.
            return *m_vector == *other.m_vector;
        case Type::Map:
            return *m_map == *other.m_map;
    }
    return false;
}

}  // namespace engine
