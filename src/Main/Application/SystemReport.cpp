/*
 * Gathers facts about the installation and turns them into an HTML page. The work has two halves
 * that meet only in the Facts structure: collect asks the configuration, the user manager, the
 * version information and the session, and write formats what it is given without asking anything
 * itself. Framework modules are read from the library folder and left out when unreadable, whereas
 * support modules are matched against versions known to the program and each keeps its row. Facts
 * hold plain text; escaping for HTML happens only while writing.
 */
#include "Main/Application/SystemReport.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/VersionInfo.h"
#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogManager.h"
#include "Base/Names/UserManager.h"
#include "Base/System/SystemInfo.h"
#include "Main/Application/MainLog.h"

#include <ace/ACE.h>
#include <qwt_global.h>
#include <xercesc/util/XercesVersion.hpp>

#include <QtGlobal>

#include <ctime>
#include <locale.h>
#include <sstream>
#include <string>

// KESTRELLE_COMPILER_TEXT, written by the build.
#include "MainWindow/CompilerText.h"

namespace Main {

namespace {

// Shown for a support module without a known version and for the user name when nobody is logged
// in.
const wchar_t* const unknownText = L"-- Unknown --";

// The local time now, as "%d-%b-%Y %H:%M:%S" in the C locale, whatever the user's.
Base::String reportDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[30] = {};
    // A separate locale object gives English month names without changing the locale of the
    // process, which other threads may be using.
    const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // If the locale cannot be made, the zero-filled buffer remains and the date is an empty
    // string. The format needs 20 characters and the terminator, so 30 are enough.
    if (classic != static_cast<locale_t>(nullptr)) {
        strftime_l(text, sizeof text, "%d-%b-%Y %H:%M:%S", &local, classic);
        freelocale(classic);
    }
    return Base::String(text, false);
}

Base::String skippedText(const Base::String& moduleFolder, const Base::String& name)
{
    // The slash is added here, so the folder is expected without one at its end, as collect builds
    // it.
    return L"Could not obtain version info of file >" + moduleFolder + L"/" + name + L"< -- skipped";
}

Base::String asText(const char* text)
{
    // A null pointer becomes an empty string, which makeSupportModules treats as an unknown
    // version.
    return Base::String(text != nullptr ? text : "", false);
}

}  // namespace

const std::vector<Base::String>& SystemReport::getFrameworkModuleNames()
{
    // Built once at the first call, so the returned reference stays valid for later callers. The
    // order here is the order of the rows in the report.
    static const std::vector<Base::String> names = {L"Platform",        L"Base",       L"Foundation", L"StoreChunkfile",
                                                    L"Store_Kestrelle", L"StoreMarkup"};
    return names;
}

const std::vector<Base::String>& SystemReport::getSupportModuleNames()
{
    // These names are compared exactly with those in getKnownSupportVersions. A name added only
    // here gets a row marked unknown and an error in the log at each report; one added only there
    // is never shown.
    static const std::vector<Base::String> names = {L"Ace", L"QtCore", L"QtGui", L"QtXml", L"Qwt", L"Xerces"};
    return names;
}

std::vector<SystemReport::Module> SystemReport::readFrameworkModules(const Base::String& moduleFolder)
{
    std::vector<Module> modules;
    for (const Base::String& name : getFrameworkModuleNames()) {
        // The try block is inside the loop so that one module without version information costs
        // only its own row. It is logged as information and the next module is read; other
        // exceptions end the whole collection.
        try {
            const Base::VersionInfo version(moduleFolder, name, false);
            modules.push_back({version.getInternalName(), version.getPrivateBuild(), version.getSpecialBuild(),
                               version.getDescription()});
        } catch (const Base::VersionNotAvailableException&) {
            BASE_ERRLOG(getPackageName(), Base::Info, skippedText(moduleFolder, name));
        }
    }
    return modules;
}

std::vector<SystemReport::Module> SystemReport::makeSupportModules(const Base::String& moduleFolder,
                                                                   const std::vector<KnownVersion>& known)
{
    std::vector<Module> modules;
    for (const Base::String& name : getSupportModuleNames()) {
        const KnownVersion* found = nullptr;
        for (const KnownVersion& version : known) {
            // An entry with an empty version counts as missing, and the search goes on to a later
            // entry of the same name. The first one with a version wins.
            if (version.name == name && !version.version.empty()) {
                found = &version;
                break;
            }
        }
        if (found != nullptr) {
            // The version goes into the private build field, since that is the one write prints
            // for both kinds of module. The special build stays empty.
            modules.push_back({name, found->version, Base::String(), found->description});
        } else {
            // The row is kept with unknown texts, so the report has one row for each support
            // module name. The folder is used only for the log message; no file is read here.
            modules.push_back({name, unknownText, Base::String(), unknownText});
            BASE_ERRLOG(getPackageName(), Base::Error, skippedText(moduleFolder, name));
        }
    }
    return modules;
}

std::vector<SystemReport::KnownVersion> SystemReport::getKnownSupportVersions()
{
    // ACE and Qt are asked for the version of the library loaded at run time, while the Qwt and
    // Xerces texts are macros fixed when the program was built. ACE gives three numbers, so 1, 2
    // and 3 become "1.2.3".
    const std::string ace = std::to_string(ACE::major_version()) + "." + std::to_string(ACE::minor_version()) + "." +
        std::to_string(ACE::micro_version());
    const Base::String qt = asText(qVersion());
    return {
        {L"Ace", Base::String(ace, false), L"ADAPTIVE Communication Environment"},
        {L"QtCore", qt, L"Qt Core"},
        {L"QtGui", qt, L"Qt GUI"},
        {L"QtXml", qt, L"Qt XML"},
        {L"Qwt", asText(QWT_VERSION_STR), L"Qwt Widget Library"},
        {L"Xerces", asText(XERCES_FULLVERSIONDOT), L"Xerces-C++ XML Parser"},
    };
}

SystemReport::Facts SystemReport::collect(const Kestrelle::Session* session, const Base::String& plugInFolder)
{
    Facts facts;
    facts.date = reportDate();
    const Base::VersionInfo own;
    facts.productName = own.getProductName();
    facts.productVersion = own.getProductVersion();
    facts.specialBuild = own.getSpecialBuild();
    Base::SystemInfo system;
    system.fill();
    facts.osVersion = system.getOsVersion();
    Base::UserManager& users = Base::UserManager::getInstance();
    const Base::User* user = users.getCurrentUser();
    // The report can be made without a login: a null user gives the unknown text here, and the
    // user data path below has its own fallback.
    facts.userName = user != nullptr ? user->getName() : Base::String(unknownText);
    facts.accountName = users.getUserAccountName();
    Base::Configuration& configuration = Base::Configuration::getInstance();
    facts.installationPath = configuration.getInstallationPath();
    facts.temporaryPath = configuration.getTemporaryPath();
    try {
        facts.persistenceRoot = configuration.getApplicationUserDataPath();
    } catch (...) {
        // Nobody is logged in.
        facts.persistenceRoot = L"-- unknown --";
    }
    Base::String moduleFolder = facts.installationPath;
    // The emptiness test must come first, because back() on an empty string is undefined. Both
    // "/opt/app" and "/opt/app/" lead to "/opt/app/lib".
    if (moduleFolder.empty() || moduleFolder.back() != L'/') {
        moduleFolder += L"/";
    }
    moduleFolder += L"lib";
    facts.frameworkModules = readFrameworkModules(moduleFolder);
    facts.supportModules = makeSupportModules(moduleFolder, getKnownSupportVersions());
    facts.plugInFolder = plugInFolder;
    // Without a session the plug-in list stays empty, and write then prints the same line as for a
    // session with no plug-ins.
    if (session != nullptr) {
        facts.plugIns = session->getPlugInInfo();
    }
    facts.compiler = asText(KESTRELLE_COMPILER_TEXT);
    return facts;
}

Base::String SystemReport::composeSoftwareVersion(const Base::String& productVersion, const Base::String& specialBuild)
{
    // Version "1.2" with no special build stays "1.2", and with "b7" it becomes "1.2-b7". A
    // version that already has a hyphen, such as "1.2-rc", becomes "1.2-rc (b7)", so that no
    // second hyphen part is appended. The result is not escaped yet; write does that.
    if (specialBuild.empty()) {
        return productVersion;
    }
    if (productVersion.find(L'-') == Base::String::npos) {
        return productVersion + L"-" + specialBuild;
    }
    return productVersion + L" (" + specialBuild + L")";
}

Base::String SystemReport::escape(const Base::String& text)
{
    Base::String escaped;
    // Only a first estimate: each replaced character grows, so the three characters of "a<b"
    // become six and the string may have to allocate again.
    escaped.reserve(text.size());
    // Each character is looked at once, so the ampersands put in by a replacement are not escaped
    // a second time. Escaping a finished text again would do just that, so it must happen once for
    // each value.
    for (const wchar_t c : text) {
        switch (c) {
        case L'&': escaped += L"&amp;"; break;
        case L'<': escaped += L"&lt;"; break;
        case L'>': escaped += L"&gt;"; break;
        case L'"': escaped += L"&quot;"; break;
        // The numeric form is used because HTML 4 has no named entity for the apostrophe.
        case L'\'': escaped += L"&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

Base::String SystemReport::write(const Facts& facts)
{
    std::wostringstream out;
    const auto line = [&out](const std::wstring& text) { out << text << L'\n'; };
    // Every text taken from the facts must pass through this before it joins the markup. The
    // constants below are markup themselves and are inserted as they stand.
    const auto e = [](const Base::String& text) { return std::wstring(escape(text)); };
    const std::wstring product = e(facts.productName);
    const std::wstring table800 = L"<TABLE CELLSPACING=\"0\" BORDER=\"0\" CELLPADDING=\"4\" WIDTH=\"800\">";
    const std::wstring arial = L"<FONT FACE=\"Arial\">";

    line(L"<HTML>");
    line(L"<HEAD><TITLE>" + product + L" System Configuration</TITLE></HEAD>");
    line(L"<BODY>");
    line(L"<!-- DATE=" + e(facts.date) + L"; -->");
    line(L"<!-- OS=" + e(facts.osVersion) + L"; -->");
    line(L"<H3>" + arial + product + L" System Configuration</FONT></H3>");
    line(arial + L"Date/Time: " + e(facts.date) + L"</FONT>");
    line(L"<H4>" + arial + L"General Information</FONT></H4>");
    line(table800);
    line(L"<COLGROUP SPAN=\"2\"/>");
    line(L"<TR><TD WIDTH=\"25%\">" + arial + L"Software System:</FONT></TD><TD WIDTH=\"75%\">" + arial +
         e(composeSoftwareVersion(facts.productVersion, facts.specialBuild)) + L"</FONT></TD></TR>");
    line(L"<TR><TD WIDTH=\"25%\">" + arial + L"OS Identification:</FONT></TD><TD WIDTH=\"75%\">" + arial +
         e(facts.osVersion) + L"</FONT></TD></TR>");
    line(L"<TR><TD WIDTH=\"25%\">" + arial + L"Active user:</FONT></TD><TD WIDTH=\"75%\">" + arial + L"\"" +
         e(facts.accountName) + L"\" as \"" + e(facts.userName) + L"\"</FONT></TD></TR>");
    line(L"</TABLE>");

    line(L"<H4>" + arial + L"Framework Modules</FONT></H4>");
    line(table800);
    line(L"<COLGROUP SPAN=\"4\"/>");
    const std::wstring cell = L"<TD WIDTH=\"25%\"><P>" + arial;
    // Each row has four cells to match the column group: name, private build, special build in
    // brackets, and an empty one. The module's description is collected but not printed in this
    // table.
    for (const Module& module : facts.frameworkModules) {
        std::wostringstream row;
        row << L"<TR>" << cell << e(module.internalName) << L"</FONT></P></TD>\n";
        row << cell << e(module.privateBuild) << L"</FONT></P></TD>\n";
        if (!module.specialBuild.empty()) {
            row << cell << L"[" << e(module.specialBuild) << L"]" << L"</FONT></P></TD>\n";
        } else {
            // The cell is written even without a special build, so that the last cell stays in the
            // fourth column.
            row << cell << L" " << L"</FONT></P></TD>\n";
        }
        row << L"<TD WIDTH=\"25%\"></TD>" << L"</TR>\n";
        out << row.str();
    }
    line(L"</TABLE>");

    line(L"<H4>" + arial + L"Support Modules</FONT></H4>");
    line(table800);
    line(L"<COLGROUP SPAN=\"2\"/>");
    for (const Module& module : facts.supportModules) {
        std::wostringstream row;
        row << L"<TR>" << L"<TD WIDTH=\"25%\"><P>" << arial << e(module.internalName) << L"</FONT></P></TD>\n";
        // The version is followed by the description in parentheses, so a module without a known
        // version reads "-- Unknown -- (-- Unknown --)". The widths of 25, 74 and 1 percent fill
        // the row.
        row << L"<TD WIDTH=\"74%\"><P>" << arial << e(module.privateBuild) << L" (" << e(module.description) << L")"
            << L"</FONT></P></TD><TD WIDTH=\"1%\">&#160;" << L"</TD>\n";
        row << L"</TR>\n";
        out << row.str();
    }
    line(L"</TABLE>");

    line(L"<H4>" + arial + L"File Path Information</FONT></H4>");
    line(table800);
    line(L"<COLGROUP SPAN=\"2\"/>");
    // The label is inserted unescaped and must be valid markup; the path is escaped here, so
    // callers pass it plain.
    const auto pathRow = [&](const wchar_t* label, const Base::String& path) {
        line(L"<TR><TD WIDTH=\"25%\">" + arial + label + L"</FONT></TD><TD WIDTH=\"75%\">" + arial + e(path) +
             L"</FONT></TD></TR>");
    };
    pathRow(L"Installation:", facts.installationPath);
    pathRow(L"Temporary:", facts.temporaryPath);
    pathRow(L"Persistence root:", facts.persistenceRoot);
    line(L"<TR><TD WIDTH=\"25%\">" + arial + L"Plug-in directory:</FONT></TD><TD WIDTH=\"75%\">" + arial +
         e(facts.plugInFolder) + L"</FONT></TD></TR>");
    line(L"</TABLE>");

    line(L"<H4>" + arial + L"Plug-in Compiler</FONT></H4>");
    line(arial + e(facts.compiler) + L"</FONT>");

    line(L"<H4>" + arial + L"Plug-in Modules Loaded</FONT></H4>");
    if (!facts.plugIns.empty()) {
        line(L"<TABLE CELLSPACING=\"0\" BORDER=\"1\" CELLPADDING=\"4\" WIDTH=\"800\">");
        line(L"<COLGROUP SPAN=\"5\"/>");
        const std::wstring shade = L" BGCOLOR=\"#DFDFDF\">" + arial;
        // The parentheses make each cell a std::wstring before the cells are joined; without them
        // the first two operands would be string literals, which cannot be added. The widths match
        // those of the data cells below and add up to 100 percent.
        line(L"<TR>" + (L"<TD WIDTH=\"25%\"" + shade + L"Name</FONT></TD>") +
             (L"<TD WIDTH=\"15%\" " + shade + L"Version</FONT></TD>") +
             (L"<TD WIDTH=\"25%\"" + shade + L"Producer</FONT></TD>") +
             (L"<TD WIDTH=\"25%\"" + shade + L"File</FONT></TD>") +
             (L"<TD WIDTH=\"10%\"" + shade + L"Load State</FONT></TD>") + L"</TR>");
        // The cell text is inserted as it is, so callers must escape it first.
        const auto plugInCell = [](const wchar_t* width, const wchar_t* align, const std::wstring& text) {
            return std::wstring(L"<td style=\"width: ") + width + L"; text-align: " + align + L";\">" + text + L"</td>";
        };
        for (const Kestrelle::Session::PlugInInfo& plugIn : facts.plugIns) {
            // The load error is escaped here already, which is why the state goes into its cell
            // below without another pass through e.
            const std::wstring state = plugIn.loaded ? std::wstring(L"loaded") : L"not loaded: " + e(plugIn.loadError);
            line(
                L"<TR>" + plugInCell(L"25%", L"left", e(plugIn.name)) + plugInCell(L"15%", L"left", e(plugIn.version)) +
                plugInCell(L"25%", L"left", e(plugIn.producer)) +
                plugInCell(L"25%", L"left", e(Base::FileSpec(Base::String(plugIn.fileSpec)).getFileNameWithoutPath())) +
                plugInCell(L"10%", L"center", state) + L"</TR>");
        }
        line(L"</TABLE>");
    } else {
        // An empty list gets a small table without a border and with a single note in place of the
        // header and rows.
        line(L"<TABLE CELLSPACING=\"0\" BORDER=\"0\" CELLPADDING=\"4\" WIDTH=\"140\">");
        line(L"<COLGROUP SPAN=\"1\"/>");
        line(L"<TR><TD WIDTH=\"10%\"><I>" + arial + L"No plug-in modules loaded.</FONT></I></TD></TR></TABLE>");
    }
    line(L"</BODY>");
    line(L"</HTML>");
    return Base::String(out.str());
}

}  // namespace Main
