#include "Store/Kestrelle/Parameters/ExpParameter.h"

#include "Base/Logging/LogManager.h"
#include "Base/Values/Integer.h"
#include "Store/Markup/Core/PackageName.h"

namespace Store {

namespace {

Base::String unitSymbol(Base::UnitType type)
{
    return Base::UnitTypeConverter().getUnitSymbol(type);
}

std::unique_ptr<Base::Value> copyOf(const Base::Value* value)
{
    return value != nullptr ? value->clone() : nullptr;
}

// The part of a name before its last '.', the whole name without one.
Base::String arrayBaseName(const Base::String& name)
{
    return name.substr(0, name.rfind(L'.'));
}

// The index behind the last '.', 0 without one.
int arrayIndex(const Base::String& name)
{
    const size_t dot = name.rfind(L'.');
    return dot == Base::String::npos ? 0 : Base::Integer(Base::String(name.substr(dot + 1))).toInt();
}

}  // namespace

ExpParameter::ExpParameter(const Base::String& name, const Base::String& unit, const Base::Value* value)
    : m_name(name), m_unitType(Base::UnitTypeConverter().getUnitType(unit)), m_value(copyOf(value))
{
}

ExpParameter::ExpParameter(const ExpParameter& other)
    : m_name(other.m_name), m_unitType(other.m_unitType), m_value(copyOf(other.m_value.get())), m_active(other.m_active)
{
}

ExpParameter& ExpParameter::operator=(const ExpParameter& other)
{
    if (this != &other) {
        m_value.reset();
        m_active = other.m_active;
        m_name = other.m_name;
        m_unitType = other.m_unitType;
        m_value = copyOf(other.m_value.get());
    }
    return *this;
}

ExpParameter::~ExpParameter() = default;

ExpParameter* ExpParameter::clone() const
{
    return new ExpParameter(*this);
}

Base::String ExpParameter::getUnit() const
{
    return unitSymbol(m_unitType);
}

Base::ValueType ExpParameter::getType() const
{
    return m_value ? m_value->getTypeCode() : Base::ValueNone;
}

void ExpParameter::updateParameter(const Base::String& unit, const Base::Value* value)
{
    const Base::UnitType unitType = Base::UnitTypeConverter().getUnitType(unit);
    if (unitType != m_unitType) {
        BASE_ERRLOG(getPackageName(), Base::Warning,
                    L"ExpParameter::updateParameter(" << m_name << L"): " << L"unit changed (" << unitSymbol(m_unitType)
                                                      << L" -> " << unitSymbol(unitType) << L")");
        m_unitType = unitType;
    }
    if (value == nullptr) {
        return;
    }
    if (m_value && m_value->getTypeCode() == value->getTypeCode()) {
        m_value->assign(*value);
        return;
    }
    BASE_ERRLOG(getPackageName(), Base::Warning,
                L"ExpParameter::updateParameter(" << m_name << L"): " << L"type changed ("
                                                  << (m_value ? m_value->getType() : Base::String(L"None")) << L" -> "
                                                  << value->getType() << L")");
    m_value = value->clone();
}

Base::String ExpParameter::toString() const
{
    Base::String text = m_name + L" = ";
    if (m_value) {
        text += m_value->toString();
    }
    return text + L" " + getUnit();
}

bool ExpParameter::operator==(const ExpParameter& other) const
{
    if (m_active != other.m_active || m_name != other.m_name || m_unitType != other.m_unitType) {
        return false;
    }
    if (!m_value || !other.m_value) {
        return !m_value && !other.m_value;
    }
    // Values of kinds that cannot be converted into each other are simply not equal.
    try {
        return *m_value == *other.m_value;
    } catch (const Base::Exception&) {
        return false;
    }
}

bool ExpParameter::operator<(const ExpParameter& other) const
{
    const Base::String base = arrayBaseName(m_name);
    const Base::String otherBase = arrayBaseName(other.m_name);
    if (base != otherBase) {
        return base < otherBase;
    }
    return arrayIndex(m_name) < arrayIndex(other.m_name);
}

}  // namespace Store
