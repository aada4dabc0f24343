#ifndef MAIN_BRICKLETBROWSER_BRICKLETSTABLEMODEL_H
#define MAIN_BRICKLETBROWSER_BRICKLETSTABLEMODEL_H

#include "Main/Bridge/ExpResultsListener.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <unordered_map>
#include <vector>

namespace Main {

class IconProvider;

// Role through which every row gives its bricklet's address (an unsigned 64-bit number), in every
// column.
constexpr int BrickletDescriptorRole = Qt::UserRole + 1;

// One row per bricklet of all loaded result sets, in the order the store enumerated or announced
// them, with 26 columns of facts read from the bricklet when they are asked for. Follows the store
// through the bridge: rows go before the store frees their bricklets. Column 0 shows the bricklet's
// thumbnail with chain marks and rating stars. GUI thread only.
class BrickletsTableModel : public QAbstractTableModel, public ExpResultsListenerImpl {
    Q_OBJECT

public:
    enum FieldIds {
        Id_Label = 0,
        Id_ResultDataFileName,
        Id_ResultFilePath,
        Id_ResultFileName,
        Id_ChannelName,
        Id_RunCycle,
        Id_ScanCycle,
        Id_DimensionCnt,
        Id_Dimensions,
        Id_Type,
        Id_Rating,
        Id_TimeStamp,
        Id_SampleName,
        Id_DataSetName,
        Id_Comments,
        Id_ParameterSnapshot,
        Id_ExpResult_Name,
        Id_ExpResult_User,
        Id_Calibration,
        Id_FillLevel,
        Id_ViewTypes,
        Id_SequenceNumber,
        Id_Dependant_Bricklets,
        Id_Referenced_Bricklets,
        Id_CreationComment,
        Id_DataComments
    };
    Q_ENUM(FieldIds)

    explicit BrickletsTableModel(QObject* parent = nullptr);
    ~BrickletsTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The edit role of Id_ParameterSnapshot hands out a new ExpParametersObject: the caller owns it.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The caller passes a range inside the table.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // Column 0 of the bricklet's row; invalid (with a trace) when it has none.
    QModelIndex indexFor(const Store::BrickletDescriptor* bricklet) const;
    const Store::BrickletDescriptor* getBricklet(int row) const;

    void onExpResultBrickletAdded(const Store::BrickletDescriptor& bricklet) override;
    // The new bricklets of the run enter as one range of rows: a proxy over the model then places
    // them in one pass instead of one pass over all its rows for each.
    void expResultBrickletsAdded(const std::vector<Store::ExpResultsEvent>& events) override;
    void onExpResultBrickletBeginRemove(const Store::BrickletDescriptor& bricklet) override;
    void onExpResultsBeginClear() override;
    // Every row of the set goes before the store frees its bricklets, whatever hints follow.
    void onExpResultBeginRemove(const Store::ExpResult& expResult) override;
    void onExpResultBrickletsBeginClear(const Store::ExpResult& expResult) override;

    // The composed thumbnail of column 0.
    QIcon createThumbnail(const Store::BrickletDescriptor& bricklet) const;

public slots:
    void changeRowCount();
    void slot_iconChanged(const Store::BrickletDescriptor* bricklet);

signals:
    void rowCountChanged(int cnt);

protected:
    void initData();

private:
    QVariant displayData(const Store::BrickletDescriptor& bricklet, int column) const;
    QVariant editData(const Store::BrickletDescriptor& bricklet, int column) const;
    int findRow(const Store::BrickletDescriptor* bricklet) const;
    void appendRow(const Store::BrickletDescriptor* bricklet);
    // Emptied.
    void appendRows(std::vector<const Store::BrickletDescriptor*>& added);
    void updateRow(const Store::BrickletDescriptor& bricklet, int row);
    void removeRowAt(int row);
    void removeRowsOf(const Store::ExpResult& expResult, const char* operation);
    void reindexFrom(int row);
    Base::String traceName() const;

    std::vector<const Store::BrickletDescriptor*> bricklets;
    IconProvider* iconProvider;
    // Row of each bricklet, so that an event finds its row at once.
    std::unordered_map<const Store::BrickletDescriptor*, int> rowOf;
};

}  // namespace Main

#endif
