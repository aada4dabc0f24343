#ifndef STORE_EXPPARAMVALUECOMMANDS_H
#define STORE_EXPPARAMVALUECOMMANDS_H

#include "Store/Markup/Parameters/BaseExperimentElementParameterGroupCommand.h"

namespace Store {

// The value elements of a Parameter. Each puts a new value and its Base::ValueType code into the shared
// context, where the Parameter command finds it. Element text is taken from the text nodes, trimmed.

// Cardinal: Base::Integer (1).
class ExpParamCardinalCommand : public BaseExperimentElementParameterGroupCommand {
public:
    void execute(ExperimentElementParameterGroupNode& node) override;
};

// Double: Base::Double (2); "INF", "-INF" and "NaN" as XML Schema writes them.
class ExpParamDoubleCommand : public BaseExperimentElementParameterGroupCommand {
public:
    void execute(ExperimentElementParameterGroupNode& node) override;
};

// Boolean: Base::Boolean (3).
class ExpParamBooleanCommand : public BaseExperimentElementParameterGroupCommand {
public:
    void execute(ExperimentElementParameterGroupNode& node) override;
};

// String: Base::VString (5).
class ExpParamStringCommand : public BaseExperimentElementParameterGroupCommand {
public:
    void execute(ExperimentElementParameterGroupNode& node) override;
};

// MoveVector: Base::VMoveVector (6) from increment and timebase.
class ExpParamMoveVectorCommand : public BaseExperimentElementParameterGroupCommand {
public:
    void execute(ExperimentElementParameterGroupNode& node) override;
};

// MoveVectorPair: Base::VMoveVectorPair (7) from the first and the second increment and time base.
class ExpParamMoveVectorPairCommand : public BaseExperimentElementParameterGroupCommand {
public:
    void execute(ExperimentElementParameterGroupNode& node) override;
};

// TablesetElement: Base::VTableset (9) of one element, which its Triplet children fill.
class ExpParamTablesetElementCommand : public BaseExperimentElementParameterGroupCommand {
public:
    void execute(ExperimentElementParameterGroupNode& node) override;
};

// Triplet: adds begin, end and step (1 when absent) to the tableset of the enclosing TablesetElement.
class ExpParamTripletCommand : public BaseExperimentElementParameterGroupCommand {
public:
    void execute(ExperimentElementParameterGroupNode& node) override;
};

// Pair: Base::VXYPair (10) from x and y.
class ExpParamPairCommand : public BaseExperimentElementParameterGroupCommand {
public:
    void execute(ExperimentElementParameterGroupNode& node) override;
};

// A double as XML Schema writes it: the special values "INF", "-INF" and "NaN", else read as
// Base::Double reads it (empty text gives 0, text that is no number throws Base::ValueException).
double readXmlDouble(Base::String text);

}  // namespace Store

#endif
