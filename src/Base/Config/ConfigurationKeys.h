/*
 * Pairs the text of each setting's key with the default that applies when no source holds it, so
 * that a reader passes both from one constant. The struct type of a constant tells which typed
 * getter fits it. Keys without a fixed default, or with an 8-bit key text, stand as plain
 * constants, and the per-package log keys are put together at run time. The key text is what
 * stored settings are found by: a changed text leaves existing entries unread, while the name of a
 * constant can change freely.
 */
#ifndef BASE_CONFIGURATIONKEYS_H
#define BASE_CONFIGURATIONKEYS_H

#include "Base/Core/String.h"

#include <cstdint>

// Every setting the system reads, with its type and the default its reader passes. A key
// read by two deliverables may carry two defaults; each reader keeps its own.
namespace Base {
namespace ConfigurationKeys {

// The five pair types are plain aggregates of literals, so their constants are built at compile
// time and can be read during static initialisation. The key pointers refer to string literals and
// stay valid for the whole run.
struct BoolKey {
    const wchar_t* key;
    bool defaultValue;
};
struct IntegerKey {
    const wchar_t* key;
    int defaultValue;
};
// Kept apart from IntegerKey to match getLongValue, whose type is 32 bits wide on every platform.
struct LongKey {
    const wchar_t* key;
    int32_t defaultValue;
};
struct DoubleKey {
    const wchar_t* key;
    double defaultValue;
};
// Both members are raw wide literals; a reader gets a String only when it passes them to a getter.
struct StringKey {
    const wchar_t* key;
    const wchar_t* defaultValue;
};

// Logging of the base library.
inline constexpr IntegerKey errlogDefaultLevel{L"Monitoring.Errlog.DefaultLevel", 1};
inline constexpr IntegerKey traceDefaultLevel{L"Monitoring.Trace.DefaultLevel", 2};
// Per package; the default is the matching default level.
inline String getErrlogLevelKey(const String& package)
{
    // The package name is appended unchanged: "Files" gives "Monitoring.Errlog.Level.Files".
    return L"Monitoring.Errlog.Level." + package;
}
// Same scheme as for the error log, but a package without an entry of its own falls back to the
// trace default of 2, not to 1.
inline String getTraceLevelKey(const String& package)
{
    return L"Monitoring.Trace.Level." + package;
}
// In the configuration file only the word "true", in upper or lower case, switches a flag on. An
// entry of "1" or "yes" counts as held and reads as false, so it turns this setting off although
// its default is true.
inline constexpr BoolKey heartBeatStart{L"Monitoring.HeartBeat.Start", true};
// The configuration file reads leading digits and ignores what follows, so "60s" gives 60; a text
// that starts with no number leaves the key to the next source.
inline constexpr LongKey heartBeatInterval{L"Monitoring.HeartBeat.Interval", 60};
inline constexpr BoolKey fileRotateStart{L"Monitoring.FileRotate.Start", true};
inline constexpr LongKey fileRotateInterval{L"Monitoring.FileRotate.Interval", 150};
// Must be written out in digits in the configuration file: "5e6" and "5,000,000" both read as 5. A
// number above 2147483647 does not fit and counts as not held, so the next source or this default
// answers.
inline constexpr LongKey fileRotateSize{L"Monitoring.FileRotate.Size", 5000000};
inline constexpr IntegerKey backupKeepMaxDays{L"Monitoring.Backup.KeepMaxDays", 7};
inline constexpr IntegerKey backupKeepMaxCount{L"Monitoring.Backup.KeepMaxCount", 50};
inline constexpr BoolKey outputInDebugWindow{L"Monitoring.OutputInDebugWindow", false};
inline constexpr BoolKey deleteInitialLogsOnExit{L"Monitoring.DeleteInitialLogsOnExit", true};
inline constexpr BoolKey traceConstructionDestruction{L"Monitoring.TraceConstructionDestruction", false};
inline constexpr IntegerKey diskSpaceLowWatermark{L"Main.DiskSpaceLowWatermark", 100};
// Its default is Configuration::getDefaultResultPath.
inline constexpr const char* resultsPath = "Store.Results.ResultsPath";
inline constexpr BoolKey raiseLockExceptions{L"Debug.RaiseLockExceptions", false};

// The main program.
inline constexpr IntegerKey cmdPort{L"Main.CmdPort", 7780};
inline constexpr BoolKey useDatabase{L"Main.UseDatabase", false};
// Shares its key with plugInDefaultBackgroundSubtraction but not its default. One stored entry
// sets both readers; without an entry the main program gets "Simple" and the plug-ins get
// "Linewise". Merging the two constants would change one of them.
inline constexpr StringKey mainDefaultBackgroundSubtraction{
    L"Main.ImageBrickletDataProcessor.DefaultBackgroundSubtraction", L"Simple"};
// The only floating-point setting here. The configuration file takes it with a decimal point
// whatever the user's locale: "0,5" would read as 0. PListConfiguration throws for this type, so
// that source cannot serve this key.
inline constexpr DoubleKey percentileOfPixel{L"Main.ImageBrickletDataProcessor.PercentileOfPixel", 0.5};
inline constexpr BoolKey adjustByPercentile{L"Main.ImageBrickletDataProcessor.AdjustByPercentile", true};
inline constexpr StringKey chunkwalkFileSpec{L"Main.Chunkwalk.FileSpec", L""};
inline constexpr StringKey autoLoginUsername{L"Debug.AutoLogin.Username", L"default"};
// Known but never to be read: a login checks no password, so none belongs in the settings.
inline constexpr StringKey autoLoginPassword{L"Debug.AutoLogin.Password", L""};
inline constexpr BoolKey showExpResultDataView{L"Debug.Main.MainWindow.ShowExpResultDataView", false};
inline constexpr BoolKey showBrickletDataView{L"Debug.Main.MainWindow.ShowBrickletDataView", false};
inline constexpr BoolKey showOrganizeAction{L"Debug.Main.FilterPanel.ShowOrganizeAction", false};
// The last part of this key and of the next two starts with a small letter, unlike the other keys;
// keep the spelling, since stored entries use it.
inline constexpr BoolKey showValueAndUnitInSI{L"Debug.Main.ExpParametersTableView.showValueAndUnitInSI", false};
inline constexpr BoolKey enableCopy{L"Debug.Main.ExpParametersTableView.enableCopy", false};
inline constexpr BoolKey useEngineeringNotation{L"Debug.Main.ExpParametersTableModel.useEngineeringNotation", true};
inline constexpr IntegerKey brickletDataProviderLaneDimension{L"Debug.Main.BrickletDataProvider.ThreadLaneDimension",
                                                              4};
inline constexpr IntegerKey brickletDataProviderLanePriority{L"Debug.Main.BrickletDataProvider.ThreadLanePriority", 3};

// The export plug-ins.
inline constexpr StringKey plugInDefaultBackgroundSubtraction{
    L"Main.ImageBrickletDataProcessor.DefaultBackgroundSubtraction", L"Linewise"};
inline constexpr BoolKey overwriteExportFiles{L"Main.PlugIns.OverwriteExportFiles", true};
inline constexpr BoolKey igorOutSymmetricAboutZero{L"Main.PlugIns.IgorOut.SymmetricAboutZero", true};
inline constexpr BoolKey igorOutFlush{L"Debug.PlugIns.IgorOut.Flush", false};
inline constexpr BoolKey igorOutRawExport{L"Debug.PlugIns.IgorOut.RawExport", false};
// Off by default here, while the curve text export has its own key for it that is on by default.
inline constexpr BoolKey igorOutSPSAverage{L"Debug.PlugIns.IgorOut.SPSAverage", false};
inline constexpr BoolKey igorOutSOTConcatenate{L"Debug.PlugIns.IgorOut.SOTConcatenate", true};
inline constexpr BoolKey igorOutSuppressCreatorInfo{L"Debug.PlugIns.IgorOut.SuppressCreatorInfo", false};
inline constexpr BoolKey igorOutDBVdeLog{L"Debug.PlugIns.IgorOut.dBVdeLog", true};
// A separate key from the IgorOut one: changing one export's setting leaves the other as it was.
inline constexpr BoolKey curveTextOutDBVdeLog{L"Debug.PlugIns.CurveTextOut.dBVdeLog", true};
inline constexpr BoolKey curveTextOutSOTConcatenate{L"Debug.PlugIns.CurveTextOut.SOTConcatenate", true};
inline constexpr BoolKey curveTextOutSPSAverage{L"Debug.PlugIns.CurveTextOut.SPSAverage", true};

// The result store, the result-file library and the document library.
inline constexpr BoolKey replaceRunAndCycleCount{L"Debug.Store.ReplaceRunAndCycleCount", true};
// Has the same default as brickletDataProviderLaneDimension but its own key, so the two are tuned
// independently.
inline constexpr IntegerKey resultSetCollectorLaneDimension{L"Debug.Store.ResultSetCollector.ThreadLaneDimension", 4};
// Read by the result-file library from an 8-bit literal.
inline constexpr const char* maxFileLength = "Store.Results.MaxFileLength";
// The pair types hold wide keys only, so the default of this 8-bit key needs its own constant; a
// reader has to pass the two together.
inline constexpr int maxFileLengthDefault = 0;
inline constexpr IntegerKey experimentParameterOutputMode{L"StoreMarkup.ExperimentParameterOutputMode", 0};
inline constexpr BoolKey generateViep{L"StoreMarkup.ViewSystemParameters.GenerateViep", false};
inline constexpr BoolKey hackProcessorParameterValues{L"StoreMarkup.ViewSystemParameters.HackProcessorParameterValues",
                                                      false};
inline constexpr BoolKey overrideNameError{L"StoreMarkup.ViewSystemParameters.OverrideNameError", true};
// Its default is the user's cache folder followed by company, product, version and "Schema".
inline constexpr const wchar_t* schemaDirectory = L"SchemaBase.Directory";
// The schema defaults are bare file names without a folder.
inline constexpr StringKey schemaCalibration{L"SchemaBase.Calibration", L"VaDU-Calibration.xsd"};
inline constexpr StringKey schemaCommonTypes{L"SchemaBase.CommonTypes", L"VaDU-CommonTypes.xsd"};
inline constexpr StringKey schemaExperiment{L"SchemaBase.Experiment", L"VaDU-Experiment.xsd"};
inline constexpr StringKey schemaInstrument{L"SchemaBase.Instrument", L"VaDU-Instrument.xsd"};
// File names do not follow from the keys: this one drops "ExperimentElement" and takes a plural,
// and ExperimentStructure becomes "Structure". Each pair therefore has to be spelled out.
inline constexpr StringKey schemaExperimentElementParameter{L"SchemaBase.ExperimentElementParameter",
                                                            L"VaDU-Parameters.xsd"};
inline constexpr StringKey schemaExperimentElementParameterGroup{L"SchemaBase.ExperimentElementParameterGroup",
                                                                 L"VaDU-ParametersGroup.xsd"};
inline constexpr StringKey schemaProject{L"SchemaBase.Project", L"VaDU-Project.xsd"};
inline constexpr StringKey schemaSession{L"SchemaBase.Session", L"VaDU-Session.xsd"};
inline constexpr StringKey schemaExperimentStructure{L"SchemaBase.ExperimentStructure", L"VaDU-Structure.xsd"};
inline constexpr StringKey schemaViewSystem{L"SchemaBase.ViewSystem", L"VaDU-ViewSystem.xsd"};
inline constexpr StringKey schemaViewSystemParameters{L"SchemaBase.ViewSystemParameters",
                                                      L"VaDU-ViewSystemParameters.xsd"};
// The only schema default without the "VaDU-" prefix.
inline constexpr StringKey schemaUserProfile{L"SchemaBase.UserProfile", L"UserProfile.xsd"};
inline constexpr StringKey schemaWindowDescription{L"SchemaBase.WindowDescription", L"VaDU-Window.xsd"};

}  // namespace ConfigurationKeys
}  // namespace Base

#endif
