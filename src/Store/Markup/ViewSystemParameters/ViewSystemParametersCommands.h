#ifndef STORE_VIEWSYSTEMPARAMETERSCOMMANDS_H
#define STORE_VIEWSYSTEMPARAMETERSCOMMANDS_H

#include "Store/Markup/ViewSystemParameters/BaseViewSystemParametersCommand.h"

#include "Base/Values/Value.h"

#include <memory>

namespace Store {

// ViewSystemParameters: reads the views below it.
class ViewSystemParametersCommand : public BaseViewSystemParametersCommand {
public:
    void execute(ViewSystemParametersNode& node) override;
};

// View: finds the view by name and reads its processors.
class VSParamViewCommand : public BaseViewSystemParametersCommand {
public:
    void execute(ViewSystemParametersNode& node) override;
};

// Processor: finds the processor by name in the view, collects the values of its parameters and then sets
// them on the processor in ascending order of their names.
class VSParamProcessorCommand : public BaseViewSystemParametersCommand {
public:
    void execute(ViewSystemParametersNode& node) override;
};

// Controller: parameters of controllers are not applied; the element is passed over with a warning.
class VSParamControllerCommand : public BaseViewSystemParametersCommand {
public:
    void execute(ViewSystemParametersNode& node) override;
};

// Parameter: names the value element below it.
class VSParamParameterCommand : public BaseViewSystemParametersCommand {
public:
    void execute(ViewSystemParametersNode& node) override;
};

// The value elements: the element's text, trimmed, made a value of their kind and collected under the
// parameter's name for the processor.
class VSParamValueCommand : public BaseViewSystemParametersCommand {
public:
    void execute(ViewSystemParametersNode& node) override;

protected:
    // Throws Base::ValueException for a text the kind cannot take.
    virtual std::unique_ptr<Base::Value> makeValue(const Base::String& text) const = 0;
};

class VSParamCardinalCommand : public VSParamValueCommand {
protected:
    std::unique_ptr<Base::Value> makeValue(const Base::String& text) const override;
};

class VSParamBooleanCommand : public VSParamValueCommand {
protected:
    std::unique_ptr<Base::Value> makeValue(const Base::String& text) const override;
};

class VSParamDoubleCommand : public VSParamValueCommand {
protected:
    std::unique_ptr<Base::Value> makeValue(const Base::String& text) const override;
};

class VSParamStringCommand : public VSParamValueCommand {
protected:
    std::unique_ptr<Base::Value> makeValue(const Base::String& text) const override;
};

}  // namespace Store

#endif
