#ifndef MAIN_PREVIEWERKINDS_ESPIMAGEPROPERTIESHOLDER_H
#define MAIN_PREVIEWERKINDS_ESPIMAGEPROPERTIESHOLDER_H

#include "Main/PropertySheets/PreviewInterfaces.h"

#include "Base/Core/String.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <map>

class ProcessedBrickletData;

namespace Main {

class BrickletDataProcessor;

// What the peak/background set operations need of the previewer that holds them: its data, ids and
// picture cache, and the processor the preview manager keeps beside it with that processor's sets.
class ESpImageProcessing : public PreviewSamImagePropertiesInterface {
public:
    // The previewer's own data pointer, which reprocessing replaces.
    virtual ProcessedBrickletData*& getProcessedDataRef() = 0;
    virtual void setCacheValid(bool valid) = 0;
    // Registers the data shown under the ids again.
    virtual void setIds(const QVector<int>& ids) = 0;
    virtual QVector<int> getIds() const = 0;
    virtual void clearIdContents() = 0;
    // The processor kept beside the previewer, now working on the data; null without a fitting one.
    virtual BrickletDataProcessor* getProcessor(ProcessedBrickletData* data) = 0;
    // Set index (from 0) of the processor found last.
    virtual void setProcessorPBSetIndex(int index) = 0;
    // The processor's set names by set index, and its sets (index to region codes).
    virtual std::map<int, Base::String> getPBSetNameMap() const = 0;
    virtual QMap<int, QList<int>> getPBSetMap() const = 0;
};

// The ESp image properties of a previewer (the image and the point markers shown, the peak/background
// set chosen) and the reprocessing with another set or calculation method, through the previewer's
// processing part. GUI thread only.
class ESpImagePropertiesHolder : public PreviewESpImagePropertiesHolder {
public:
    explicit ESpImagePropertiesHolder(ESpImageProcessing* processing) : samInterface(processing) { }

    bool isOperationPositionsAvailable() const override { return pointMarkersAvailable; }
    void setOperationPositionsAvailable(bool available) override { pointMarkersAvailable = available; }
    bool isOperationPositionsShown() const override { return pointMarkersShown; }
    void setOperationPositionsShown(bool shown) override;
    // Stored only; selectImage reprocesses.
    void setImageSelection(int method) override { imageSelection = method; }
    int getImageSelection() const override { return imageSelection; }
    void setPBSetComboIndex(int index) override { pbSetComboIndex = index; }
    void setPBSetName(const QString& text) override { pbSetText = text; }
    int getPBSetComboIndex() const override { return pbSetComboIndex; }
    QString getPBSetName() const override { return pbSetText; }
    void setPBSetIndex(int zeroBasedIndex) override { pbSetIndex = zeroBasedIndex; }
    int getPBSetIndex() const override { return pbSetIndex; }

    // The set number text as an index from 0; -1 for a text that is no number.
    int getHolderPBSetIndex() const;

    void selectImage(int method) override;
    void selectPBSet(int zeroBasedIndex) override;
    // Processes the bricklet anew with the set and method by the processor kept for the previewer and
    // registers the result under the same ids. A set index below 0 processes nothing; without a
    // processor, or when the run gives nothing to show, the data shown stay (both traced).
    void reprocess(int zeroBasedIndex, int method) override;
    // Empty without a processor.
    QMap<int, QList<int>> getPBSets() const override;
    // In the order of the set indexes; empty without a processor.
    QStringList getPBSetNames() const override;

private:
    ESpImageProcessing* samInterface;
    bool pointMarkersAvailable = false;
    bool pointMarkersShown = true;
    int imageSelection = 0;
    int pbSetComboIndex = 0;
    int pbSetIndex = 0;
    QString pbSetText = QStringLiteral("1");
};

}  // namespace Main

#endif
