// Answers one line per argument, in order:
//   chdir:<folder>   makes the folder the current one                          -> "ok"
//   store            makes a schema store                                      -> "folder=<its folder>" or
//                                                                                 "exception=<message>"
//   path             the element-parameter schema path of a new store           -> "path=<path>"
//   remove:<name>    removes a file of the store's folder                       -> "ok"
//   exists:<name>    whether the store's folder holds the file                  -> "yes" or "no"
//   read:<file>      reads an element-parameters document                      -> "calls=<n>" or
//                                                                                 "exception=<message>"
#include "Base/Core/Exception.h"
#include "Platform/Module/VersionRecord.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterReader.h"
#include "Store/Markup/Schemas/SchemaStore.h"

#include "Support/RecordingSetter.h"

#include <unistd.h>

#include <cstdio>
#include <string>

KESTRELLE_VERSION_RECORD(StoreMarkupSchemaProbe) = KESTRELLE_VERSION_MAGIC
    "\0"
    "\\VarFileInfo\\Translation\0"
    "040904b0\0"
    "\\StringFileInfo\\040904b0\\CompanyName\0"
    "Probe Company\0"
    "\\StringFileInfo\\040904b0\\ProductName\0"
    "SchemaProbe\0"
    "\\StringFileInfo\\040904b0\\ProductVersion\0"
    "2.0\0"
    "";

namespace {

std::string narrow(const Base::String& text)
{
    return text.getString(false);
}

std::string answer(const std::string& question, std::string& folder)
{
    const size_t colon = question.find(':');
    const std::string verb = question.substr(0, colon);
    const std::string argument = colon == std::string::npos ? std::string() : question.substr(colon + 1);
    try {
        if (verb == "chdir") {
            return ::chdir(argument.c_str()) == 0 ? "ok" : "failed";
        }
        if (verb == "store") {
            Store::SchemaStore store;
            folder = narrow(store.getDirectory());
            return "folder=" + folder;
        }
        if (verb == "path") {
            return "path=" + narrow(Store::SchemaStore().getExperimentElementParameterSchemaPath());
        }
        if (verb == "remove") {
            return std::remove((folder + argument).c_str()) == 0 ? "ok" : "failed";
        }
        if (verb == "exists") {
            return ::access((folder + argument).c_str(), F_OK) == 0 ? "yes" : "no";
        }
        if (verb == "read") {
            RecordingSetter setter;
            Store::XmlExperimentElementParameterReader(Base::String(argument, false), &setter).read();
            return "calls=" + std::to_string(setter.calls.size());
        }
    } catch (const Base::Exception& e) {
        return "exception=" + narrow(e.getMessage());
    }
    return "unknown question";
}

}  // namespace

int main(int argc, char** argv)
{
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        std::printf("%s\n", answer(argv[i], folder).c_str());
    }
    return 0;
}
