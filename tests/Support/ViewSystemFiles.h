#ifndef TESTS_SUPPORT_VIEWSYSTEMFILES_H
#define TESTS_SUPPORT_VIEWSYSTEMFILES_H

// Documents and read-backs shared by the view-system document tests.

#include "Support/RecordingExperiment.h"
#include "Support/RecordingViewSystem.h"

#include "Store/Markup/ViewSystem/XmlViewSystemReader.h"
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersReader.h"

#include <memory>
#include <string>
#include <vector>

inline std::string viewSystemDocument(const std::string& body, const std::string& root = "ViewSystem")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " xmlns=\"urn:kestrelle:experiment-documents\">\n" +
        body + "</" + root + ">\n";
}

inline std::string parametersDocument(const std::string& body)
{
    return viewSystemDocument(body, "ViewSystemParameters");
}

// The lines of a written document, each without its CR LF; a last line without one is marked.
inline std::vector<std::string> documentLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", begin)) {
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 2;
    }
    if (begin != text.size()) {
        lines.push_back("<unterminated> " + text.substr(begin));
    }
    return lines;
}

// A view-system document read for the experiment "Exp" (view-system reference "Exp.vsys") into a
// recording view system whose calls, and those of its factories, go to `log`.
inline std::unique_ptr<TestViewSystem> readViewSystem(const Base::String& fileName, CallLog& log,
                                                      ViewSystemLookups* lookups = nullptr)
{
    RecordingViewSystemFactory factory(log, lookups);
    CallLog experimentLog;
    RecordingExperiment experiment(experimentLog, L"Exp", L"1", L"", L"/x/Exp.xml", L"ExpStructure.xml", L"Exp.vsys",
                                   L"");
    Store::XmlViewSystemReader reader(fileName, &factory);
    return std::unique_ptr<TestViewSystem>(static_cast<TestViewSystem*>(reader.read(&experiment)));
}

inline void readViewSystemParameters(const Base::String& fileName, Store::ViewSystem& viewSystem)
{
    Store::XmlViewSystemParametersReader(fileName, &viewSystem).read();
}

#endif
