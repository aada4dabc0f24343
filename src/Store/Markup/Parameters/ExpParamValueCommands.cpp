/*
 * Converts the value elements of a Parameter into Base value objects. Each command reads its
 * element's text or attributes, and all but the Triplet command store a new object and its kind in
 * the shared context with setValue, replacing what was there. A Triplet instead extends the
 * tableset that the enclosing TablesetElement has stored, so these two depend on their order.
 * Numbers that may be fractional go through readXmlDouble, which covers the XML Schema spellings
 * and values outside the range of a double.
 */
#include "Store/Markup/Parameters/ExpParamValueCommands.h"

#include "Base/Numeric/IntConverter.h"
#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/MoveVector.h"
#include "Base/Values/RawValue.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/VMoveVector.h"
#include "Base/Values/VMoveVectorPair.h"
#include "Base/Values/VString.h"
#include "Base/Values/VTableset.h"
#include "Base/Values/VXYPair.h"
#include "Base/Values/XYPair.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parameters/ExperimentElementParameterGroupNode.h"

#include <xercesc/dom/DOMElement.hpp>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace Store {

namespace {

Base::String getTrimmedText(ExperimentElementParameterGroupNode& node)
{
    Base::String text = getXmlTextContent(node.getContext());
    text.trim();
    return text;
}

}  // namespace

// Tries the special names first, then Base::Double, and falls back to strtod_l when that throws.
// The fallback either yields a rounded value or rethrows the original exception: "1e400" gives
// infinity, "-1e400" minus infinity, "1e-400" zero, while "12abc" still throws.
double readXmlDouble(Base::String text)
{
    text.trim();
    if (text == L"INF" || text == L"+INF") {
        return std::numeric_limits<double>::infinity();
    }
    if (text == L"-INF") {
        return -std::numeric_limits<double>::infinity();
    }
    if (text == L"NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    try {
        return Base::Double(text).toDouble();
    } catch (const Base::ValueException&) {
        // A number beyond the range of a double is still a double of the schema: it rounds to an infinity
        // (or to zero), as XML Schema rounds it.
        static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        // The "C" locale fixes the decimal point as ".", whatever locale the process has set. It
        // is created once, on the first fallback, and kept for later calls.
        const std::string narrow = text.getString(false);
        char* end = nullptr;
        const double value = ::strtod_l(narrow.c_str(), &end, classic);
        // The whole text has to be consumed. Empty text needs its own test because end would then
        // equal the end of the string, and the NaN test rejects other spellings that strtod_l
        // accepts, such as "nan".
        if (narrow.empty() || end != narrow.c_str() + narrow.size() || std::isnan(value)) {
            throw;
        }
        return value;
    }
}

void ExpParamCardinalCommand::execute(ExperimentElementParameterGroupNode& node)
{
    BaseExperimentElementParameterGroupCommand::execute(node);
    node.getInfo().setValue(std::make_unique<Base::Integer>(getTrimmedText(node)), Base::ValueInteger);
}

void ExpParamDoubleCommand::execute(ExperimentElementParameterGroupNode& node)
{
    BaseExperimentElementParameterGroupCommand::execute(node);
    node.getInfo().setValue(std::make_unique<Base::Double>(readXmlDouble(getTrimmedText(node))), Base::ValueDouble);
}

void ExpParamBooleanCommand::execute(ExperimentElementParameterGroupNode& node)
{
    BaseExperimentElementParameterGroupCommand::execute(node);
    node.getInfo().setValue(std::make_unique<Base::Boolean>(getTrimmedText(node)), Base::ValueBoolean);
}

// Because the text is trimmed, blanks at the start or end of a String element do not reach the
// setter; those inside it stay.
void ExpParamStringCommand::execute(ExperimentElementParameterGroupNode& node)
{
    BaseExperimentElementParameterGroupCommand::execute(node);
    node.getInfo().setValue(std::make_unique<Base::VString>(getTrimmedText(node)), Base::ValueString);
}

// The increment is kept as a Base::RawValue built from its text, while the time base is converted
// to an int.
void ExpParamMoveVectorCommand::execute(ExperimentElementParameterGroupNode& node)
{
    BaseExperimentElementParameterGroupCommand::execute(node);
    const Base::String increment = getRequiredAttribute(node, L"increment");
    const Base::String timeBase = getRequiredAttribute(node, L"timebase");
    const Base::MoveVector vector(Base::RawValue(increment), Base::IntConverter(timeBase).toInt());
    node.getInfo().setValue(std::make_unique<Base::VMoveVector>(vector), Base::ValueMoveVector);
}

void ExpParamMoveVectorPairCommand::execute(ExperimentElementParameterGroupNode& node)
{
    BaseExperimentElementParameterGroupCommand::execute(node);
    const Base::String firstIncrement = getRequiredAttribute(node, L"firstIncrement");
    const Base::String firstTimeBase = getRequiredAttribute(node, L"firstTimebase");
    const Base::String secondIncrement = getRequiredAttribute(node, L"secondIncrement");
    const Base::String secondTimeBase = getRequiredAttribute(node, L"secondTimebase");
    // Both vectors are built before setValue runs, so an exception during conversion leaves the
    // context's value and kind as they were.
    const Base::MoveVectorPair pair(
        Base::MoveVector(Base::RawValue(firstIncrement), Base::IntConverter(firstTimeBase).toInt()),
        Base::MoveVector(Base::RawValue(secondIncrement), Base::IntConverter(secondTimeBase).toInt()));
    node.getInfo().setValue(std::make_unique<Base::VMoveVectorPair>(pair), Base::ValueMoveVectorPair);
}

void ExpParamTablesetElementCommand::execute(ExperimentElementParameterGroupNode& node)
{
    BaseExperimentElementParameterGroupCommand::execute(node);
    Base::Tableset tableset;
    // The one empty element gets index 0, which is where the Triplet command adds its data.
    tableset.addElement(Base::TablesetElement());
    // The tableset has to be in the context before the children are visited, since each Triplet
    // looks for it there.
    node.getInfo().setValue(std::make_unique<Base::VTableset>(tableset), Base::ValueTableset);
    visitChildren(node.getContext()->getChildNodes(), &node.getInfo());
}

void ExpParamTripletCommand::execute(ExperimentElementParameterGroupNode& node)
{
    BaseExperimentElementParameterGroupCommand::execute(node);
    const Base::String begin = getRequiredAttribute(node, L"begin");
    const Base::String end = getRequiredAttribute(node, L"end");
    Base::String step = getXmlAttribute(node.getContext(), L"step");
    // A missing step is traced as if it had been written: begin="1" and end="5" alone give the
    // triplet 1, 5, 1.
    if (step.empty()) {
        step = L"1";
        traceAttribute(step, L"step");
    }
    XmlExperimentElementInstanceInfo& info = node.getInfo();
    // A valid document has a Triplet only inside a TablesetElement.
    if (!info.value || info.valueKind != Base::ValueTableset || info.value->toTableset().getElementCount() < 1) {
        throw StoreException(L"TAG >" + getXmlTagName(node.getContext()) + L"< in XML-File " + info.fileName +
                             L" is not part of a TablesetElement");
    }
    info.value->toTableset().addTriplet(0,
                                        Base::TablesetTriplet(Base::IntConverter(begin).toInt(),
                                                              Base::IntConverter(end).toInt(),
                                                              Base::IntConverter(step).toInt()));
}

// Both coordinates accept the special names too: x="1.5" and y="INF" give the pair of 1.5 and
// infinity.
void ExpParamPairCommand::execute(ExperimentElementParameterGroupNode& node)
{
    BaseExperimentElementParameterGroupCommand::execute(node);
    const Base::String x = getRequiredAttribute(node, L"x");
    const Base::String y = getRequiredAttribute(node, L"y");
    node.getInfo().setValue(std::make_unique<Base::VXYPair>(Base::XYPair(readXmlDouble(x), readXmlDouble(y))),
                            Base::ValueXYPair);
}

}  // namespace Store
