/*
 * Holds the state passed between nodes and commands while a document is read: the instance's
 * identity, the current value with its kind, and the open array. The constructor chosen by the
 * reader's type decides which reader pointer is set, and the setter is later obtained through that
 * reader. The value has a single owner, so copying a context transfers it.
 */
#include "Store/Markup/Parameters/XmlExperimentElementInstanceInfo.h"

#include "Base/Values/Value.h"
#include "Store/Markup/Parameters/ExperimentElementParameterReader.h"

namespace Store {

XmlExperimentElementInstanceInfo::XmlExperimentElementInstanceInfo(ExperimentElementParameterSetter* setter_,
                                                                   const Base::String& fileName_,
                                                                   const Base::String& directory_,
                                                                   ExperimentElementParameterReader* reader)
    : setter(setter_), fileName(fileName_), directory(directory_), valueKind(0), arrayMonitored(false),
      arrayRemoteMonitored(false), parameterReader(reader), groupReader(nullptr), arrayIndex(0)
{
}

XmlExperimentElementInstanceInfo::XmlExperimentElementInstanceInfo(ExperimentElementParameterSetter* setter_,
                                                                   const Base::String& fileName_,
                                                                   const Base::String& directory_,
                                                                   ExperimentElementParameterGroupReader* reader)
    : setter(setter_), fileName(fileName_), directory(directory_), valueKind(0), arrayMonitored(false),
      arrayRemoteMonitored(false), parameterReader(nullptr), groupReader(reader), arrayIndex(0)
{
}

// Takes a non-const source because the unique_ptr is moved: afterwards other.value is null while
// other.valueKind keeps its number. A user of the source has to test the pointer as well as the
// kind, as the Triplet command does.
XmlExperimentElementInstanceInfo::XmlExperimentElementInstanceInfo(XmlExperimentElementInstanceInfo& other)
    : setter(other.setter), fileName(other.fileName), directory(other.directory), instanceName(other.instanceName),
      elementType(other.elementType), catalogue(other.catalogue), value(std::move(other.value)),
      valueKind(other.valueKind), arrayMonitored(other.arrayMonitored),
      arrayRemoteMonitored(other.arrayRemoteMonitored), parameterReader(other.parameterReader),
      groupReader(other.groupReader), arrayName(other.arrayName), arrayIndex(other.arrayIndex)
{
}

// Deleting the held value needs the complete Base::Value type, which is included above.
XmlExperimentElementInstanceInfo::~XmlExperimentElementInstanceInfo() = default;

// Asks the reader and does not use the setter field; the result is null if neither reader is set.
ExperimentElementParameterSetter* XmlExperimentElementInstanceInfo::getExperimentElementParameterSetter() const
{
    if (parameterReader != nullptr) {
        return parameterReader->getExperimentElementParameterSetter();
    }
    return groupReader != nullptr ? groupReader->getExperimentElementParameterSetter() : nullptr;
}

// Takes ownership and destroys the previous value, so pointers obtained from it earlier become
// invalid. Value and kind are set together to keep them matching.
void XmlExperimentElementInstanceInfo::setValue(std::unique_ptr<Base::Value> newValue, int kind)
{
    value = std::move(newValue);
    valueKind = kind;
}

}  // namespace Store
