// Bricklet access and result-set loading through the session. Until they are built on the result
// store, every operation answers the empty value of its type: no bricklets, no data, no result sets.
#include "Foundation/Session/Session.h"

namespace Kestrelle {

// Answers questions about a single bricklet with fixed empty values. Input parameters are left
// unnamed and the bricklet pointer is never dereferenced, so a null handle gets the same answer as
// any other. The functions share no state and do not call each other, so they can be called in any
// order. Most hand back a fresh object by value; the few that answer through pointers or
// references overwrite what the caller passed in.
int Session::getBrickletDataItemCount(void*)
{
    return 0;
}

std::wstring Session::getParentResultFileSpec(void*)
{
    return std::wstring();
}

std::wstring Session::getResultDataFileSpec(void*)
{
    return std::wstring();
}

Session::BrickletMetaData Session::getMetaData(void*)
{
    // The parentheses value-initialise the temporary, so plain fields without an initialiser of
    // their own come out zero when the type has no constructor written for it.
    return BrickletMetaData();
}

Session::ExperimentInfo Session::getExperimentInfo(void*)
{
    return ExperimentInfo();
}

Session::SpatialInfo Session::getSpatialInfo(void*)
{
    return SpatialInfo();
}

int Session::getDimensionCount(void*)
{
    return 0;
}

int Session::getSequenceId(void*)
{
    return 0;
}

int Session::getRunCycleCount(void*)
{
    return 0;
}

int Session::getScanCycleCount(void*)
{
    return 0;
}

std::wstring Session::getChannelName(void*)
{
    return std::wstring();
}

std::wstring Session::getChannelGroupName(void*)
{
    return std::wstring();
}

std::wstring Session::getChannelInstanceName(void*)
{
    return std::wstring();
}

std::wstring Session::getChannelUnit(void*)
{
    return std::wstring();
}

std::wstring Session::getAxisUnit(void*, std::wstring)
{
    return std::wstring();
}

int Session::getAxisClocks(void*, std::wstring)
{
    return 0;
}

Session::AxisDescriptor Session::getAxisDescriptor(void*, std::wstring)
{
    return AxisDescriptor();
}

std::wstring Session::getTriggerAxisName(void*)
{
    return std::wstring();
}

std::wstring Session::getTriggerAxisQualifiedName(void*)
{
    return std::wstring();
}

std::wstring Session::getRootAxisName(void*)
{
    return std::wstring();
}

std::wstring Session::getRootAxisQualifiedName(void*)
{
    return std::wstring();
}

std::wstring Session::getPlainAxisName(std::wstring)
{
    return std::wstring();
}

std::map<std::wstring, std::vector<Session::IntervalDescriptor>> Session::getAxisTableSets(void*, std::wstring)
{
    // The braces build an empty map, so a lookup of any axis or table set name ends at end().
    return {};
}

std::map<std::wstring, Session::Parameter> Session::getAxisParameters(void*, std::wstring)
{
    return {};
}

Session::Parameter Session::getAxisParameter(void*, std::wstring, std::wstring)
{
    return Parameter();
}

int Session::getChannelRawMin(void*)
{
    return 0;
}

int Session::getChannelRawMax(void*)
{
    return 0;
}

// Lower and upper raw limit are both 0, so a caller that scales by their difference has to expect
// a width of zero.
int Session::getRawMin(void*)
{
    return 0;
}

int Session::getRawMax(void*)
{
    return 0;
}

double Session::toPhysical(int, void*)
{
    // The raw value does not enter the result: 1200 gives 0.0 just as 0 does.
    return 0.0;
}

int Session::toRaw(double, void*)
{
    return 0;
}

tm Session::getCreationTimestamp(void*)
{
    // Each field is zero. Since tm_year counts from 1900 and tm_mday from 1, this is no real
    // calendar date.
    return tm();
}

std::wstring Session::getCreationComment(void*)
{
    return std::wstring();
}

std::vector<std::wstring> Session::getDataComments(void*)
{
    return {};
}

std::wstring Session::getSampleName(void*)
{
    return std::wstring();
}

std::wstring Session::getPallidorNode(void*)
{
    return std::wstring();
}

std::wstring Session::getDataSetName(void*)
{
    return std::wstring();
}

std::map<std::wstring, Session::CalibrationInfo> Session::getCalibrationInformation(void*, std::wstring)
{
    return {};
}

std::vector<std::wstring> Session::getExperimentElementInstanceNames(void*, std::wstring, std::wstring)
{
    return {};
}

std::map<std::wstring, Session::Parameter> Session::getExperimentElementParameters(void*, std::wstring)
{
    return {};
}

Session::Parameter Session::getExperimentElementParameter(void*, std::wstring, std::wstring)
{
    return Parameter();
}

std::wstring Session::getExperimentElementDeploymentParameter(void*, std::wstring, std::wstring)
{
    return std::wstring();
}

std::map<std::wstring, std::wstring> Session::getExperimentElementDeploymentParameters(void*, std::wstring)
{
    return {};
}

void Session::loadBrickletContents(void*, const int** data, int* count)
{
    // Each output is optional and tested by itself, so a caller may ask for the count alone.
    // Setting both keeps them consistent: a null array goes with a count of 0, and a loop up to
    // the count never reads through the pointer.
    if (data != nullptr) {
        *data = nullptr;
    }
    if (count != nullptr) {
        *count = 0;
    }
}

void Session::unloadBrickletContents(void*)
{
}

void Session::getTransferFunctionDetails(void*, std::wstring& name, std::map<std::wstring, double>& parameters)
{
    // Both are cleared, not left alone, so that objects reused from an earlier call do not keep
    // old entries.
    name.clear();
    parameters.clear();
}

int Session::getBrickletDataItemCapacity(void*)
{
    return 0;
}

int64_t Session::getUTCCreationTimestamp(void*)
{
    return 0;
}

void Session::getChunkMarkerMultiPointSupplementaryData(void*, std::wstring& data) const
{
    // The method is const but still changes the caller's string, whose previous text is dropped.
    data.clear();
}

}  // namespace Kestrelle
