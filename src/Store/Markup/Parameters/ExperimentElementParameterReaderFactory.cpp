/*
 * Creates the XML readers behind the two abstract reader types, so callers need not know the
 * concrete classes. Both factories have no data members, which is why their copy operations do
 * nothing, and each create call returns a separate object.
 */
#include "Store/Markup/Parameters/ExperimentElementParameterReaderFactory.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterGroupReader.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterReader.h"

namespace Store {

ExperimentElementParameterReaderFactory::ExperimentElementParameterReaderFactory() = default;

ExperimentElementParameterReaderFactory::ExperimentElementParameterReaderFactory(
    const ExperimentElementParameterReaderFactory&)
{
}

ExperimentElementParameterReaderFactory&
ExperimentElementParameterReaderFactory::operator=(const ExperimentElementParameterReaderFactory&)
{
    return *this;
}

ExperimentElementParameterReaderFactory::~ExperimentElementParameterReaderFactory() = default;

ExperimentElementParameterReader* ExperimentElementParameterReaderFactory::createFileExperimentElementParameterReader(
    const Base::String& fileName, ExperimentElementParameterSetter* setter)
{
    // Rejected here because the commands later fetch the setter through the reader and call it
    // without a null test; the mistake thus shows at creation and not in the middle of a document.
    if (setter == nullptr) {
        throw Base::Exception(L"NO experimentElementParameterSetter given at creation of "
                              L"ExperimentElementParameterReader");
    }
    // Handed out as a raw base pointer; the virtual destructor of the base class lets the caller
    // delete it through that pointer.
    return new XmlExperimentElementParameterReader(fileName, setter);
}

ExperimentElementParameterGroupReaderFactory::ExperimentElementParameterGroupReaderFactory() = default;

ExperimentElementParameterGroupReaderFactory::ExperimentElementParameterGroupReaderFactory(
    const ExperimentElementParameterGroupReaderFactory&)
{
}

ExperimentElementParameterGroupReaderFactory&
ExperimentElementParameterGroupReaderFactory::operator=(const ExperimentElementParameterGroupReaderFactory&)
{
    return *this;
}

ExperimentElementParameterGroupReaderFactory::~ExperimentElementParameterGroupReaderFactory() = default;

ExperimentElementParameterGroupReader*
ExperimentElementParameterGroupReaderFactory::createFileExperimentElementParameterGroupReader(
    const Base::String& fileName, ExperimentElementParameterSetter* setter)
{
    // Same rule as for the element-parameters reader: the Parameter and ParameterArray commands
    // rely on a setter being there.
    if (setter == nullptr) {
        throw Base::Exception(L"NO experimentElementParameterSetter");
    }
    return new XmlExperimentElementParameterGroupReader(fileName, setter);
}

}  // namespace Store
