#ifndef MAIN_APPLICATION_SYSTEMREPORT_H
#define MAIN_APPLICATION_SYSTEMREPORT_H

#include "Base/Core/String.h"
#include "Foundation/Session/Session.h"

#include <vector>

namespace Main {

// The HTML report of the installation the program runs in: its version, the machine and the user,
// the version records of the system's libraries and of the libraries it depends on, its folders and
// the plug-ins the session found. Built anew on every request; every text that comes from outside
// the report (names, paths, version texts, plug-in records) is escaped, so that it shows as written.
class SystemReport {
public:
    // One row of a module table.
    struct Module {
        Base::String internalName;
        Base::String privateBuild;
        Base::String specialBuild;
        Base::String description;
    };

    // What the report shows, collected before it is written.
    struct Facts {
        Base::String date;
        Base::String productName;
        Base::String productVersion;
        Base::String specialBuild;
        Base::String osVersion;
        Base::String accountName;
        Base::String userName;
        Base::String installationPath;
        Base::String temporaryPath;
        Base::String persistenceRoot;
        std::vector<Module> frameworkModules;
        std::vector<Module> supportModules;
        Base::String plugInFolder;
        std::vector<Kestrelle::Session::PlugInInfo> plugIns;
        // The compiler the plug-ins must be built with: the short name, then the long one in parentheses.
        Base::String compiler;
    };

    // The names of the two module tables, in their order.
    static const std::vector<Base::String>& getFrameworkModuleNames();
    static const std::vector<Base::String>& getSupportModuleNames();

    // The installation's own libraries of the module folder whose version record can be read; the
    // others are left out, each noted in the error log at Info.
    static std::vector<Module> readFrameworkModules(const Base::String& moduleFolder);
    // A row for every support module; one without a version text (an empty one, or none in the
    // list) shows "-- Unknown --", noted in the error log at Error. The list holds, per name, the
    // version text and the description of a library the program runs with.
    struct KnownVersion {
        Base::String name;
        Base::String version;
        Base::String description;
    };
    static std::vector<Module> makeSupportModules(const Base::String& moduleFolder,
                                                  const std::vector<KnownVersion>& known);
    // The version texts of the support libraries the program runs with.
    static std::vector<KnownVersion> getKnownSupportVersions();

    // The facts of the running program: its version record, the machine, the user, the folders of
    // the configuration, the libraries of "<installation>/lib", and the session's plug-ins (none
    // without a session).
    static Facts collect(const Kestrelle::Session* session, const Base::String& plugInFolder);

    // The report, one line per line feed.
    static Base::String write(const Facts& facts);

    // The software version: the product version, extended by the special build.
    static Base::String composeSoftwareVersion(const Base::String& productVersion, const Base::String& specialBuild);
    // The text with "&", "<", ">", '"' and "'" written as character references.
    static Base::String escape(const Base::String& text);
};

}  // namespace Main

#endif
