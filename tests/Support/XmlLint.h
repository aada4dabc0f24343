#ifndef TESTS_SUPPORT_XMLLINT_H
#define TESTS_SUPPORT_XMLLINT_H

#include "Store/Markup/Schemas/SchemaStore.h"

#include <cstdlib>
#include <string>

// Whether xmllint finds the file valid against one of the library's schemas (its file name in the schema
// folder, e.g. "VaDU-Experiment.xsd"); the schemas are written first when the process has not yet.
inline bool validatesAgainst(const std::string& file, const std::string& schemaFileName)
{
    const std::string schema = Store::SchemaStore().getDirectory().getString(false) + schemaFileName;
    const std::string command = "xmllint --noout --schema '" + schema + "' '" + file + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

#endif
