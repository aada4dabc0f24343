#ifndef STORE_PROJECTCOMMANDS_H
#define STORE_PROJECTCOMMANDS_H

#include "Store/Markup/ProjectDocument/BaseProjectCommand.h"

namespace Store {

// One command per element of a project document.
#define STORE_PROJECT_COMMAND(Name)                                                                                    \
    class Name : public BaseProjectCommand {                                                                           \
    public:                                                                                                            \
        void execute(ProjectNode& node) override;                                                                      \
    };

STORE_PROJECT_COMMAND(ProjectCommand)
STORE_PROJECT_COMMAND(ExperimentRefCommand)
STORE_PROJECT_COMMAND(ProjectScriptUriCommand)
STORE_PROJECT_COMMAND(ProjectWindowCommand)
STORE_PROJECT_COMMAND(WindowDescriptionCommand)
STORE_PROJECT_COMMAND(WindowSettingsCommand)
STORE_PROJECT_COMMAND(WindowLayoutCommand)
STORE_PROJECT_COMMAND(ActiveLayoutCommand)

#undef STORE_PROJECT_COMMAND

}  // namespace Store

#endif
