// Answers configuration questions given as arguments, one line of UTF-8 output per question:
//   int:<key>:<default>  long:<key>:<default>  bool:<key>:<0|1>  double:<key>:<default>
//   string:<key>:<default>  list:<key>:<separator>:<default>  match:<name>:<key>:<separator>
//   login:<name>  logout  path:<temporary|result|defaultresult|userdata|appdata|install|plugins>
//   set:<key>:<text>  sync  parallel:<threads>:<key>:<default> (first reads from many threads)
// An exception is answered by "!" and its message.
#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Names/UserManager.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<Base::String> split(const Base::String& text, size_t parts)
{
    std::vector<Base::String> pieces;
    size_t start = 0;
    while (pieces.size() + 1 < parts) {
        const size_t colon = text.find(L':', start);
        if (colon == Base::String::npos) {
            break;
        }
        pieces.emplace_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

Base::String answer(const Base::String& question)
{
    Base::Configuration& configuration = Base::Configuration::getInstance();
    const std::vector<Base::String> q = split(question, 5);
    const Base::String& kind = q[0];
    std::wostringstream out;
    if (kind == L"int" && q.size() == 3) {
        out << configuration.getIntegerValue(q[1], std::stoi(q[2]));
    } else if (kind == L"long" && q.size() == 3) {
        out << configuration.getLongValue(q[1], std::stoi(q[2]));
    } else if (kind == L"bool" && q.size() == 3) {
        out << (configuration.getBoolValue(q[1], q[2] == L"1") ? L"true" : L"false");
    } else if (kind == L"double" && q.size() == 3) {
        out << configuration.getDoubleValue(q[1], std::stod(q[2]));
    } else if (kind == L"string" && q.size() >= 3) {
        out << configuration.getStringValue(q[1], split(question, 3)[2]);
    } else if (kind == L"list" && q.size() >= 4) {
        const std::vector<Base::String> p = split(question, 4);
        for (const Base::String& element : configuration.getStringList(p[1], p[2][0], p[3])) {
            out << L"[" << element << L"]";
        }
    } else if (kind == L"match" && q.size() == 4) {
        out << (configuration.nameMatchesStringList(q[1], q[2], q[3][0]) ? L"true" : L"false");
    } else if (kind == L"login" && q.size() == 2) {
        Base::UserManager::getInstance().login(q[1], Base::String());
        out << L"ok";
    } else if (kind == L"logout") {
        Base::UserManager::getInstance().logout();
        out << L"ok";
    } else if (kind == L"set" && q.size() >= 3) {
        configuration.setValue(q[1], Base::String(split(question, 3)[2]));
        out << L"ok";
    } else if (kind == L"setdouble" && q.size() == 3) {
        configuration.setValue(q[1], std::stod(q[2]));
        out << L"ok";
    } else if (kind == L"parallel" && q.size() == 4) {
        std::vector<int> results(std::stoul(q[1]), 0);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < results.size(); ++i) {
            threads.emplace_back([&, i] { results[i] = configuration.getIntegerValue(q[2], std::stoi(q[3])); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (int result : results) {
            out << result << L" ";
        }
    } else if (kind == L"sync") {
        configuration.sync();
        out << L"ok";
    } else if (kind == L"path" && q.size() == 2) {
        const Base::String& which = q[1];
        out << (which == L"temporary"           ? configuration.getTemporaryPath()
                    : which == L"result"        ? configuration.getResultPath()
                    : which == L"defaultresult" ? configuration.getDefaultResultPath()
                    : which == L"userdata"      ? configuration.getApplicationUserDataPath()
                    : which == L"appdata"       ? configuration.getApplicationDataPath()
                    : which == L"install"       ? configuration.getInstallationPath()
                    : which == L"plugins"       ? configuration.getSystemPlugInModulesPath()
                                                : Base::String(L"?"));
    } else {
        out << L"?";
    }
    return Base::String(out.str());
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        Base::String result;
        try {
            result = answer(Base::String(argv[i], false));
        } catch (const Base::Exception& e) {
            result = L"!" + e.getMessage();
        }
        std::printf("%s\n", result.getString(false).c_str());
    }
    return 0;
}
