#ifndef FOUNDATION_SESSION_H
#define FOUNDATION_SESSION_H

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace Kestrelle {

class ExporterOperationEventListener;

// The one object through which the program and every export plug-in reach the plug-ins, the exports,
// the output files and the loaded result data.
//
// The virtual operations below are a binary contract with separately built modules: plug-ins call the
// session only through this table, so their order, argument lists and result types never change.
// A new operation goes at the end, never in between. Texts, vectors and maps cross it by value.
//
// Only one session exists at a time (its companion is library-wide): hosts obtain it through
// getSessionObject and give it back with releaseSessionObject. The session's messages and its listener
// are not guarded; the host reads and clears messages while no export runs.
class Session {
public:
    // One registered plug-in, as the host describes it.
    struct PlugInInfo {
        std::wstring fileSpec;
        std::wstring name;
        std::wstring version;
        std::wstring producer;
        // "Exporter" for type code 0, else "?".
        std::wstring type;
        bool loaded = false;
        std::wstring loadError;
    };

    // One parameter value in text form; the empty one (type 0) stands for a missing parameter.
    struct Parameter {
        // 1 integer, 2 double, 3 boolean, 4 enumeration, 5 string; 0 for any other kind.
        int type = 0;
        std::wstring unit;
        std::wstring value;
    };

    // The calibration named by one instrument-information entry of a bricklet.
    struct CalibrationInfo {
        std::wstring calibrationDataSet;
        std::wstring calibrationDataSetVariant;
        std::wstring parameterSet;
        std::wstring parameterSetVariant;
    };

    // The kind of a bricklet. Plug-ins test these numbers: they are part of the interface.
    enum BrickletTypeCode {
        BTC_Unset = 0,
        BTC_SPMSpectroscopy = 1,
        BTC_AtomManipulation = 2,
        BTC_1DCurve = 3,
        BTC_2DSPM = 4,
        BTC_PathSpectroscopy = 5,
        BTC_ESpRegion = 6,
        BTC_VolumeCITS = 7,
        BTC_ESpSEMSAM = 8,
        BTC_ForceCurve = 9,
        BTC_PhaseAmplitudeCurve = 10,
        BTC_SignalOverTime = 11,
        BTC_RawPathSpectroscopy = 12,
        BTC_ESpSnapshotSequence = 13,
        BTC_ESpImageMap = 14,
        BTC_InterferometerCurve = 15,
        BTC_2DESp = 16
    };

    // From the meta chunk of the bricklet's result set.
    struct BrickletMetaData {
        std::wstring fileCreatorName;
        std::wstring fileCreatorVersion;
        std::wstring fileUserName;
        std::wstring fileAccountName;
    };

    // From the experiment chunk of the bricklet's result set.
    struct ExperimentInfo {
        std::wstring experimentName;
        std::wstring experimentVersion;
        std::wstring experimentDescription;
        std::wstring experimentFileSpec;
        std::wstring projectName;
        std::wstring projectVersion;
        std::wstring projectPath;
    };

    // Where on the sample the bricklet was measured, and which other data its position refers to.
    struct SpatialInfo {
        std::vector<double> xCoordinates;
        std::vector<double> yCoordinates;
        bool hasReference = false;
        std::wstring referenceChannelName;
        int referenceSequenceId = 0;
        int referenceRunCycle = 0;
        int referenceScanCycle = 0;
        std::wstring referenceText;
        int referenceIndex = 0;
        int referenceNumber = 0;
    };

    // The scan range of one axis.
    struct AxisDescriptor {
        int rawStart = 0;
        int rawIncrement = 0;
        double physicalStart = 0.0;
        double physicalIncrement = 0.0;
        std::wstring physicalUnit;
        bool triangular = false;
        int valueCount = 0;
        std::wstring triggerAxisName;
    };

    // One interval of an axis's table set.
    struct IntervalDescriptor {
        int start = 0;
        int stop = 0;
        int step = 0;
    };

    // How a bricklet can be viewed. Part of the interface, like the type codes.
    enum ViewTypeCode {
        VTC_Generic = 0,
        VTC_Simple2D = 1,
        VTC_Simple1D = 2,
        VTC_ForwardBackward2D = 3,
        VTC_2DOf3D = 4,
        VTC_Spectroscopy = 5,
        VTC_ForceCurve = 6,
        VTC_AtomManipulation = 7,
        VTC_Interferometer = 8,
        VTC_ContinuousCurve = 9,
        VTC_PhaseAmplitude = 10,
        VTC_ESpCurveSet = 11,
        VTC_ESpSnapshot = 12,
        VTC_ESpLineScan = 13,
        VTC_ESpSemSam = 14,
        VTC_ESpGenericSem = 15
    };

    // Without plug-ins.
    Session();
    // With loadPlugIns true, discovers the plug-ins of the installation's plug-in folder; what went
    // wrong becomes the session's first messages.
    explicit Session(bool loadPlugIns);
    // Ends a running export, unloads the plug-ins and destroys the companion.
    virtual ~Session();

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plug-ins (slots 1-3).
    virtual std::vector<PlugInInfo> getPlugInInfo() const;
    virtual int getPlugInModuleCount() const;
    virtual std::wstring getPlugInPath() const;

    // Messages and the export listener (slots 4-7).
    virtual void addMessage(std::wstring message);
    virtual std::vector<std::wstring> getMessages() const;
    virtual void clearMessages();
    // Takes effect with the next initiateExport; null unregisters.
    virtual void registerListener(ExporterOperationEventListener* listener);

    // Bricklets (slots 8-61). A bricklet is an opaque handle handed out by getNextBricklet; a selection
    // the host's export selection, or null for every bricklet.
    virtual int getBrickletCount();
    virtual int getBrickletDataItemCount(void* bricklet);
    virtual void* getNextBricklet(void** context, void* selection);
    virtual BrickletTypeCode getType(void* bricklet);
    virtual void releaseBrickletContext(void** context);
    virtual std::wstring getParentResultFileSpec(void* bricklet);
    virtual std::wstring getResultDataFileSpec(void* bricklet);
    virtual BrickletMetaData getMetaData(void* bricklet);
    virtual ExperimentInfo getExperimentInfo(void* bricklet);
    virtual SpatialInfo getSpatialInfo(void* bricklet);
    virtual int getDimensionCount(void* bricklet);
    virtual int getSequenceId(void* bricklet);
    virtual int getRunCycleCount(void* bricklet);
    virtual int getScanCycleCount(void* bricklet);
    virtual std::wstring getChannelName(void* bricklet);
    virtual std::wstring getChannelGroupName(void* bricklet);
    virtual std::wstring getChannelInstanceName(void* bricklet);
    virtual std::wstring getChannelUnit(void* bricklet);
    virtual std::wstring getAxisUnit(void* bricklet, std::wstring axisName);
    virtual int getAxisClocks(void* bricklet, std::wstring axisName);
    virtual AxisDescriptor getAxisDescriptor(void* bricklet, std::wstring axisName);
    virtual std::wstring getTriggerAxisName(void* bricklet);
    virtual std::wstring getTriggerAxisQualifiedName(void* bricklet);
    virtual std::wstring getRootAxisName(void* bricklet);
    virtual std::wstring getRootAxisQualifiedName(void* bricklet);
    virtual std::wstring getPlainAxisName(std::wstring qualifiedName);
    virtual std::map<std::wstring, std::vector<IntervalDescriptor>> getAxisTableSets(void* bricklet,
                                                                                     std::wstring axisName);
    virtual std::map<std::wstring, Parameter> getAxisParameters(void* bricklet, std::wstring axisName);
    virtual Parameter getAxisParameter(void* bricklet, std::wstring axisName, std::wstring parameterName);
    virtual int getChannelRawMin(void* bricklet);
    virtual int getChannelRawMax(void* bricklet);
    virtual int getRawMin(void* bricklet);
    virtual int getRawMax(void* bricklet);
    virtual double toPhysical(int rawValue, void* bricklet);
    virtual int toRaw(double physicalValue, void* bricklet);
    virtual std::vector<ViewTypeCode> getViewTypes(void* bricklet);
    virtual tm getCreationTimestamp(void* bricklet);
    virtual std::wstring getCreationComment(void* bricklet);
    virtual std::vector<std::wstring> getDataComments(void* bricklet);
    virtual std::wstring getSampleName(void* bricklet);
    virtual std::wstring getPallidorNode(void* bricklet);
    virtual std::wstring getDataSetName(void* bricklet);
    virtual std::map<std::wstring, CalibrationInfo> getCalibrationInformation(void* bricklet,
                                                                              std::wstring instrumentName);
    virtual std::vector<std::wstring> getExperimentElementInstanceNames(void* bricklet, std::wstring elementType,
                                                                        std::wstring catalogueName);
    virtual std::map<std::wstring, Parameter> getExperimentElementParameters(void* bricklet, std::wstring instanceName);
    virtual Parameter getExperimentElementParameter(void* bricklet, std::wstring instanceName,
                                                    std::wstring parameterName);
    virtual std::wstring getExperimentElementDeploymentParameter(void* bricklet, std::wstring instanceName,
                                                                 std::wstring parameterName);
    virtual std::map<std::wstring, std::wstring> getExperimentElementDeploymentParameters(void* bricklet,
                                                                                          std::wstring instanceName);
    virtual void* getPredecessorBricklet(void* bricklet, void* selection);
    virtual void* getSuccessorBricklet(void* bricklet, void* selection);
    virtual std::vector<void*> getReferencedBricklets(void* bricklet, void* selection);
    virtual std::vector<void*> getDependingBricklets(void* bricklet, void* selection);
    // Every loadBrickletContents has its unloadBrickletContents.
    virtual void loadBrickletContents(void* bricklet, const int** data, int* count);
    virtual void unloadBrickletContents(void* bricklet);

    // Result sets (slots 62-64).
    virtual bool loadResultSet(std::wstring folder, std::wstring fileName, bool accumulative);
    virtual bool loadAllResultSets(std::wstring folder, bool accumulative);
    virtual void eraseResultSets();

    // Exports (slots 65-67). The plug-in name of cancelExport and waitForExporterTermination is not
    // consulted: both act on the latest export.
    virtual bool initiateExport(std::wstring plugInName, std::wstring outputFolder, void* selection);
    virtual void cancelExport(std::wstring plugInName);
    virtual void waitForExporterTermination(std::wstring plugInName);

    // Output files (slots 68-75).
    virtual std::wstring makePath(std::wstring folder, std::wstring name);
    virtual std::vector<std::wstring> splitPath(std::wstring path);
    virtual bool directoryExists(std::wstring path);
    virtual bool createDirectory(std::wstring path, bool throwOnError);
    virtual bool createOutputFile(std::wstring path, bool binary, bool overwrite, FILE** file, bool throwOnError);
    virtual void closeOutputFile(FILE** file);
    virtual std::string unicodeToAnsi(std::wstring text);
    virtual std::wstring ansiToUnicode(std::string text);

    // Progress of the running export (slot 76); the percentage is passed on unchanged.
    virtual void showWorkInProgress(int percentage);

    // The exporter the host offers first: "Duduvarur" when it is registered, else the first by name.
    std::wstring getDefaultExporter();
    void getTransferFunctionDetails(void* bricklet, std::wstring& name, std::map<std::wstring, double>& parameters);
    int getBrickletDataItemCapacity(void* bricklet);
    int64_t getUTCCreationTimestamp(void* bricklet);
    void getChunkMarkerMultiPointSupplementaryData(void* bricklet, std::wstring& data) const;

private:
    std::vector<std::wstring> m_messages;
    ExporterOperationEventListener* m_listener = nullptr;
};

}  // namespace Kestrelle

// The session singleton. The first get makes the session (discovering the plug-ins when asked to);
// every further get raises the count and ignores its flag; the release that brings the count from 1
// to 0 destroys the session. A release without a get only lowers the count. For the host's main thread.
Kestrelle::Session* getSessionObject(bool loadPlugIns);
void releaseSessionObject();

// The same under plain names, for hosts that look them up: getSession is getSessionObject(false);
// releaseSession releases, then finalizes the result store and shuts the thread pool down (the
// shutdown of a host that is about to end).
extern "C" Kestrelle::Session* getSession();
extern "C" void releaseSession();

#endif
