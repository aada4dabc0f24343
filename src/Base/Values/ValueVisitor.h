/*
 * Declares two parallel visitor interfaces, one receiving values it may change and one receiving
 * constant values. A value passes itself to the matching overload, so control goes from the caller
 * to the value and from there to the visitor. The two classes share no base, and a new kind needs
 * an overload in each.
 */
#ifndef BASE_VALUEVISITOR_H
#define BASE_VALUEVISITOR_H

namespace Base {

// Forward declarations are enough for reference parameters and keep this header free of the value
// classes; a visitor that uses a value's members must include the header of that kind.
class Boolean;
class Double;
class DoubleArray;
class DoubleVector;
class Enum;
class Integer;
class RangeSelector;
class StringArray;
class Uchar8Vector;
class VMoveVector;
class VMoveVectorPair;
class VRawValue;
class VString;
class VTableset;
class VWindow;
class VXYPair;
class Void;

// Double dispatch over the value kinds: value.invite(visitor) calls the overload of the
// value's kind. Overloads a visitor does not override refuse the value with
// NotImplementedException, so a visitor states exactly which kinds it handles.
class ValueVisitor {
public:
    // Has to be spelled out, since declaring the copy constructor stops the language from
    // supplying a default one.
    ValueVisitor() = default;
    ValueVisitor(const ValueVisitor&) = default;
    ValueVisitor& operator=(const ValueVisitor&) = default;
    virtual ~ValueVisitor() = default;

    // A derived class that declares one visitValue hides the other overloads from calls made on
    // the derived type itself; calls through ValueVisitor&, as invite makes them, still reach
    // them.
    virtual void visitValue(StringArray& value);
    virtual void visitValue(DoubleArray& value);
    virtual void visitValue(Uchar8Vector& value);
    virtual void visitValue(DoubleVector& value);
    virtual void visitValue(VMoveVectorPair& value);
    virtual void visitValue(VMoveVector& value);
    virtual void visitValue(VXYPair& value);
    virtual void visitValue(VTableset& value);
    virtual void visitValue(VWindow& value);
    virtual void visitValue(RangeSelector& value);
    virtual void visitValue(Enum& value);
    virtual void visitValue(VRawValue& value);
    virtual void visitValue(VString& value);
    virtual void visitValue(Boolean& value);
    virtual void visitValue(Double& value);
    virtual void visitValue(Integer& value);
    virtual void visitValue(Void& value);
};

// The same over constant values.
class ConstValueVisitor {
public:
    ConstValueVisitor() = default;
    ConstValueVisitor(const ConstValueVisitor&) = default;
    ConstValueVisitor& operator=(const ConstValueVisitor&) = default;
    // Virtual, so that deleting a visitor through a pointer to this class runs the derived
    // destructor.
    virtual ~ConstValueVisitor() = default;

    virtual void visitValue(const StringArray& value);
    virtual void visitValue(const DoubleArray& value);
    virtual void visitValue(const Uchar8Vector& value);
    virtual void visitValue(const DoubleVector& value);
    virtual void visitValue(const VMoveVectorPair& value);
    virtual void visitValue(const VMoveVector& value);
    virtual void visitValue(const VXYPair& value);
    virtual void visitValue(const VTableset& value);
    virtual void visitValue(const VWindow& value);
    virtual void visitValue(const RangeSelector& value);
    virtual void visitValue(const Enum& value);
    virtual void visitValue(const VRawValue& value);
    virtual void visitValue(const VString& value);
    virtual void visitValue(const Boolean& value);
    virtual void visitValue(const Double& value);
    virtual void visitValue(const Integer& value);
    virtual void visitValue(const Void& value);
};

}  // namespace Base

#endif
