#ifndef MAIN_PREVIEWERKINDS_ESPMULTIPOINTPREVIEWERS_H
#define MAIN_PREVIEWERKINDS_ESPMULTIPOINTPREVIEWERS_H

#include "Main/PreviewerKinds/ESpImagePropertiesHolder.h"
#include "Main/PreviewerKinds/ESpSpectraPreviewers.h"

#include <memory>

namespace Main {

class ESpDemMultipointBrickletDataProcessor;

// "Path Spectroscopy" bricklets: one intensity per point of a path or point set, for the chosen
// peak/background set and calculation method, over the point index or the distance along the path,
// in counts, counts per second or as a ratio. Choosing another set or method reprocesses the bricklet
// with the processor the preview manager keeps beside the previewer. The axis choices are saved but
// never loaded. GUI thread only.
class ESpDemMultipointPreviewer : public ESpSpectraPreviewer,
                                  public ESpImagePropertiesHolder,
                                  public PreviewPathSpectroscopyProperties,
                                  public ESpImageProcessing {
    Q_OBJECT

public:
    explicit ESpDemMultipointPreviewer(ProcessedBrickletData* data);
    ~ESpDemMultipointPreviewer() override;

    void prepareDisplay() override;
    void setIds(const QVector<int>& newIds) override { CurvePreviewer::setIds(newIds); }
    // The scales from the kept processor, or from a processor made for this once.
    void refreshScale() override;
    void updateScales() override { refreshScale(); }
    virtual void updateScalesFromProcessor(ESpDemMultipointBrickletDataProcessor* processor);
    ESpDemMultipointBrickletDataProcessor* getCachedProcessor() const { return processor; }

    // The set index counts for the intensity scale and for the image properties alike.
    void setPBSetIndex(int index) override;
    int getPBSetIndex() const override { return ESpSpectraPreviewer::getPBSetIndex(); }

    void setIndexAbscissa(bool index) override { indexAxis = index; }
    bool isIndexAbscissa() const override { return indexAxis; }
    // Once forced (the points have no positions), the index stays.
    void setIndexOnly(bool only) override { indexAxisForced = indexAxisForced || only; }
    bool isIndexOnly() const override { return indexAxisForced; }

    ProcessedBrickletData*& getProcessedDataRef() override { return processedData; }
    void setCacheValid(bool valid) override { Previewer::setCacheValid(valid); }
    QVector<int> getIds() const override { return ids; }
    void clearIdContents() override { idContents.clear(); }
    BrickletDataProcessor* getProcessor(ProcessedBrickletData* data) override;
    void setProcessorPBSetIndex(int index) override;
    void setProcessorImageSelection(int method) override;
    std::map<int, Base::String> getPBSetNameMap() const override;
    QMap<int, QList<int>> getPBSetMap() const override;

protected:
    // Whether the processor kept by the preview manager is one of this kind's.
    virtual ESpDemMultipointBrickletDataProcessor* asOwnProcessor(BrickletDataProcessor* kept) const;
    virtual std::unique_ptr<ESpDemMultipointBrickletDataProcessor> makeProcessor(ProcessedBrickletData* data) const;

    ESpDemMultipointBrickletDataProcessor* processor = nullptr;
    bool indexAxis = false;
    bool indexAxisForced = false;
};

// "Raw Path Spectroscopy" bricklets, whose points still hold one value per detector channel.
class ESpRawDemMultipointPreviewer : public ESpDemMultipointPreviewer {
    Q_OBJECT

public:
    explicit ESpRawDemMultipointPreviewer(ProcessedBrickletData* data);

protected:
    ESpDemMultipointBrickletDataProcessor* asOwnProcessor(BrickletDataProcessor* kept) const override;
    std::unique_ptr<ESpDemMultipointBrickletDataProcessor> makeProcessor(ProcessedBrickletData* data) const override;
};

}  // namespace Main

#endif
