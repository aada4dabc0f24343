/*
 * Declares the commands that WindowDescriptionNode registers by tag name; the classes differ only
 * in their execute, so a macro writes them out and is undefined again afterwards.
 */
#ifndef STORE_WINDOWDESCRIPTIONCOMMANDS_H
#define STORE_WINDOWDESCRIPTIONCOMMANDS_H

#include "Store/Markup/Windows/BaseWindowDescriptionCommand.h"

namespace Store {

// One command per element of a window description.
#define STORE_WINDOW_COMMAND(Name)                                                                                     \
    class Name : public BaseWindowDescriptionCommand {                                                                 \
    public:                                                                                                            \
        void execute(WindowDescriptionNode& node) override;                                                            \
    };

// A new line here also needs an execute in the source file, without which the program does not
// link, and an entry in initWindowDescriptionCommands, without which its tag is reported as
// unknown.
STORE_WINDOW_COMMAND(WindowGroupCommand)
STORE_WINDOW_COMMAND(WindowCommand)
STORE_WINDOW_COMMAND(LayoutCommand)
STORE_WINDOW_COMMAND(GridSpecificationCommand)
STORE_WINDOW_COMMAND(BoxSpecificationCommand)
STORE_WINDOW_COMMAND(PanelCommand)
STORE_WINDOW_COMMAND(StretchCommand)
STORE_WINDOW_COMMAND(GuiContainerCommand)
STORE_WINDOW_COMMAND(LayoutInfoCommand)
STORE_WINDOW_COMMAND(SizePolicyCommand)
STORE_WINDOW_COMMAND(AlignmentCommand)
STORE_WINDOW_COMMAND(GridPositionCommand)
STORE_WINDOW_COMMAND(BoxPositionCommand)

#undef STORE_WINDOW_COMMAND

}  // namespace Store

#endif
