#ifndef TESTS_STORECHUNKFILE_WRITING_WRITINGENVIRONMENT_H
#define TESTS_STORECHUNKFILE_WRITING_WRITINGENVIRONMENT_H

#include <string>

// The test program's own configuration: a configuration file in a temporary application-data
// folder, set up before anything reads the configuration, with the result folder below it.
namespace WritingEnvironment {

// The configured result folder ("Store.Results.ResultsPath").
const std::string& getResultFolder();
// Sets "Store.Results.MaxFileLength" for the rest of the process; 0 stands for absent.
void setMaxFileLength(int bytes);

}  // namespace WritingEnvironment

#endif
