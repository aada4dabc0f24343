#include "Base/Values/VWindow.h"

#include "Base/Values/ValueVisitor.h"

namespace Base {

VWindow::VWindow(const Window& record) : Value(ValueWindow), m_record(record.clone())
{
}

VWindow::VWindow(const RawValue& lower, const RawValue& upper)
    : Value(ValueWindow), m_record(std::make_unique<Window>(lower, upper))
{
}

VWindow::VWindow(const VWindow& other) : Value(other), m_record(other.toWindow().clone())
{
}

void VWindow::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void VWindow::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> VWindow::clone() const
{
    return std::make_unique<VWindow>(*this);
}

void VWindow::assign(const Value& other)
{
    // Copied before the own record goes, so a refused conversion or self-assignment is harmless.
    std::unique_ptr<Window> copy = other.toWindow().clone();
    m_record = std::move(copy);
}

void VWindow::setValue(const String& text)
{
    // A missing separator surfaces as the record's WindowException, a bad bound as ValueException.
    m_record->setWindow(text);
}

String VWindow::toString() const
{
    return m_record->toString();
}

bool VWindow::isEqual(const Value& other) const
{
    const Window& window = other.toWindow();
    return m_record->getLower() == window.getLower() && m_record->getUpper() == window.getUpper();
}

}  // namespace Base
