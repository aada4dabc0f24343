#ifndef STORE_VIEWSYSTEMCOMMANDS_H
#define STORE_VIEWSYSTEMCOMMANDS_H

#include "Store/Markup/ViewSystem/BaseViewSystemCommand.h"

namespace Store {

// ViewSystem: reads the views below it.
class ViewSystemCommand : public BaseViewSystemCommand {
public:
    void execute(ViewSystemNode& node) override;
};

// View: makes the view, adds it to the view system and reads its attributes, processors and controllers.
class VSViewCommand : public BaseViewSystemCommand {
public:
    void execute(ViewSystemNode& node) override;
};

// Processor: makes the processor and adds it to the current view, then reads its attributes. With
// "StoreMarkup.ViewSystemParameters.HackProcessorParameterValues" a line-slope subtractor gets its
// subtraction modes set from the view's name.
class VSProcessorCommand : public BaseViewSystemCommand {
public:
    void execute(ViewSystemNode& node) override;
};

// Controller: makes the controller and adds it to the current view, then reads its attributes.
class VSControllerCommand : public BaseViewSystemCommand {
public:
    void execute(ViewSystemNode& node) override;
};

// Attribute: sets a free attribute on the current view, processor or controller.
class VSAttributeCommand : public BaseViewSystemCommand {
public:
    void execute(ViewSystemNode& node) override;
};

}  // namespace Store

#endif
