#include "Base/Parameters/ParameterImpl.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/ConfigurationKeys.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Parameters/ParameterException.h"
#include "Base/Values/EnumRangeList.h"

namespace Base {

namespace {

void traceValueAlreadySet(const String& name, const String& value)
{
    BASE_TRACE(getPackageName(), Info,
               L"Parameter >" << name << L"<: " << L"Setting value >" << value << L"<" << L" - value is already set");
}

bool isRaisingLockExceptions()
{
    return Configuration::getInstance().getBoolValue(ConfigurationKeys::raiseLockExceptions.key,
                                                     ConfigurationKeys::raiseLockExceptions.defaultValue);
}

std::unique_ptr<Value> cloneOrNull(const std::unique_ptr<Value>& value)
{
    return value ? value->clone() : nullptr;
}

}  // namespace

ParameterImpl::ParameterImpl(const String& name) : m_name(name), m_constraints(std::make_unique<EnumRangeList>())
{
}

ParameterImpl::ParameterImpl(const ParameterImpl& other)
    : Parameter(other), ObservedSubject<ParameterListener, ParameterEvent>(other)
{
    MutexWrapper lock(other.m_mutex);
    m_locked = other.m_locked;
    m_monitored = other.m_monitored;
    m_name = other.m_name;
    m_description = other.m_description;
    m_parent = other.m_parent;
    m_unit = other.m_unit;
    m_type = other.m_type;
    m_value = cloneOrNull(other.m_value);
    m_minimum = cloneOrNull(other.m_minimum);
    m_maximum = cloneOrNull(other.m_maximum);
    m_constraints = other.m_constraints->clone();
}

ParameterImpl& ParameterImpl::operator=(const ParameterImpl& other)
{
    if (this == &other) {
        return *this;
    }
    MutexWrapper lock(m_mutex);
    if (m_locked) {
        signalLockedWrite();
        return *this;
    }
    MutexWrapper otherLock(other.m_mutex);
    setParent(other.m_parent);
    setDescription(other.m_description);
    setUnit(other.m_unit);
    setType(other.m_type);
    if (other.m_value) {
        setValue(*other.m_value);
    }
    if (other.m_minimum) {
        setMinimum(*other.m_minimum);
    }
    if (other.m_maximum) {
        setMaximum(*other.m_maximum);
    }
    return *this;
}

ParameterImpl::~ParameterImpl() = default;

std::unique_ptr<ParameterImpl> ParameterImpl::clone() const
{
    return std::make_unique<ParameterImpl>(*this);
}

void ParameterImpl::setName(const String& name)
{
    MutexWrapper lock(m_mutex);
    m_name = name;
}

const String& ParameterImpl::getName() const
{
    MutexWrapper lock(m_mutex);
    return m_name;
}

void ParameterImpl::setDescription(const String& description)
{
    MutexWrapper lock(m_mutex);
    m_description = description;
}

const String& ParameterImpl::getDescription() const
{
    MutexWrapper lock(m_mutex);
    return m_description;
}

void ParameterImpl::setType(ValueType type)
{
    MutexWrapper lock(m_mutex);
    m_type = type;
}

ValueType ParameterImpl::getType()
{
    MutexWrapper lock(m_mutex);
    return m_type;
}

void ParameterImpl::setUnit(UnitType unit)
{
    MutexWrapper lock(m_mutex);
    m_unit = unit;
}

UnitType ParameterImpl::getUnit()
{
    MutexWrapper lock(m_mutex);
    return m_unit;
}

String ParameterImpl::getUnitString()
{
    return UnitTypeConverter().getUnitName(getUnit());
}

String ParameterImpl::getUnitSymbol()
{
    return UnitTypeConverter().getUnitSymbol(getUnit());
}

void ParameterImpl::signalLockedWrite()
{
    const bool raise = isRaisingLockExceptions();
    BASE_ERRLOG(getPackageName(), Error,
                L"Parameter >" << getName() << L"<: " << L"Cannot set value - Parameter is locked; "
                               << (raise ? L"signalling exception" : L"ignoring"));
    if (raise) {
        throw ParameterLockedException(L"Parameter >" + getName() + L"< is locked");
    }
}

void ParameterImpl::notifyValueChanged()
{
    const ParameterEvent event(getName(), getParent(), getUnit(), ParameterEvent::VALUE_CHANGED, getValue());
    notifyListeners(&ParameterListener::parameterChanged, event);
}

void ParameterImpl::setValue(const Value& value)
{
    MutexWrapper lock(m_mutex);
    if (m_locked) {
        if (m_value && value != *m_value) {
            signalLockedWrite();
        }
    } else {
        if (m_value && value == *m_value) {
            traceValueAlreadySet(getName(), value.toString());
            return;
        }
        BASE_ERRLOG(getPackageName(), Info,
                    L"Parameter >" << getName() << L"<: Setting value >" << value.toString() << L"<");
        setValueInternal(value);
    }
    notifyValueChanged();
}

void ParameterImpl::setValue(const String& value)
{
    MutexWrapper lock(m_mutex);
    if (m_locked) {
        signalLockedWrite();
    } else {
        if (!m_value) {
            BASE_ERRLOG(getPackageName(), Error,
                        L"Parameter >" << getName() << L"<: " << L"Cannot set value - Parameter is empty");
            throw ParameterException(L"Parameter >" + getName() + L"< is empty");
        }
        if (value == m_value->toString()) {
            traceValueAlreadySet(getName(), value);
            return;
        }
        BASE_ERRLOG(getPackageName(), Info, L"Parameter >" << getName() << L"<: Setting value >" << value << L"<");
        m_value->setValue(value);
    }
    notifyValueChanged();
}

void ParameterImpl::enforceValue(const Value& value)
{
    MutexWrapper lock(m_mutex);
    if (m_value && value == *m_value) {
        traceValueAlreadySet(getName(), value.toString());
        return;
    }
    BASE_ERRLOG(getPackageName(), Info,
                L"Parameter >" << getName() << L"<: Enforcing value >" << value.toString() << L"<");
    setValueInternal(value);
    notifyValueChanged();
}

void ParameterImpl::setValueInternal(const Value& value)
{
    if (m_value) {
        m_value->assign(value);
    } else {
        m_value = value.clone();
    }
}

Value* ParameterImpl::peekValue()
{
    return m_value.get();
}

const Value& ParameterImpl::getValue() const
{
    MutexWrapper lock(m_mutex);
    if (!m_value) {
        BASE_ERRLOG(getPackageName(), Error,
                    L"Parameter >" << getName() << L"<: " << L"Cannot return value as none has been set yet.");
        throw ParameterException(L"Cannot return value for parameter >" + getName() + L"<");
    }
    return *m_value;
}

void ParameterImpl::setMinimum(const Value& minimum)
{
    MutexWrapper lock(m_mutex);
    if (m_minimum && minimum == *m_minimum) {
        BASE_TRACE(getPackageName(), Info,
                   L"Parameter >" << getName() << L"<: New minimum value >" << minimum.toString()
                                  << L"< is already set");
        return;
    }
    BASE_ERRLOG(getPackageName(), Info,
                L"Parameter >" << getName() << L"<: Setting new minimum value >" << minimum.toString() << L"<");
    m_minimum = minimum.clone();
    generateRangeEvent();
}

void ParameterImpl::setMaximum(const Value& maximum)
{
    MutexWrapper lock(m_mutex);
    if (m_maximum && maximum == *m_maximum) {
        BASE_TRACE(getPackageName(), Info,
                   L"Parameter >" << getName() << L"<: New maximum value >" << maximum.toString()
                                  << L"< is already set");
        return;
    }
    BASE_ERRLOG(getPackageName(), Info,
                L"Parameter >" << getName() << L"<: Setting new maximum value >" << maximum.toString() << L"<");
    m_maximum = maximum.clone();
    generateRangeEvent();
}

void ParameterImpl::setRange(const Value& minimum, const Value& maximum)
{
    MutexWrapper lock(m_mutex);
    if (m_minimum && m_maximum && minimum == *m_minimum && maximum == *m_maximum) {
        BASE_TRACE(getPackageName(), Info,
                   L"Parameter >" << getName() << L"<: New range [" << minimum.toString() << L", " << maximum.toString()
                                  << L"] is already set");
        return;
    }
    const Value* lower = &minimum;
    const Value* upper = &maximum;
    if (!(minimum <= maximum)) {
        BASE_ERRLOG(getPackageName(), Warning,
                    L"Parameter >" << getName() << L"<: Setting new range [" << minimum.toString() << L", "
                                   << maximum.toString() << L"]" << L" - minimum and maximum are interchanged");
        std::swap(lower, upper);
    }
    // Both are copied before either bound is replaced: a caller may pass the held bounds
    // themselves, which replacing the minimum would destroy before the maximum is taken.
    std::unique_ptr<Value> newMinimum = lower->clone();
    std::unique_ptr<Value> newMaximum = upper->clone();
    BASE_ERRLOG(getPackageName(), Info,
                L"Parameter >" << getName() << L"<: Assign new minimum value >" << newMinimum->toString() << L"<");
    m_minimum = std::move(newMinimum);
    BASE_ERRLOG(getPackageName(), Info,
                L"Parameter >" << getName() << L"<: Assign new maximum value >" << newMaximum->toString() << L"<");
    m_maximum = std::move(newMaximum);
    generateRangeEvent();
}

void ParameterImpl::generateRangeEvent()
{
    if (m_minimum && m_maximum) {
        const ParameterEvent event(getName(), getParent(), getUnit(), ParameterEvent::RANGE_CHANGED, getMinimum(),
                                   getMaximum());
        notifyListeners(&ParameterListener::parameterChanged, event);
    }
}

const Value& ParameterImpl::getMinimum() const
{
    MutexWrapper lock(m_mutex);
    if (!m_minimum) {
        BASE_ERRLOG(getPackageName(), Error, L"Parameter >" << getName() << L"<: " << L"Cannot return minimum value");
        throw ParameterException(L"Cannot return minimum for parameter >" + getName() + L"<");
    }
    return *m_minimum;
}

const Value& ParameterImpl::getMaximum() const
{
    MutexWrapper lock(m_mutex);
    if (!m_maximum) {
        BASE_ERRLOG(getPackageName(), Error, L"Parameter >" << getName() << L"<: " << L"Cannot return maximum value");
        throw ParameterException(L"Cannot return maximum value for parameter >" + getName() + L"<");
    }
    return *m_maximum;
}

void ParameterImpl::setMonitored(bool monitored)
{
    MutexWrapper lock(m_mutex);
    if (monitored != m_monitored) {
        m_monitored = monitored;
        BASE_ERRLOG(getPackageName(), Info,
                    L"Set parameter >" << getName() << L"< " << (monitored ? L"monitored" : L"not monitored"));
    }
}

bool ParameterImpl::isMonitored() const
{
    MutexWrapper lock(m_mutex);
    return m_monitored;
}

void ParameterImpl::lock(bool locked)
{
    MutexWrapper lock(m_mutex);
    if (locked == m_locked) {
        return;
    }
    BASE_ERRLOG(getPackageName(), Info, L"Set parameter >" << getName() << L"< " << (locked ? L"locked" : L"unlocked"));
    m_locked = locked;
    const ParameterEvent event(getName(), getParent(), getUnit(), ParameterEvent::LOCK_CHANGED, m_locked);
    notifyListeners(&ParameterListener::parameterChanged, event);
}

bool ParameterImpl::isLocked() const
{
    MutexWrapper lock(m_mutex);
    return m_locked;
}

void ParameterImpl::setParent(const String& parent)
{
    MutexWrapper lock(m_mutex);
    if (parent != m_parent) {
        m_parent = parent;
    }
}

String ParameterImpl::getParent()
{
    MutexWrapper lock(m_mutex);
    return m_parent;
}

void ParameterImpl::addParameterListener(ParameterListener& listener)
{
    MutexWrapper lock(m_mutex);
    addListener(listener);
}

void ParameterImpl::removeParameterListener(ParameterListener& listener)
{
    MutexWrapper lock(m_mutex);
    removeListener(listener);
}

const RangeList& ParameterImpl::getConstraintsRangeList() const
{
    MutexWrapper lock(m_mutex);
    if (!m_constraints) {
        BASE_ERRLOG(getPackageName(), Error,
                    L"Parameter >" << getName() << L"<: " << L"Cannot return constraint range list");
        throw ParameterException(L"Cannot return constraint range list for parameter >" + getName() + L"<");
    }
    return *m_constraints;
}

void ParameterImpl::setConstraintsRangeList(const RangeList& constraints)
{
    MutexWrapper lock(m_mutex);
    BASE_ERRLOG(getPackageName(), Info, L"Parameter >" << getName() << L"<: Setting new constraints range list.");
    m_constraints = constraints.clone();
    const ParameterEvent event(getName(), getParent(), ParameterEvent::CONSTRAINTS_CHANGED, *m_constraints,
                               ParameterEvent::CONSTRAINT_RANGES);
    notifyListeners(&ParameterListener::parameterChanged, event);
}

}  // namespace Base
