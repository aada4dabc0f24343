#ifndef BASE_VALUE_H
#define BASE_VALUE_H

#include "Base/Core/Exception.h"
#include "Base/Core/InstanceTracer.h"
#include "Base/Core/String.h"
#include "Base/Values/RawValue.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Base {

class ConstValueVisitor;
class MoveVector;
class MoveVectorPair;
class Tableset;
class ValueVisitor;
class Window;
class XYPair;

// The kind code of every value; the type names are those of Value::getTypeString.
enum ValueType : int32_t {
    ValueNone = -1,
    ValueVoid = 0,
    ValueInteger = 1,
    ValueDouble = 2,
    ValueBoolean = 3,
    ValueEnumeration = 4,
    ValueString = 5,
    ValueMoveVector = 6,
    ValueMoveVectorPair = 7,
    ValueRawValue = 8,
    ValueTableset = 9,
    ValueXYPair = 10,
    ValueWindow = 11,
    ValueDoubleVector = 12,
    ValueUchar8Vector = 13,
    ValueDoubleArray = 14,
    ValueStringArray = 15,
    ValueRangeSelector = 16
};

// The error of every refused value text, conversion or assignment.
class ValueException : public Exception {
public:
    explicit ValueException(const String& message) : Exception(message) { }
    void printToStream(std::wostream& stream) const override;
};

// The polymorphic typed value. A kind answers the conversions and comparisons that make sense
// for it; every other one throws NotImplementedException naming the kind and the operation.
// Comparisons convert the right operand to the left operand's type.
class Value : public InstanceTracer<Value, 100, 2> {
public:
    virtual ~Value() = default;

    virtual void invite(ValueVisitor& visitor) = 0;
    virtual void const_invite(ConstValueVisitor& visitor) const = 0;
    virtual std::unique_ptr<Value> clone() const = 0;
    virtual void assign(const Value& other) = 0;
    virtual void setValue(const String& text) = 0;

    virtual Window& toWindow();
    virtual const Window& toWindow() const;
    virtual Tableset& toTableset();
    virtual const Tableset& toTableset() const;
    virtual XYPair& toXYPair();
    virtual const XYPair& toXYPair() const;
    virtual MoveVector& toMoveVector();
    virtual const MoveVector& toMoveVector() const;
    virtual MoveVectorPair& toMoveVectorPair();
    virtual const MoveVectorPair& toMoveVectorPair() const;
    virtual std::vector<double>& toDoubleVector();
    virtual const std::vector<double>& toDoubleVector() const;
    virtual std::vector<unsigned char>& toUchar8Vector();
    virtual const std::vector<unsigned char>& toUchar8Vector() const;
    virtual String toString() const;
    virtual RawValue toRawValue() const;
    virtual bool toBoolean() const;
    virtual double toDouble() const;
    virtual int toInt() const;
    virtual bool isEqual(const Value& other) const;
    virtual bool isLess(const Value& other) const;
    virtual bool isGreater(const Value& other) const;

    operator bool() const { return toBoolean(); }
    operator double() const { return toDouble(); }
    operator int() const { return toInt(); }
    operator String() const { return toString(); }
    operator RawValue() const { return toRawValue(); }
    operator const Window&() const { return toWindow(); }
    operator const Tableset&() const { return toTableset(); }
    operator const XYPair&() const { return toXYPair(); }
    operator const MoveVector&() const { return toMoveVector(); }
    operator const MoveVectorPair&() const { return toMoveVectorPair(); }
    operator const std::vector<double>&() const { return toDoubleVector(); }
    operator const std::vector<unsigned char>&() const { return toUchar8Vector(); }
    operator Window&() { return toWindow(); }
    operator Tableset&() { return toTableset(); }
    operator XYPair&() { return toXYPair(); }
    operator MoveVector&() { return toMoveVector(); }
    operator MoveVectorPair&() { return toMoveVectorPair(); }
    operator std::vector<double>&() { return toDoubleVector(); }
    operator std::vector<unsigned char>&() { return toUchar8Vector(); }

    Value& operator=(const Value& other)
    {
        assign(other);
        return *this;
    }
    bool operator==(const Value& other) const { return isEqual(other); }
    bool operator!=(const Value& other) const { return !isEqual(other); }
    bool operator<(const Value& other) const { return isLess(other); }
    bool operator>(const Value& other) const { return isGreater(other); }
    bool operator<=(const Value& other) const { return !isGreater(other); }
    bool operator>=(const Value& other) const { return !isLess(other); }

    ValueType getTypeCode() const { return m_typeCode; }
    String getType() const { return getTypeString(m_typeCode); }

    // Unknown codes give "None" and unknown names -1, each with a warning in the error log.
    static String getTypeString(ValueType code);
    static ValueType getTypeCode(const String& name);
    // Builds a value of the named kind from its text. Unknown names give null; kinds that
    // cannot be read from text throw Exception "Internal Error."; bad text throws the kind's
    // ValueException.
    static std::unique_ptr<Value> factory(const String& type, const String& value);

protected:
    explicit Value(ValueType code) : m_typeCode(code) { }
    // The tracer base carries nothing, so it is made afresh rather than copied.
    Value(const Value& other) : InstanceTracer(), m_typeCode(other.m_typeCode) { }

    [[noreturn]] void throwUnsupported(const wchar_t* operation) const;

private:
    ValueType m_typeCode;
};

// Event of value listeners: either the changed value or a lock state.
class ValueEvent {
public:
    explicit ValueEvent(const Value& value) : m_value(&value) { }
    explicit ValueEvent(bool lockState) : m_lockState(lockState) { }
    virtual ~ValueEvent() = default;

    const Value& getValue() const { return *m_value; }
    bool getLockState() const { return m_lockState; }

private:
    const Value* m_value = nullptr;
    bool m_lockState = false;
};

}  // namespace Base

#endif
