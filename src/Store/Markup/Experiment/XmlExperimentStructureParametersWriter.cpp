/*
 * Writes the parameter values of an experiment, sorted by instance, then by group, then by
 * parameter. Both public calls end in one private method, which first collects the instances that
 * the groups mention and then produces the document for them. Text is built from the inside out in
 * buffers: a parameter reports whether it wrote anything, and a group or instance gets its
 * surrounding element only if something was written inside it. The setter passed in supplies the
 * groups and instance details, while the values come from the setter that the experiment holds.
 * The output file is committed as the very last step.
 */
#include "Store/Markup/Experiment/XmlExperimentStructureParametersWriter.h"

#include "Store/Markup/Core/DocumentNamespace.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Paths/XmlPathAssigner.h"
#include "Store/Markup/Writing/ExperimentElementParameterSetter.h"
#include "Store/Markup/Writing/GroupParameterInfo.h"
#include "Store/Markup/Writing/XmlEscape.h"
#include "Store/Markup/Writing/XmlNumberText.h"

#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/Value.h"
#include "Base/Values/XYPair.h"

#include <algorithm>
#include <locale>
#include <map>
#include <sstream>
#include <string>

namespace Store {

namespace {

// The count must not be negative, since the cast would turn it into a huge length.
std::string blanks(int count)
{
    return std::string(static_cast<size_t>(count), ' ');
}

// Starts with a space, so it can directly follow an element name or another attribute. The value
// is escaped here and must be passed raw; the attribute name is written as it stands.
void attribute(std::ostream& out, const char* name, const Base::String& value)
{
    out << ' ' << name << "=\"" << escapeXmlAttribute(value) << '"';
}

// A flag that is false is left out instead of being written as false.
void flags(std::ostream& out, bool monitored, bool remoteMonitored)
{
    if (monitored) {
        out << " monitored=\"true\"";
    }
    if (remoteMonitored) {
        out << " remoteMonitored=\"true\"";
    }
}

// The classic locale keeps numbers free of digit grouping. Under a global locale that groups
// digits, a time base of 10000 could otherwise come out as 10,000.
std::ostringstream makeBuffer()
{
    std::ostringstream buffer;
    buffer.imbue(std::locale::classic());
    return buffer;
}

// The content goes out unchanged, so a caller with free text must escape it first, as the string
// case of writeValue does.
void writeTextElement(std::ostream& out, int indentation, const char* element, const std::string& content)
{
    out << blanks(indentation) << '<' << element << '>' << content << "</" << element << '>' << xmlLineEnd;
}

// Writes only the two attributes, not the element around them, so that a single vector and both
// halves of a pair can share it under different attribute names.
void writeMoveVector(std::ostream& out, const char* incrementName, const char* timeBaseName,
                     const Base::MoveVector& vector)
{
    attribute(out, incrementName, vector.getIncrement().toString());
    out << ' ' << timeBaseName << "=\"" << vector.getTimeBase() << '"';
}

// The value element of a parameter of the given type; nothing for type 0.
void writeValue(std::ostream& out, int indentation, int type, const Base::Value& value)
{
    // The declared type picks the conversion, not the value itself, so the caller must pass the
    // type that belongs to the value.
    switch (type) {
    // The caller has already opened the parameter element and closes it afterwards, which leaves
    // it empty.
    case Base::ValueVoid: return;
    case Base::ValueInteger:
    // Enumerations share the integer form: the number is stored, not the name of the enumerator.
    case Base::ValueEnumeration: writeTextElement(out, indentation, "Cardinal", std::to_string(value.toInt())); return;
    case Base::ValueDouble: writeTextElement(out, indentation, "Double", formatXmlDouble(value.toDouble())); return;
    case Base::ValueBoolean:
        writeTextElement(out, indentation, "Boolean", value.toBoolean() ? "true" : "false");
        return;
    case Base::ValueString: writeTextElement(out, indentation, "String", escapeXmlText(value.toString())); return;
    case Base::ValueMoveVector:
        out << blanks(indentation) << "<MoveVector";
        writeMoveVector(out, "increment", "timebase", value.toMoveVector());
        out << "/>" << xmlLineEnd;
        return;
    case Base::ValueMoveVectorPair:
        out << blanks(indentation) << "<MoveVectorPair";
        writeMoveVector(out, "firstIncrement", "firstTimebase", value.toMoveVectorPair().getFirstMoveVector());
        writeMoveVector(out, "secondIncrement", "secondTimebase", value.toMoveVectorPair().getSecondMoveVector());
        out << "/>" << xmlLineEnd;
        return;
    case Base::ValueTableset: {
        const Base::Tableset& tableset = value.toTableset();
        // An element without triplets would make a document that no reader takes.
        if (tableset.getElementCount() != 1 || tableset.getElement(0).getTripletCount() == 0) {
            throw StoreException(L"Tablesets of more than one triplet are currently unsupported for storing "
                                 L"Experiment Element parameters");
        }
        // From here on there is exactly one element, and it has at least one triplet.
        const Base::TablesetElement& element = tableset.getElement(0);
        out << blanks(indentation) << "<TablesetElement>" << xmlLineEnd;
        // Each triplet becomes a line of its own, two blanks deeper than the element. Start 0, end
        // 10 and step 2 give begin 0, end 10 and step 2.
        for (int index = 0; index < element.getTripletCount(); ++index) {
            const Base::TablesetTriplet& triplet = element.getTriplet(index);
            out << blanks(indentation + 2) << "<Triplet begin=\"" << triplet.getStart() << "\" end=\""
                << triplet.getEnd() << "\" step=\"" << triplet.getStep() << "\"/>" << xmlLineEnd;
        }
        out << blanks(indentation) << "</TablesetElement>" << xmlLineEnd;
        return;
    }
    case Base::ValueXYPair:
        out << blanks(indentation) << "<Pair x=\"" << formatXmlDouble(value.toXYPair().getX()) << "\" y=\""
            << formatXmlDouble(value.toXYPair().getY()) << "\"/>" << xmlLineEnd;
        return;
    default:
        // Throwing abandons the whole document, because the commit at the end of write() is then
        // not reached.
        throw StoreException(L"Unknown parameter data type >" + Base::String(std::to_wstring(type)) +
                             L"< encountered during parameter save operation");
    }
}

}  // namespace

XmlExperimentStructureParametersWriter::XmlExperimentStructureParametersWriter(const Base::String& fileName,
                                                                               Experiment* experiment)
    : m_fileName(fileName), m_experiment(experiment)
{
    // Changes m_fileName in place, so getFileName() returns the assigned path and not necessarily
    // the name passed in.
    XmlPathAssigner().getOutputFileName(L"Experiments", m_fileName);
}

XmlExperimentStructureParametersWriter::~XmlExperimentStructureParametersWriter() = default;

void XmlExperimentStructureParametersWriter::writeGroups(std::vector<Base::String> groupNames,
                                                         ExperimentElementParameterSetter* setter)
{
    write(groupNames, setter);
}

void XmlExperimentStructureParametersWriter::writeGroup(Base::String groupName,
                                                        ExperimentElementParameterSetter* setter)
{
    // The braces make a list of one name, so a single group takes the same path as many.
    write({groupName}, setter);
}

void XmlExperimentStructureParametersWriter::write(const std::vector<Base::String>& groupNames,
                                                   ExperimentElementParameterSetter* setter)
{
    // Values are looked up through the experiment's own setter; the parameter setter is used for
    // the groups and the instance details.
    ExperimentElementParameterSetter* values =
        m_experiment != nullptr ? m_experiment->getExperimentElementParameterSetter() : nullptr;
    if (setter == nullptr || values == nullptr) {
        throw StoreException(L"No experiment element parameters to write to XML file " + m_fileName);
    }

    // Each group's collection, and the instances in the order in which the groups first name them.
    std::vector<const std::multimap<Base::String, GroupParameterInfo>*> collections;
    // A vector with a linear search keeps the order of first mention, which a sorted set would
    // lose. If Default names Mirror and then Lens, and Active names Lens and then Grid, the result
    // is Mirror, Lens, Grid.
    std::vector<Base::String> instances;
    for (const Base::String& group : groupNames) {
        const std::multimap<Base::String, GroupParameterInfo>* collection = setter->getGroupParameters(group);
        // A null collection is stored too, because the loops below use one index for both
        // groupNames and collections. Skipping it here would shift every later group to the wrong
        // name.
        collections.push_back(collection);
        if (collection == nullptr) {
            continue;
        }
        for (const auto& entry : *collection) {
            if (std::find(instances.begin(), instances.end(), entry.second.instanceName) == instances.end()) {
                instances.push_back(entry.second.instanceName);
            }
        }
    }

    // Opened only after the checks and the collecting have passed, so a failure there does not
    // involve the file at all.
    XmlOutputFile file(m_fileName);
    STORE_TRACE(Info, L"XESPW:  " << L"write <ExperimentElementParameters>");
    std::ostream& out = file.getStream();
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << xmlLineEnd;
    out << "<ExperimentElementParameters";
    attribute(out, "xmlns", documentNamespaceUri);
    attribute(out, "xmlns:xsi", schemaInstanceNamespaceUri);
    out << '>' << xmlLineEnd;

    for (const Base::String& instance : instances) {
        Base::String elementType, catalogue;
        setter->getInstanceInfo(instance, elementType, catalogue);
        // Collects the groups of this instance first, since it is not yet known whether the
        // instance will have any content.
        std::ostringstream groups = makeBuffer();
        for (size_t index = 0; index < groupNames.size(); ++index) {
            if (collections[index] == nullptr) {
                continue;
            }
            std::ostringstream parameters = makeBuffer();
            bool written = false;
            // The collection is keyed by parameter name and mixes all instances, so it is scanned
            // in full for each instance. Parameters therefore appear in name order within a group.
            for (const auto& entry : *collections[index]) {
                if (entry.second.instanceName == instance) {
                    // The operator does not short-circuit, so writeParameter runs for each
                    // matching entry. With a logical "or" placed after the flag, the parameters
                    // following the first written one would be skipped.
                    written |=
                        writeParameter(parameters, values, instance, groupNames[index], entry.first, entry.second);
                }
            }
            if (written) {
                groups << blanks(4) << "<Group";
                attribute(groups, "name", groupNames[index]);
                groups << '>' << xmlLineEnd << parameters.str() << blanks(4) << "</Group>" << xmlLineEnd;
            }
        }
        const std::string content = groups.str();
        // Happens when none of the instance's parameters has a value in the listed groups; the
        // instance then leaves no trace in the document.
        if (content.empty()) {
            continue;
        }
        out << xmlLineEnd << blanks(2) << "<ExperimentElementInstance";
        attribute(out, "name", instance);
        attribute(out, "elementType", elementType);
        attribute(out, "catalogue", catalogue);
        out << '>' << xmlLineEnd << content << blanks(2) << "</ExperimentElementInstance>" << xmlLineEnd;
    }
    out << "</ExperimentElementParameters>" << xmlLineEnd;
    // Has to stay last: an exception on the way here leaves the file without a commit and so with
    // its old content.
    file.commit();
}

// Appends one parameter or array to out and returns true, or returns false with out untouched. The
// lookups take the name before the group, while this method takes the group before the name; all
// of them are strings, so a swapped pair would still compile.
bool XmlExperimentStructureParametersWriter::writeParameter(std::ostream& out, ExperimentElementParameterSetter* values,
                                                            const Base::String& instance, const Base::String& group,
                                                            const Base::String& name, const GroupParameterInfo& info)
{
    if (!info.isArray) {
        const Base::Value* value = values->getParameterValue(instance, name, group);
        if (value == nullptr) {
            return false;
        }
        out << blanks(6) << "<Parameter";
        attribute(out, "name", name);
        flags(out, info.monitored, info.remoteMonitored);
        out << '>' << xmlLineEnd;
        // A single parameter takes its type and flags from the group's entry; array elements below
        // ask the setter for their own.
        writeValue(out, 8, info.valueType, *value);
        out << blanks(6) << "</Parameter>" << xmlLineEnd;
        return true;
    }

    // Buffered because the array element may be opened only once at least one of its elements is
    // known to have a value.
    std::ostringstream elements = makeBuffer();
    // A size of 3 asks for the elements 0, 1 and 2; a size of 0 still asks for element 0 and then
    // stops.
    const int count = values->getParameterArraySize(instance, name, group);
    // Element ".0" is asked for even when the array says it has none.
    for (int index = 0; index == 0 || index < count; ++index) {
        // Elements are stored under the array's name, a dot and the index: element 2 of gain is
        // looked up as gain.2. This name serves the lookups only and is not written to the
        // document.
        const Base::String elementName = name + L"." + Base::String(std::to_wstring(index));
        const Base::Value* value = values->getParameterValue(instance, elementName, group);
        if (value == nullptr) {
            continue;
        }
        const int type = values->getParameterType(instance, elementName);
        elements << blanks(8) << "<Parameter";
        // These flags belong to the single element; the array's own flags come from info and are
        // written on the surrounding element.
        flags(elements, values->isParameterMonitored(instance, elementName, group),
              values->isParameterRemoteMonitored(instance, elementName, group));
        elements << '>' << xmlLineEnd;
        writeValue(elements, 10, type, *value);
        elements << blanks(8) << "</Parameter>" << xmlLineEnd;
    }
    const std::string content = elements.str();
    // Empty only if no element had a value. An element of the void type still writes its opening
    // and closing lines, so it keeps the array in the document.
    if (content.empty()) {
        return false;
    }
    out << blanks(6) << "<ParameterArray";
    attribute(out, "name", name);
    flags(out, info.monitored, info.remoteMonitored);
    out << '>' << xmlLineEnd << content << blanks(6) << "</ParameterArray>" << xmlLineEnd;
    return true;
}

}  // namespace Store
