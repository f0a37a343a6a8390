#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
/// A dictionary of a property list, keys in byte order.
using ValueMap = std::map<std::string, Value>;
/// An array of a property list.
using ValueVector = std::vector<Value>;

/// One value of a property list: nothing, a bool, a whole or real number, a text, an array or a dictionary.
///
/// The `as...` readers convert between the scalar kinds (texts are parsed as numbers, numbers printed as
/// text) and give an empty result for anything else, so a lookup never fails. A text read through
/// `asStringRef` stays valid as long as the value holding it is neither changed nor destroyed.
class Value {
public:
    enum class Type { Null, Bool, Integer, Float, String, Vector, Map };

    Value() = default;
    explicit Value(bool value);
    explicit Value(int value);
    explicit Value(double value);
    explicit Value(std::string value);
    explicit Value(const char* value);
    explicit Value(ValueVector value);
    explicit Value(ValueMap value);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    /// The text itself for a text value, an empty text otherwise.
    const std::string& asStringRef() const;
    /// The array or dictionary itself, or an empty one for other kinds.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    /// The dictionary entry, or a null value when this is no dictionary or has no such key.
    const Value& operator[](const std::string& key) const;
    /// The array element, or a null value when this is no array or the index is past its end.
    const Value& operator[](size_t index) const;

    bool operator==(const Value& other) const;

private:
    void reset();

    Type m_type = Type::Null;
    bool m_bool = false;
    int m_int = 0;
    double m_double = 0.0;
    std::string m_string;
    std::unique_ptr<ValueVector> m_vector;
    std::unique_ptr<ValueMap> m_map;
};

}  // namespace engine
