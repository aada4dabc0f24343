#ifndef BASE_FILENAMEGENERATOR_H
#define BASE_FILENAMEGENERATOR_H

#include "Base/Core/String.h"

#include <vector>

namespace Base {

// Builds a file name from a rule: user, date, time, sample, data set, project, experiment and
// custom texts, joined by "_" after the user and the time and by "-" after every other part.
// Every text is made fit to be part of one file name, so a generated name never leads out of
// the folder it is placed in.
class FileNameGenerator {
public:
    enum PartIdents : int {
        UserName = 0,
        DateWithMonthName = 1,
        Date = 2,
        Time = 3,
        SampleName = 4,
        DataSetName = 5,
        ProjectName = 6,
        ExperimentName = 7,
        CustomPart = 8,
        NoPart = 9
    };

    FileNameGenerator(String project, String experiment);
    FileNameGenerator(String project, String experiment, String sample, String dataSet);

    void setCustomFileNamePart(String text) { m_customPart = std::move(text); }
    void setFileNameGenerationRule(std::vector<PartIdents> rule) { m_rule = std::move(rule); }
    // The date and time parts are those of the moment of the call, in local time.
    String generate() const;

private:
    String m_projectName;
    String m_experimentName;
    String m_customPart;
    String m_sampleName;
    String m_dataSetName;
    std::vector<PartIdents> m_rule;
};

}  // namespace Base

#endif
