#ifndef BASE_PARAMETERIMPL_H
#define BASE_PARAMETERIMPL_H

#include "Base/Parameters/Parameter.h"
#include "Base/Parameters/ParameterEvent.h"
#include "Base/Parameters/ParameterListener.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ObservedSubject.h"
#include "Base/Values/RangeList.h"

#include <memory>

namespace Base {

// The observable parameter. The first value stored fixes the kind of the held value: later
// values are assigned into it. Every public operation but peekValue holds the parameter's
// recursive mutex, listeners' notification included, so a listener may call back on its own
// thread while other threads wait.
//
// Writes to a locked parameter are ignored with an error-log entry, or refused with
// ParameterLockedException when "Debug.RaiseLockExceptions" is set. An ignored setValue still
// tells the listeners the (unchanged) value; listeners rely on hearing every write attempt.
class ParameterImpl : public Parameter, public ObservedSubject<ParameterListener, ParameterEvent> {
public:
    explicit ParameterImpl(const String& name);
    // The copy has its own value, bounds, constraint list and mutex, and the same listeners.
    ParameterImpl(const ParameterImpl& other);
    // Copies parent, description, unit, type, and value and bounds where the other has them,
    // through the write operations and their events; name, flags, constraints and listeners
    // stay. Into a locked parameter nothing is copied (or ParameterLockedException, see above).
    ParameterImpl& operator=(const ParameterImpl& other);
    ~ParameterImpl() override;
    // A copy of the parameter's own kind (see the copy constructor).
    virtual std::unique_ptr<ParameterImpl> clone() const;

    void setName(const String& name) override;
    const String& getName() const override;
    void setDescription(const String& description) override;
    const String& getDescription() const override;
    void setType(ValueType type) override;
    ValueType getType() override;
    void setUnit(UnitType unit) override;
    UnitType getUnit() override;
    String getUnitString() override;
    String getUnitSymbol() override;
    // Throws ParameterException while no value is held.
    void setValue(const String& value) override;
    void setValue(const Value& value) override;
    // Writes even while locked.
    void enforceValue(const Value& value) override;
    // Each throws ParameterException while the item is absent.
    const Value& getValue() const override;
    void setMaximum(const Value& maximum) override;
    const Value& getMaximum() const override;
    void setMinimum(const Value& minimum) override;
    const Value& getMinimum() const override;
    // Interchanges the bounds when the minimum is the greater.
    void setRange(const Value& minimum, const Value& maximum) override;
    void setMonitored(bool monitored) override;
    bool isMonitored() const override;
    void lock(bool locked) override;
    bool isLocked() const override;
    void setParent(const String& parent) override;
    String getParent() override;
    void addParameterListener(ParameterListener& listener) override;
    void removeParameterListener(ParameterListener& listener) override;
    const RangeList& getConstraintsRangeList() const override;
    void setConstraintsRangeList(const RangeList& constraints) override;

    // The held value or null, read without the mutex.
    virtual Value* peekValue();

protected:
    // Stores the value without lock test, log entry or event; the caller holds the mutex.
    virtual void setValueInternal(const Value& value);

    // Writes the lock message; throws ParameterLockedException when locked writes are to be
    // signalled.
    void signalLockedWrite();
    void notifyValueChanged();

    bool m_locked = false;
    mutable Mutex m_mutex{true};

private:
    void generateRangeEvent();

    bool m_monitored = false;
    String m_name;
    String m_description;
    String m_parent;
    UnitType m_unit = UnitType::None;
    ValueType m_type = ValueNone;
    std::unique_ptr<Value> m_value;
    std::unique_ptr<Value> m_minimum;
    std::unique_ptr<Value> m_maximum;
    std::unique_ptr<RangeList> m_constraints;
};

}  // namespace Base

#endif
